#!/usr/bin/python3
"""Reference results for the array-maths tests, computed with numpy/scipy.

usage: numerics_ref.py OP IN COLS ROWS OUT [ARG...]
IN holds COLS x ROWS float32 values row by row (an interleaved complex
array for the FFTs: columns 2k, 2k + 1 = real, imaginary part of column k);
OUT receives float64 values. OP is one of fft, ifft, fftcols, fftrows,
freq (ARG: N, step), gradient (ARG: the column scale as a file of float32),
laplace (ARG: spacing), correlate (ARG: nine kernel values), stats,
histogram (ARG: bins), uniform (ARG: passes; scipy's uniform_filter of
size 3, mode nearest, in float32, that many times), interp (ARG: files of
the old and the new row scale; numpy.interp down every column), geomspace
(ARG: first, last, count).
"""
import sys

import numpy as np


def complex_of(a):
    return a[:, 0::2].astype(np.float64) + 1j * a[:, 1::2].astype(np.float64)


def interleave(z):
    out = np.empty((z.shape[0], 2 * z.shape[1]))
    out[:, 0::2] = z.real
    out[:, 1::2] = z.imag
    return out


def main():
    op, src, cols, rows, dst = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    extra = sys.argv[6:]
    a = np.fromfile(src, dtype=np.float32).reshape(rows, cols)
    if op in ("fft", "ifft", "fftcols", "fftrows"):
        z = complex_of(a)
        m, n = z.shape
        if op == "fft":
            r = np.fft.fftshift(n * m * np.fft.ifft2(z))
        elif op == "ifft":
            r = np.fft.fft2(np.fft.ifftshift(z)) / (n * m)
        elif op == "fftcols":
            r = np.fft.fftshift(m * np.fft.ifft(z, axis=0), axes=0)
        else:
            r = np.fft.fftshift(n * np.fft.ifft(z, axis=1), axes=1)
        out = interleave(r)
    elif op == "freq":
        out = np.fft.fftshift(np.fft.fftfreq(int(extra[0]), float(extra[1])))
    elif op == "gradient":
        x = np.fromfile(extra[0], dtype=np.float32).astype(np.float64)
        out = np.gradient(a.astype(np.float64), x, axis=1)
    elif op == "laplace":
        import scipy.ndimage
        h = float(extra[0])
        out = scipy.ndimage.laplace(a.astype(np.float64)) / (h * h)
    elif op == "correlate":
        import scipy.ndimage
        k = np.array([float(v) for v in extra], dtype=np.float64).reshape(3, 3)
        out = scipy.ndimage.correlate(a.astype(np.float64), k)
    elif op == "stats":
        v = a.astype(np.float64).ravel()
        out = np.array([v.sum(), v.mean(), v.std(ddof=1)])
    elif op == "histogram":
        v = a.astype(np.float64).ravel()
        out, _ = np.histogram(v, bins=int(extra[0]), range=(v.min(), v.max()))
    elif op == "uniform":
        import scipy.ndimage
        out = a.copy()
        for _ in range(int(extra[0])):
            out = scipy.ndimage.uniform_filter(out, size=3, mode="nearest")
    elif op == "interp":
        old = np.fromfile(extra[0], dtype=np.float32).astype(np.float64)
        new = np.fromfile(extra[1], dtype=np.float32).astype(np.float64)
        out = np.stack([np.interp(new, old, a[:, c].astype(np.float64)) for c in range(cols)], axis=1)
    elif op == "geomspace":
        out = np.geomspace(float(extra[0]), float(extra[1]), int(extra[2]))
    else:
        sys.exit("unknown op " + op)
    np.asarray(out, dtype=np.float64).tofile(dst)


if __name__ == "__main__":
    main()
