#!/usr/bin/env python3
"""Writes the scenario scripts of the golden transcripts whose reports come from the virtual panel.

    tests/golden/make_scenarios.py BUILD_DIR

BUILD_DIR holds tools/quorix-touch. The .out files are made by replaying each script and are
checked by hand before they are committed (see tests/golden/README.md).
"""
import functools
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
TOUCH = Path(sys.argv[1]) / "tools" / "quorix-touch"

# Screen targets of a 1920 x 1080 screen, and where the panel sees them (panel units).
NINE_TARGETS = [(40, 40), (960, 40), (1880, 40), (1880, 540), (960, 540), (40, 540),
                (40, 1040), (960, 1040), (1880, 1040)]
FINE_TARGETS = [(x, y) for y in (15, 540, 1065) for x in (15, 640, 1280, 1905)]


def panel_point(sx, sy):
    return (300 + sx * 4200 // 1920, 300 + sy * 2400 // 1080)


@functools.lru_cache(maxsize=None)
def touch(*args):
    out = subprocess.run([str(TOUCH), *map(str, args)], check=True, capture_output=True, text=True)
    return out.stdout.strip()


def release():
    return touch()


def hold(point, frames=51):
    """point: (x, y) in panel units, or ("--spans", left start, left end, right start, right end)."""
    return [f"repeat {frames} {touch(*point)}", release()]


def write(name, lines):
    (HERE / f"{name}.scn").write_text("\n".join(lines) + "\n")


def nine_point_run(points, header):
    lines = list(header)
    lines += ["command 1007", "command 1035"]
    for k, p in enumerate(points):
        lines.append(f"# target {k}")
        lines += hold(p)
    lines += ["dump coef", "close"]
    return lines


def main():
    good = [panel_point(*t) for t in NINE_TARGETS]
    write("nine_point_english", nine_point_run(
        good, ["# A complete nine-point calibration, English, Win7+Android.", "langid 0x0409",
               "trace on"]))
    write("nine_point_simplified_xp", nine_point_run(
        good, ["# A complete nine-point calibration, Simplified Chinese, WinXP.", "langid 0x0804",
               "os 0"]))
    write("nine_point_traditional", nine_point_run(
        good, ["# A complete nine-point calibration, Traditional Chinese, Win7+Android.",
               "langid 0x0404"]))
    swapped = list(good)
    swapped[3] = (good[4][0] - 400, good[3][1])  # middle-right measured left of the centre
    write("nine_point_ordering_failure", nine_point_run(
        swapped, ["# The middle-right target is touched left of the centre: the run fails."]))
    refused = nine_point_run(good, ["# The panel refuses the coefficient reports at the end."])
    refused.insert(refused.index("# target 8"), "writes refuse")
    write("nine_point_refused_send", refused)
    # On an 80 x 80 screen every target lies at (40, 40): each quadrant's system is singular
    # although the measured corners are in order. Nothing may be sent.
    write("nine_point_singular_quadrant", nine_point_run(
        good, ["# Singular quadrant systems: the run fails and sends no coefficients.",
               "screen 80 80"]))


if __name__ == "__main__":
    main()
