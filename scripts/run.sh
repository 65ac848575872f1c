#!/bin/sh
# Installs what is missing, builds, runs the surge sample bay, then shows
# its last snapshot in mirel and starts velplot3 on its sample project.
#   sh scripts/run.sh [file for velplot3 to open]
# The two window programs need a display: DISPLAY must be set, or run this
# under xvfb-run -s "-screen 0 1280x1024x24".
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
sh scripts/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"

rm -rf build/sample-run && cp -r surge/sample build/sample-run
(cd build/sample-run && ../surge/surge)
echo "surge results: build/sample-run (etamax.out, etamin.out, e_mon.out, output/eNNN.dat)"

if [ -z "${DISPLAY:-}" ]; then
  echo "No DISPLAY: not starting mirel and velplot3 (run: xvfb-run -s '-screen 0 1280x1024x24' sh scripts/run.sh)"
  exit 0
fi

# Windows-form path of a file, as the programs expect under wine.
winpath() { printf 'Z:%s' "$(realpath "$1")" | tr / '\\'; }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# mirel shows Japanese only under a Japanese locale, in a prefix made under it.
last=$(ls build/sample-run/output/e*.dat 2>/dev/null | tail -n 1)
[ -n "$last" ] || last=viewer/sample/wave.dat
LANG=ja_JP.UTF-8 WINEPREFIX="$top/build/wine-mirel" sh scripts/wineprefix.sh
WINEPREFIX="$top/build/wine-velplot3" sh scripts/wineprefix.sh
# A copy of mirel runs from the sample-run folder, so it reads the settings
# made for the bay (surge/sample/mirel.ini: Z limits and contours for its
# levels, thinned wind arrows) and never the mirel.ini beside the build.
cp build/viewer/mirel.exe.so build/sample-run/
LANG=ja_JP.UTF-8 WINEPREFIX="$top/build/wine-mirel" wine build/sample-run/mirel.exe.so "$(winpath "$last")" &

if [ $# -gt 0 ]; then
  WINEPREFIX="$top/build/wine-velplot3" wine build/app/velplot3.exe.so "$@"
else
  # The sample is a project file velplot3 saves itself (scripts/sample.sh):
  # the waves dataset with a raster image, a contour plot and a surface plot.
  sh scripts/sample.sh
  WINEPREFIX="$top/build/wine-velplot3" wine build/app/velplot3.exe.so "$(winpath build/sample/waves.hdf)" &
  # Once its windows are back, Windows > Tile shows them side by side.
  probe() { WINEPREFIX="$top/build/wine-velplot3" wine build/tests/vp_probe.exe.so "$@" >/dev/null 2>&1; }
  if probe mdichild Veltrix_Frame waves_txt.surface1 60000; then
    sleep 1
    probe post Veltrix_Frame 273 40   # WM_COMMAND, Tile
  fi
fi
wait
