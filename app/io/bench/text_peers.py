"""Times one peer reader on a text matrix inside its own process.

usage: text_peers.py numpy|pandas FILE RUNS SKIP SEP
SEP is "ws" (blanks and tabs) or "comma". Prints one line:
  <mean seconds> <peak memory growth in bytes> <columns> <rows>
The time is measured around the read alone (start-up and imports are not
counted); the memory is the growth of the maximum resident size over the
first read.
"""
import resource
import sys
import time

import numpy


def max_rss():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024


def main():
    peer, path, runs, skip, sep = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    if peer == "numpy":
        delimiter = "," if sep == "comma" else None

        def read():
            return numpy.loadtxt(path, dtype=numpy.float32, skiprows=skip, delimiter=delimiter)
    else:
        import pandas

        def read():
            if sep == "comma":
                frame = pandas.read_csv(path, sep=",", header=None, skiprows=skip, dtype=numpy.float32)
            else:
                frame = pandas.read_csv(path, sep=r"\s+", header=None, skiprows=skip, dtype=numpy.float32)
            return frame.to_numpy()
    base = max_rss()
    times = []
    peak = 0
    shape = (0, 0)
    for i in range(runs):
        t0 = time.perf_counter()
        a = read()
        times.append(time.perf_counter() - t0)
        if i == 0:
            peak = max_rss() - base
            shape = numpy.atleast_2d(a).shape
        del a
    print(sum(times) / len(times), peak, shape[1], shape[0])


main()
