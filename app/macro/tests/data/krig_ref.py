#!/usr/bin/python3
"""Reference results for the kriging and fill tests, computed with numpy/scipy.

usage: krig_ref.py krige SAMPLES XS YS MODEL C0 C RX RY OUT
  SAMPLES: float32 triples (value, x, y); XS, YS: float32 grid positions.
  Ordinary kriging of every grid cell (rows outer) from all samples, the
  system [[C, 1], [1', 0]] solved with numpy.linalg.solve; OUT receives
  float64 pairs (estimate, variance).
usage: krig_ref.py interp1d XS VALUES OUT
  VALUES: float32 with NaN for the missing points; OUT: float64
  scipy.interpolate.interp1d through the defined points, extrapolated.
"""
import sys

import numpy as np


def cov(model, c, h):
    g = {0: lambda h: 1 - h,
         1: lambda h: 1 - 1.5 * h + 0.5 * h ** 3,
         2: lambda h: np.exp(-3 * h),
         3: lambda h: np.exp(-3 * h * h)}[model](h)
    return np.where(h <= 1, c * g, 0.0)


def main():
    op = sys.argv[1]
    if op == "interp1d":
        import scipy.interpolate
        xs = np.fromfile(sys.argv[2], dtype=np.float32).astype(np.float64)
        v = np.fromfile(sys.argv[3], dtype=np.float32).astype(np.float64)
        ok = ~np.isnan(v)
        f = scipy.interpolate.interp1d(xs[ok], v[ok], fill_value="extrapolate")
        f(xs).astype(np.float64).tofile(sys.argv[4])
        return
    s = np.fromfile(sys.argv[2], dtype=np.float32).astype(np.float64).reshape(-1, 3)
    xs = np.fromfile(sys.argv[3], dtype=np.float32).astype(np.float64)
    ys = np.fromfile(sys.argv[4], dtype=np.float32).astype(np.float64)
    model, c0, c, rx, ry = int(sys.argv[5]), *map(float, sys.argv[6:10])
    out = sys.argv[10]
    n = len(s)
    dx = (s[:, 1][:, None] - s[:, 1][None, :]) / rx
    dy = (s[:, 2][:, None] - s[:, 2][None, :]) / ry
    a = np.ones((n + 1, n + 1))
    a[:n, :n] = cov(model, c, np.sqrt(dx * dx + dy * dy))
    a[np.arange(n), np.arange(n)] = c0 + c
    a[n, n] = 0
    gx, gy = np.meshgrid(xs, ys)
    px, py = gx.ravel(), gy.ravel()
    hx = (px[:, None] - s[:, 1][None, :]) / rx
    hy = (py[:, None] - s[:, 2][None, :]) / ry
    h2 = hx * hx + hy * hy
    b = np.ones((len(px), n + 1))
    b[:, :n] = np.where(h2 < 1e-7, c0 + c, cov(model, c, np.sqrt(h2)))
    w = np.linalg.solve(a, b.T).T
    est = w[:, :n] @ s[:, 0]
    var = (c0 + c) - np.sum(w * b, axis=1)
    np.stack([est, var], axis=1).astype(np.float64).tofile(out)


if __name__ == "__main__":
    main()
