"""Writes number tokens that are hard to round, each with the float32 that
Python's float() of the token rounds to (numpy.float32 of the double).

usage: hard_floats.py OUT
Each line of OUT: <token> <float32 bits in hex> <kind>. Kinds: halfway
(exact midpoints between neighbouring floats and their closest 40-digit
neighbours), subnormal, digits9, digits17, range (the ends of the float
exponent range, overflow and underflow), double (midpoints between
neighbouring doubles near float midpoints, where rounding twice matters).
Every token is shorter than 256 characters.
"""
import random
import sys
from decimal import Decimal, getcontext

import numpy

getcontext().prec = 400
rng = random.Random(20261227)
rows = []


def add(token, kind):
    assert len(token) < 256, token
    with numpy.errstate(over="ignore"):
        bits = numpy.array([numpy.float32(float(token))]).view(numpy.uint32)[0]
    rows.append("%s %08x %s" % (token, bits, kind))


def exact(d):
    """The decimal d in exponent form with every digit."""
    return format(d.normalize(), "e") if d != 0 else "0"


def f32(bits):
    return numpy.array([bits], dtype=numpy.uint32).view(numpy.float32)[0]


def random_float_bits(low=1, high=0x7F7FFFFF):
    return rng.randint(low, high)


# Halfway cases: the exact midpoint between a float and the next, and
# tokens just below and above it.
for i in range(3000):
    b = random_float_bits(1, 0x7F7FFFFE)
    lo, hi = Decimal(float(f32(b))), Decimal(float(f32(b + 1)))
    mid = (lo + hi) / 2
    sign = "-" if i % 5 == 0 else ""
    tok = exact(mid)
    if len(tok) < 250:
        add(sign + tok, "halfway")
    for delta in (Decimal(10) ** (mid.adjusted() - 39), -(Decimal(10) ** (mid.adjusted() - 39))):
        add(sign + format(mid + delta, ".39e"), "halfway")
    add(sign + format(mid, ".16e"), "halfway")
    add(sign + format(mid, ".8e"), "halfway")

# Subnormals: exact values, midpoints, the smallest ones and their halves.
for i in range(1500):
    b = rng.randint(1, 0x007FFFFF)
    v = Decimal(float(f32(b)))
    mid = (v + Decimal(float(f32(b + 1)))) / 2
    add(exact(v), "subnormal")
    add(format(mid, ".39e"), "subnormal")
    add("%.9g" % float(f32(b)), "subnormal")
    add(format(mid, ".20e"), "subnormal")
least = Decimal(2) ** -149
for t in (least, least / 2, least / 2 * Decimal("1.0000001"), least / 2 * Decimal("0.9999999"), least * 3 / 2):
    add(format(t, ".40e"), "subnormal")
for t in ("1.4e-45", "7e-46", "7.006e-46", "7.0065e-46", "1e-46", "1.1754942e-38", "1.17549435e-38",
          "1.1754943508222875e-38", "1.1754942106924411e-38"):
    add(t, "subnormal")

# 9 and 17 significant digits: the shortest round-trip forms of floats
# and doubles over the whole range.
for i in range(20000):
    b = random_float_bits()
    add("%.9g" % float(f32(b)), "digits9")
    add("%.9e" % (rng.uniform(-1, 1) * 10 ** rng.randint(-45, 38)), "digits9")
for i in range(20000):
    x = rng.uniform(-1, 1) * 10 ** rng.randint(-46, 39)
    add("%.17g" % x, "digits17")
    add("%.16e" % float(f32(random_float_bits())), "digits17")

# The ends of the exponent range.
top = Decimal(float(numpy.finfo(numpy.float32).max))
ulp = top - Decimal(float(numpy.nextafter(numpy.float32(top), numpy.float32(0))))
for t in (top, top + ulp / 2, top + ulp / 2 - ulp / 2 ** 20, top + ulp / 2 + ulp / 2 ** 20, top + ulp):
    add(format(t, ".40e"), "range")
for t in ("3.4028235e38", "3.40282357e38", "3.4028236e38", "1e38", "9.99e38", "1e39", "-1e39", "1e300",
          "1e308", "1.7976931348623157e308", "1.8e308", "1e309", "1e400", "-1e400", "1e-400", "-1e-400",
          "1e-320", "4.9e-324", "2.4e-324", "1e-38", "1e-39", "1e-44", "1e-45", "-1e-46",
          "0.000000000000000000000000000000000000000000001", "100000000000000000000000000000000000000",
          "340282356779733661637539395458142568448", "1e+38", "1E-38", "1.0E+038", "12345678901234567890e18",
          "0.00000000000000000000000000000000000000000000000000000001e57"):
    add(t, "range")
for e in range(-46, 40):
    for m in ("1", "9.999999", "5", "3.402823", "1.175494"):
        add("%se%d" % (m, e), "range")

# Double midpoints near float midpoints: the token lies half a double
# apart from a float midpoint, so Python's double is the midpoint (or its
# neighbour) and rounding it again to float decides the tie.
for i in range(2000):
    b = random_float_bits(0x00800000, 0x7F7FFFFE)
    lo, hi = Decimal(float(f32(b))), Decimal(float(f32(b + 1)))
    mid = (lo + hi) / 2
    dmid = float(mid)
    up = Decimal(float(numpy.nextafter(dmid, numpy.inf)))
    down = Decimal(float(numpy.nextafter(dmid, -numpy.inf)))
    for t in ((mid + up) / 2, (mid + down) / 2):
        tok = exact(t)
        if len(tok) < 250:
            add(tok, "double")
        add(format(t, ".60e"), "double")

with open(sys.argv[1], "w") as f:
    f.write("\n".join(rows) + "\n")
