#!/usr/bin/env python3
"""Prints the left lens table of the panel as a C++ array body.

The left sensor's lens maps table index i (0 .. 478) to a ray whose slope against the line
between the two sensors is entry i. Some rows are fixed by the lens design (ROWS below); the
rest follow from two facts about the lens:

* the ray angle grows smoothly with the index, and
* the lens is symmetric about 45 degrees: the angles of indices i and 479 - i add up to 90,
  so entry 479 - i is the reciprocal of entry i (to the five decimals that the table carries).

The generator interpolates the ray angle over indices 0 .. 239 with a monotone piecewise cubic
(PCHIP, Fritsch-Carlson) through every angle the fixed rows give, directly or through the
symmetry, mirrors it onto 240 .. 478 and rounds the slopes to five decimals. Of each symmetric
pair, the entry of larger magnitude is rounded first and the smaller one is the rounded
reciprocal; near 45 degrees the pair is nudged by a unit of the last decimal where needed so
that the reciprocal holds both ways. Fixed rows are copied as they are.

Usage: gen_lens_table.py > table.inc   (the output is pasted into src/sensing/lens_table.cpp)
"""

import math
import sys

SIZE = 479

# Fixed rows: index -> entry, written exactly as the lens design gives them.
ROWS = {
    0: "-0.06834",
    12: "-0.0359",
    24: "-0.00279",
    25: "6.98056e-06",
    26: "0.00281",
    48: "0.06648",
    72: "0.14157",
    96: "0.22458",
    120: "0.31761",
    144: "0.42275",
    168: "0.5421",
    192: "0.67776",
    216: "0.83182",
    239: "0.99868",
    240: "1.00132",
    264: "1.21211",
    288: "1.48864",
    312: "1.86284",
    336: "2.39178",
    360: "3.18974",
    384: "4.52615",
    408: "7.23065",
    432: "15.74982",
    450: "88.77557",
    453: "355.74234",
    454: "143254.8839",
    455: "-358.36554",
    456: "-179.16617",
    458: "-89.72992",
    466: "-30.14869",
    476: "-16.59007",
    477: "-15.88126",
    478: "-15.23126",
}

# Symmetric pairs whose entries both lie this close to 1 hold the reciprocal in both directions.
BOTH_WAYS_LIMIT = 1.2


def round5(v):
    """Rounds to five decimals, halves away from zero, as std::round(v * 1e5) / 1e5 does."""
    y = v * 1e5
    a = abs(y)
    f = math.floor(a)
    r = f + 1.0 if a - f >= 0.5 else f
    return math.copysign(r, y) / 1e5


def angle_of_low_index(i):
    """Ray angle in degrees that the fixed rows give for index 0 .. 239, or None."""
    if i in ROWS:
        return math.degrees(math.atan(float(ROWS[i])))
    mirror = SIZE - i
    if 1 <= i and mirror in ROWS:
        return math.degrees(math.atan(1.0 / float(ROWS[mirror])))
    return None


def pchip_slopes(xs, ys):
    n = len(xs)
    h = [xs[k + 1] - xs[k] for k in range(n - 1)]
    d = [(ys[k + 1] - ys[k]) / h[k] for k in range(n - 1)]
    m = [0.0] * n
    for k in range(1, n - 1):
        if d[k - 1] * d[k] <= 0:
            m[k] = 0.0
        else:
            w1 = 2 * h[k] + h[k - 1]
            w2 = h[k] + 2 * h[k - 1]
            m[k] = (w1 + w2) / (w1 / d[k - 1] + w2 / d[k])

    def end_slope(h0, h1, d0, d1):
        s = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1)
        if s * d0 <= 0:
            return 0.0
        if d0 * d1 <= 0 and abs(s) > abs(3 * d0):
            return 3 * d0
        return s

    m[0] = end_slope(h[0], h[1], d[0], d[1])
    m[-1] = end_slope(h[-1], h[-2], d[-1], d[-2])
    return m


def pchip(xs, ys, x):
    m = pchip_slopes(xs, ys)
    for k in range(len(xs) - 1):
        if xs[k] <= x <= xs[k + 1]:
            h = xs[k + 1] - xs[k]
            t = (x - xs[k]) / h
            h00 = 2 * t**3 - 3 * t**2 + 1
            h10 = t**3 - 2 * t**2 + t
            h01 = -2 * t**3 + 3 * t**2
            h11 = t**3 - t**2
            return h00 * ys[k] + h10 * h * m[k] + h01 * ys[k + 1] + h11 * h * m[k + 1]
    raise ValueError(x)


def both_ways(small, large):
    return round5(1.0 / large) == small and round5(1.0 / small) == large


def build():
    knots = [i for i in range(240) if angle_of_low_index(i) is not None]
    values = [angle_of_low_index(i) for i in knots]
    angle = [pchip(knots, values, i) for i in range(240)]

    table = [None] * SIZE
    text = [None] * SIZE
    table[0] = float(ROWS[0])
    for i in range(1, 240):
        j = SIZE - i  # partner of larger magnitude
        if i in ROWS and j in ROWS:
            small, large = float(ROWS[i]), float(ROWS[j])
        elif i in ROWS:
            small = float(ROWS[i])
            large = round5(1.0 / small)
        elif j in ROWS:
            large = float(ROWS[j])
            small = round5(1.0 / large)
        else:
            large = round5(1.0 / math.tan(math.radians(angle[i])))
            small = round5(1.0 / large)
            if abs(large) < BOTH_WAYS_LIMIT and not both_ways(small, large):
                for k in range(1, 20):
                    found = False
                    for cand in (large - k * 1e-5, large + k * 1e-5):
                        cand = round5(cand)
                        if both_ways(round5(1.0 / cand), cand):
                            large, small, found = cand, round5(1.0 / cand), True
                            break
                    if found:
                        break
                else:
                    raise RuntimeError(f"no two-way reciprocal pair at {i}")
        table[i], table[j] = small, large
    for i in range(SIZE):
        text[i] = ROWS[i] if i in ROWS else f"{table[i]:.5f}".rstrip("0").rstrip(".")
        if text[i] in ("-0", ""):
            raise RuntimeError(f"entry {i} rounds to zero")
    check(table)
    return text


def check(table):
    for i in range(SIZE - 1):
        if i != 454 and not table[i] < table[i + 1]:
            raise RuntimeError(f"table does not rise at {i}")
    if not (table[24] < 0 < table[25]):
        raise RuntimeError("sign change is not between 24 and 25")


def main():
    text = build()
    out = sys.stdout
    for start in range(0, SIZE, 6):
        row = ", ".join(text[start:start + 6])
        out.write(f"    {row},\n")


if __name__ == "__main__":
    main()
