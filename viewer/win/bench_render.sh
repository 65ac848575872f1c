#!/bin/sh
# Benchmark (not a test): renders a 1000 x 1000 grid through mirel_render,
# as a panel matrix (distribution map) and as X Y Z points with contours,
# to BMP and EMF, and prints the tool's times.
#   bench_render.sh <build dir>
set -eu
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
state=$build/wine
work=$build/viewer/win/bench
mkdir -p "$work"
sh "$src/tests/wine/setup.sh" "$state" >/dev/null
python3 - "$work" <<'PY'
import math, sys
w = sys.argv[1]
n = 1000
with open(w + '/panel.txt', 'w', newline='') as f:
    for j in range(n):
        f.write(' '.join('%.4g' % (math.sin(i * 0.01) * math.cos(j * 0.013) * 100) for i in range(n)) + '\r\n')
with open(w + '/points.txt', 'w', newline='') as f:
    for j in range(n):
        for i in range(n):
            f.write('%d %d %.4g\r\n' % (i, j, math.sin(i * 0.01) * math.cos(j * 0.013) * 100))
PY
tool=$build/viewer/win/mirel_render.exe.so
export LANG=C.UTF-8
echo "panel 1000 x 1000, distribution map, SEsize 1000:"
/usr/bin/time -f "  wall %e s, max RSS %M KB" sh "$src/tests/wine/run.sh" "$state" "$tool" --time \
  --set menenpanel=1 --set CBpanel=1 --set SEsize=1000 --set SEmaxbmp=1000 \
  "$work/panel.txt" "$work/panel.bmp" "$work/panel.emf"
echo "points 1000 x 1000, distribution map with contours, axes and grid box, SEsize 1000:"
/usr/bin/time -f "  wall %e s, max RSS %M KB" sh "$src/tests/wine/run.sh" "$state" "$tool" --time \
  --set CBtoko=1 --set CBaxis=1 --set CBgrid=1 --set CBgridmesh=0 --set SEsize=1000 --set SEmaxbmp=1000 \
  "$work/points.txt" "$work/points.bmp" "$work/points.emf"
