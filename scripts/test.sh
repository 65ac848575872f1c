#!/bin/sh
# Installs what is missing, builds everything and runs every test:
#   1. the portable code natively under AddressSanitizer and UBSan (build-san/)
#   2. the whole project, with the Win32 programs under wine (build/)
set -eu
cd "$(dirname "$0")/.."
sh scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build-san -DVP_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-san -j"$jobs"
(cd build-san && ctest -L native --output-on-failure -j"$jobs")
cmake -S . -B build >/dev/null
cmake --build build -j"$jobs"
cd build && ctest --output-on-failure -j"$jobs"
