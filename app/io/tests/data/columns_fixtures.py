#!/usr/bin/python3
"""Fixtures of the column-import tests: random X-Y-value columns as a text
file and, computed with numpy, the grids a column import must make of them
(grid point i = trunc((x - x0) nx / (x1 - x0) + 0.5), points outside the grid
dropped; count, sum and mean placements by numpy.add.at).

    columns_fixtures.py <folder>

writes <folder>/cols.txt and <folder>/<kind>.f32 (row-major float32) for the
kinds count, sum, mean; the grid is x 0..10 with 20 intervals, y -5..5 with
10 intervals, background -99.

    columns_fixtures.py weather <folder>

writes <folder>/weather.txt: the layout the sample macro Import_Weather
reads (three header lines, the last the column titles, then 694 rows of 7
columns; X 75000..4275000, Y 25000..2975000 on a 25 km lattice, so that
several rows share a grid point).

    columns_fixtures.py check <folder>

compares <folder>/grid.bin (int32 columns and rows, then the column scale,
the row scale and the values as float32, as the test wrote the dataset) with
the mean grid of weather.txt's column 3 on that grid's first and last scale
values, background -99; exit status 0 when they agree."""
import os
import sys

import numpy as np


def grid_of(x, y, v, nx, ny, x0, x1, y0, y1, background, kind):
    i = np.trunc((x.astype(np.float64) - x0) * nx / (x1 - x0) + 0.5).astype(np.int64)
    j = np.trunc((y.astype(np.float64) - y0) * ny / (y1 - y0) + 0.5).astype(np.int64)
    keep = (i >= 0) & (i <= nx) & (j >= 0) & (j <= ny)
    flat = j[keep] * (nx + 1) + i[keep]
    counts = np.zeros((ny + 1) * (nx + 1), np.float32)
    np.add.at(counts, flat, np.float32(1))
    if kind == "count":
        return counts
    sums = np.zeros_like(counts)
    np.add.at(sums, flat, v[keep])
    if kind == "sum":
        return np.where(counts > 0, sums, background).astype(np.float32)
    return np.where(counts > 0, sums / np.where(counts > 0, counts, 1), background).astype(np.float32)


if sys.argv[1] == "weather":
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    rng = np.random.default_rng(694)
    x = 75000 + 25000 * rng.integers(0, 169, 694)
    y = 25000 + 25000 * rng.integers(0, 119, 694)
    x[0], y[0], x[1], y[1] = 75000, 25000, 4275000, 2975000
    x[2], y[2] = x[3], y[3]   # two rows on one point
    cols = rng.normal(10, 5, (694, 5)).astype(np.float32)
    with open(os.path.join(out, "weather.txt"), "w") as f:
        f.write("Station readings\nNoon, 1 March\neast\tnorth\ttemp\tdew\twind\tgust\tpress\n")
        for r in range(694):
            f.write("%d\t%d\t%s\n" % (x[r], y[r], "\t".join("%.6g" % c for c in cols[r])))
    sys.exit(0)
if sys.argv[1] == "check":
    out = sys.argv[2]
    raw = np.fromfile(os.path.join(out, "grid.bin"), dtype="<i4", count=2)
    nc, nr = int(raw[0]), int(raw[1])
    rest = np.fromfile(os.path.join(out, "grid.bin"), dtype="<f4", offset=8)
    cs, rs, values = rest[:nc], rest[nc:nc + nr], rest[nc + nr:]
    t = np.loadtxt(os.path.join(out, "weather.txt"), skiprows=3, dtype=np.float32)
    want = grid_of(t[:, 0], t[:, 1], t[:, 2], nc - 1, nr - 1, float(cs[0]), float(cs[-1]), float(rs[0]),
                   float(rs[-1]), np.float32(-99), "mean")
    bad = np.flatnonzero(np.abs(want - values) > 1e-5 * (1 + np.abs(want)))
    if len(values) != len(want) or len(bad):
        print("grid %dx%d differs at %d points, first %s: want %s got %s" %
              (nc, nr, len(bad), bad[:3], want[bad[:3]], values[bad[:3]]))
        sys.exit(1)
    print("grid %dx%d, %d points with samples" % (nc, nr, int(np.sum(want != -99))))
    sys.exit(0)

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
rng = np.random.default_rng(20261227)
n = 600
x = rng.uniform(-0.5, 10.5, n).astype(np.float32)        # some fall off the grid
y = rng.uniform(-5.4, 5.4, n).astype(np.float32)
v = rng.normal(3.0, 2.0, n).astype(np.float32)
with open(os.path.join(out, "cols.txt"), "w") as f:
    f.write("east north level\n")
    for a, b, c in zip(x, y, v):
        f.write("%.9g %.9g %.9g\n" % (a, b, c))
# What the reader holds: the same texts read back as float32.
x, y, v = np.loadtxt(os.path.join(out, "cols.txt"), skiprows=1, dtype=np.float32).T

for kind in ("count", "sum", "mean"):
    grid = grid_of(x, y, v, 20, 10, 0.0, 10.0, -5.0, 5.0, np.float32(-99), kind)
    grid.astype("<f4").tofile(os.path.join(out, kind + ".f32"))
