#!/bin/sh
# Installs what is missing, builds, runs the surge sample bay, then starts
# velplot3 under wine (it needs a display: DISPLAY must be set, or run this
# under xvfb-run -s "-screen 0 1280x1024x24").
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
if [ -d surge/sample ]; then
  rm -rf build/sample-run && cp -r surge/sample build/sample-run
  (cd build/sample-run && ../surge/surge)
fi
if [ -n "${DISPLAY:-}" ]; then
  WINEDEBUG=-all wine build/app/velplot3.exe.so "$@"
else
  echo "No DISPLAY: skipping velplot3 (run: xvfb-run -s '-screen 0 1280x1024x24' sh scripts/run.sh)"
fi
