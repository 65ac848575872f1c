#!/bin/sh
# Surface drawing benchmark (run by hand from the build tree):
#   app/plot/bench/surf_bench.sh <build dir> [size [repeats]]
# Starts a private wine fixture, times a surface window's redraw of a
# size x size dataset (500 by default) as type 1 and type 4, then
# matplotlib's plot_surface + savefig (Agg, png) of the same array with the
# same 50 grid lines each way, and prints the means and their ratios.
set -eu
build=$(cd "$1" && pwd); n=${2:-500}; reps=${3:-10}
src=$(cd "$(dirname "$0")/../../.." && pwd)
state=$(mktemp -d)
trap '"$src/tests/wine/cleanup.sh" "$state" >/dev/null 2>&1 || true; rm -rf "$state"' EXIT
"$src/tests/wine/setup.sh" "$state" >/dev/null 2>&1
ours=$("$src/tests/wine/run.sh" "$state" "$build/app/plot/bench/surf_bench.exe.so" "$n" "$reps")
mpl=$(/usr/bin/python3 - "$n" "$reps" <<'PY'
import sys, io, time
import numpy as np, matplotlib
matplotlib.use('Agg')
import matplotlib.pyplot as plt
n, reps = int(sys.argv[1]), int(sys.argv[2])
x, y = np.meshgrid(np.arange(n, dtype=np.float32), np.arange(n, dtype=np.float32))
z = np.sin(x * np.float32(0.02)) * np.cos(y * np.float32(0.026))
def once():
    t = time.perf_counter()
    fig = plt.figure(figsize=(6, 6), dpi=100)
    ax = fig.add_subplot(projection='3d')
    ax.plot_surface(x, y, z, rcount=50, ccount=50, cmap='jet')
    fig.savefig(io.BytesIO(), format='png')
    plt.close(fig)
    return time.perf_counter() - t
once()
print('%.3f' % (sum(once() for _ in range(reps)) / reps * 1e3))
PY
)
echo "surface redraw of a $n x $n dataset, 50 x 50 grid lines, mean of $reps"
echo "$ours" | while read -r _ type ms; do
    printf '  velplot3 type %s: %8.2f ms   %s\n' "$type" "$ms" \
        "$(awk -v a="$mpl" -v b="$ms" 'BEGIN { r = a / b; if (r >= 1) printf "%.1f times faster than matplotlib", r; else printf "%.1f times slower than matplotlib", 1 / r }')"
done
printf '  matplotlib plot_surface + savefig png (Agg): %8.2f ms\n' "$mpl"
