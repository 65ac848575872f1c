#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
set -eu
pkgs="cmake g++ make wine wine64 wine64-tools libwine-dev libhdf4-dev hdf4-tools libpng-dev zlib1g-dev
libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
xvfb xauth fonts-liberation fonts-ipafont-gothic fonts-ipafont-mincho locales
xclip xdotool python3 python3-numpy python3-scipy python3-contourpy python3-matplotlib python3-pandas python3-pil ffmpeg qhull-bin fonts-liberation2 libqhull-dev
netpbm libtiff-tools python3-astropy python3-hdf4 libwmf-bin ghostscript"
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >/dev/null
fi
# The viewer's Japanese texts render only under a Japanese locale.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO sh -c "sed -i 's/^# *ja_JP.UTF-8/ja_JP.UTF-8/' /etc/locale.gen && locale-gen >/dev/null"
fi
