#!/bin/sh
# Makes velplot3's sample project: velplot3 itself opens app/sample/waves.txt,
# shows it in a raster image, a contour plot and a surface plot, and saves
# the dataset with its windows as a project file (app/sample/make_sample.mac,
# run as the program's startup macro).
#   sh scripts/sample.sh [velplot3.exe.so vp_maclib output.hdf]
# By default the build's program and tool and build/sample/waves.hdf, made
# only when older than the program, the data or the macro. Needs a display;
# runs in WINEPREFIX when set (else build/wine-velplot3).
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
prog=${1:-build/app/velplot3.exe.so}
maclib=${2:-build/tests/vp_maclib}
out=${3:-build/sample/waves.hdf}
if [ $# -eq 0 ] && [ -f "$out" ] && [ "$out" -nt "$prog" ] && [ "$out" -nt app/sample/waves.txt ] &&
   [ "$out" -nt app/sample/make_sample.mac ]; then
  exit 0
fi
winpath() { printf 'Z:%s' "$(realpath "$1")" | tr / '\\'; }
quote() { sed 's/[\\&|]/\\&/g'; }   # for the right side of a sed s|||
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
own=0
if [ -z "${WINEPREFIX:-}" ]; then
  own=1
  export WINEPREFIX="$top/build/wine-velplot3"
  sh scripts/wineprefix.sh
fi

# A copy of the program in its own folder, so the startup macro is read
# from a library there and never from the one beside the build.
mkdir -p "$(dirname "$out")"
run="$(dirname "$out")/make"
rm -rf "$run" && mkdir -p "$run"
cp "$prog" "$run/velplot3.exe.so"
sed -e "s|@WAVES@|$(winpath app/sample/waves.txt | quote)|" \
    -e "s|@PROJECT@|$(winpath "$run" | quote)\\\\waves.hdf|" \
    app/sample/make_sample.mac >"$run/startup.mac"
"$maclib" storefile "$run/macros.qvn" Startup_Macro "$run/startup.mac"

(cd "$run" && exec wine velplot3.exe.so) >"$run/out.log" 2>&1 &
pid=$!
# The project is written under a temporary name and renamed when whole.
i=0
while [ ! -f "$run/waves.hdf" ] && [ "$i" -lt 120 ] && kill -0 "$pid" 2>/dev/null; do
  sleep 1; i=$((i + 1))
done
sleep 1
kill "$pid" 2>/dev/null || true
[ "$own" = 1 ] && wineserver -k 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ ! -f "$run/waves.hdf" ]; then
  echo "sample.sh: velplot3 did not save its sample project (see $run/out.log)"
  exit 1
fi
mv "$run/waves.hdf" "$out"
echo "velplot3 sample project: $out"
