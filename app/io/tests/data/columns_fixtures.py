#!/usr/bin/python3
"""Fixtures of the column-import tests: random X-Y-value columns as a text
file and, computed with numpy, the grids a column import must make of them
(grid point i = trunc((x - x0) nx / (x1 - x0) + 0.5), points outside the grid
dropped; count, sum and mean placements by numpy.add.at).

    columns_fixtures.py <folder>

writes <folder>/cols.txt and <folder>/<kind>.f32 (row-major float32) for the
kinds count, sum, mean; the grid is x 0..10 with 20 intervals, y -5..5 with
10 intervals, background -99."""
import os
import sys

import numpy as np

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

nx, ny, x0, x1, y0, y1, background = 20, 10, 0.0, 10.0, -5.0, 5.0, np.float32(-99)
i = np.trunc((x.astype(np.float64) - x0) * nx / (x1 - x0) + 0.5).astype(np.int64)
j = np.trunc((y.astype(np.float64) - y0) * ny / (y1 - y0) + 0.5).astype(np.int64)
keep = (i >= 0) & (i <= nx) & (j >= 0) & (j <= ny)
flat = j[keep] * (nx + 1) + i[keep]
counts = np.zeros((ny + 1) * (nx + 1), np.float32)
np.add.at(counts, flat, np.float32(1))
sums = np.zeros_like(counts)
np.add.at(sums, flat, v[keep])
summed = np.where(counts > 0, sums, background).astype(np.float32)
mean = np.where(counts > 0, sums / np.where(counts > 0, counts, 1), background).astype(np.float32)
for kind, grid in (("count", counts), ("sum", summed), ("mean", mean)):
    grid.astype("<f4").tofile(os.path.join(out, kind + ".f32"))
