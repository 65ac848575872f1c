#!/bin/sh
# Test fixture: starts a private Xvfb (24-bit screen) and prepares a wine
# prefix inside the build tree. State goes to the folder given as $1.
set -eu
state=$1
mkdir -p "$state"
if [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then
  :
else
  rm -f "$state/display"
  # -displayfd picks a free display number and writes it to the pipe.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  i=0
  while [ ! -s "$state/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
  [ -s "$state/display" ] || { echo "Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
fi
export WINEPREFIX="$state/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=":$(head -n1 "$state/display")"
WINEBOOT_LOG="$state/wineboot.log" sh "$(dirname "$0")/../../scripts/wineprefix.sh"
# There is no window manager: windows that wine would leave to one make
# every dialog and popup wait about 2 s on hiding, so wine keeps them itself.
if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  wineserver -w || true
fi
echo "wine prefix ready on display $DISPLAY"
