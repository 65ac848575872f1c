#!/usr/bin/env python3
"""Writes the sample bay of surge: card.dat, map.dat, dep.dat, TyphoonTrack.dat.

The grid covers the model's fixed frame, 139.3333-140.1667 E and
35.9833-34.8333 N, with 151 x 256 cells of 500 m. A bay opens to the south
with its axis near 139.86 E: a shallow head (5 m) in the north, deepening to
50 m at a 7 km strait, then open sea deepening to 500 m at the south edge.
Land rises from 0.5 m at the coast by 0.3 m per cell up to 30 m; a small
island in the bay is excluded from the computation (code 2). The typhoon
moves north-north-east at about 45 km/h and passes some 35 km west of the
bay, so the bay lies on its right-hand side.

Run it in this folder: python3 make_sample.py
"""
import math
from collections import deque

NX, NY = 151, 256
DX = DY = 500.0
AXIS = 95            # column (0-based) of the bay axis
HEAD = 8             # row of the bay head
STRAIT = 140         # row of the strait


def half_width(r):
    """Half width of the bay in cells at row r (rows count from the north)."""
    if r < HEAD or r > STRAIT + 6:
        return -1.0
    t = (r - HEAD) / (STRAIT - HEAD)
    # 12 cells at the head, 28 in the middle, 7 at the strait.
    w = 12 + 16 * math.sin(math.pi * min(t / 0.8, 1.0)) if t < 0.8 else 0
    if t >= 0.8:
        u = (t - 0.8) / 0.2
        w = 12 * (1 - u) + 7 * u
    return w


def coast_row(c):
    """First sea row south of the coast at column c."""
    return 152 + 0.5 * abs(c - AXIS)


def main():
    water = [[False] * NX for _ in range(NY)]
    depth = [[0.0] * NX for _ in range(NY)]
    for r in range(NY):
        for c in range(NX):
            hw = half_width(r)
            dx = abs(c - AXIS)
            if hw > 0 and dx <= hw:
                water[r][c] = True
                t = (r - HEAD) / (STRAIT - HEAD)
                axis_depth = 5.0 + 45.0 * min(max(t, 0.0), 1.0)
                depth[r][c] = max(2.0, axis_depth * (1.0 - 0.6 * (dx / max(hw, 1.0)) ** 2))
            elif r >= coast_row(c):
                water[r][c] = True
                t = (r - coast_row(c)) / max(NY - 1 - coast_row(c), 1.0)
                d = 50.0 + 450.0 * t ** 1.5
                shelf = 5.0 + 4.0 * (r - coast_row(c))
                depth[r][c] = min(d, shelf)
            # the strait joins the bay to the sea
            if STRAIT <= r < coast_row(c) + 2 and dx <= 7:
                water[r][c] = True
                depth[r][c] = 50.0
    # Island, excluded from the computation.
    island = {(r, c) for r in range(60, 64) for c in range(100, 103)}

    # Distance of land cells to the nearest water, in cells.
    dist = [[-1] * NX for _ in range(NY)]
    q = deque()
    for r in range(NY):
        for c in range(NX):
            if water[r][c]:
                dist[r][c] = 0
                q.append((r, c))
    while q:
        r, c = q.popleft()
        for dr in (-1, 0, 1):
            for dc in (-1, 0, 1):
                rr, cc = r + dr, c + dc
                if 0 <= rr < NY and 0 <= cc < NX and dist[rr][cc] < 0:
                    dist[rr][cc] = dist[r][c] + 1
                    q.append((rr, cc))

    with open("map.dat", "w") as f:
        for r in range(NY):
            row = []
            for c in range(NX):
                if (r, c) in island:
                    row.append("2")
                else:
                    row.append("1" if water[r][c] else "0")
            f.write("".join(row) + "\n")
    with open("dep.dat", "w") as f:
        for r in range(NY):
            fields = []
            for c in range(NX):
                if (r, c) in island:
                    v = -5.0
                elif water[r][c]:
                    v = depth[r][c]
                else:
                    v = -min(30.0, 0.5 + 0.3 * (dist[r][c] - 1))
                fields.append("%10.2f" % v)
            f.write("".join(fields) + "\n")
    with open("card.dat", "w") as f:
        f.write(" DT(s)  DY(m)  DX(m)\n")
        f.write("   4.0  %.1f  %.1f\n" % (DY, DX))
        f.write(" IREG (open-boundary input code)\n")
        f.write("   0\n")
        f.write(" WAVEH(m)  TPER(s)  TIDE(m)\n")
        f.write("   0.0  0.0  0.0\n")
        f.write(" NT (taken from the track)  NY  NX\n")
        f.write("   0  %d  %d\n" % (NY, NX))
        f.write(" ICA  ICB\n")
        f.write("   0  0\n")
        f.write(" ICC: snapshot every ICC steps (900 x 4 s = 1 hour)\n")
        f.write("   900\n")
        f.write(" ICD: e_mon.out record every ICD steps (1 minute)\n")
        f.write("   15\n")
        f.write(" DSCALE  DUNIF\n")
        f.write("   1.0  10.0\n")
    with open("TyphoonTrack.dat", "w") as f:
        f.write(" Sample typhoon: hour, latitude N, longitude E, central pressure hPa, spare\n")
        f.write("  60.0\n")
        f.write("   hour     lat      lon       pc  spare\n")
        for k in range(11):
            f.write("  %5.1f  %6.3f  %7.3f  %7.1f  0.0\n"
                    % (float(k), 33.4 + 0.4 * k, 139.05 + 0.08 * k, 950.0 + 2.0 * k))


if __name__ == "__main__":
    main()
