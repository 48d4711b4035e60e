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
    lift = None
    if point[0] in ("--nled", "--l1"):
        lift = touch(*point[:-2])
    return [f"repeat {frames} {touch(*point)}", lift or release()]


def profile_frame(*point):
    """The 66 profile reports of one frame (left then right) with the touch drawn dark."""
    return touch("--profiles", *point).split("\n")


def led_setup(header, para=True, refuse_at_last_corner=False):
    """Auto Set Para: reference build, then the four corners, each held for 51 frames and lifted."""
    lit = profile_frame()
    lines = list(header) + ["command 1008", "# reference build: five frames per side"]
    lines += lit + [f"repeat 4 {lit[32]}", f"repeat 4 {lit[65]}"]
    corners = [(150, 150), (150, 2700), (4650, 2700), (4650, 150)]
    names = ["left top", "left bottom", "right bottom", "right top"]
    for k, (corner, name) in enumerate(zip(corners, names)):
        frame = profile_frame(*corner)
        lines.append(f"# corner {k}: {name}")
        if k == 3 and refuse_at_last_corner:
            lines.append("writes refuse")
        # The right half of the frame is the first that shows the finger to both sensors; then 50
        # more completed left halves make 51 frames that meet the corner's condition.
        lines += frame + [f"repeat 50 {frame[32]}", f"# lift"] + lit
    lines += ["command 1020", "dump params", "close"]
    return lines


def fine_tune(points, header, refuse_last=False):
    lines = list(header) + ["command 1021"]
    for k, p in enumerate(points):
        lines.append(f"# target {k}")
        if k == 11 and refuse_last:
            lines.append("writes refuse")
        held, lift = hold(p)
        lines.append(held)
        if k == 11:
            lines.append("dump params")
        lines.append(lift)
    lines += ["close"]
    return lines


def shortcut_run(header, refuse_last=False, corner_count=8):
    corners = [(1000, 500), (2000, 500), (2000, 1000), (1000, 1000),
               (3000, 1500), (4000, 1500), (4000, 2500), (3000, 2500)][:corner_count]
    lines = list(header) + ["command 1026" if corner_count == 8 else "command 1028"]
    for k, p in enumerate(corners):
        lines.append(f"# corner {k}")
        if k == corner_count - 1 and refuse_last:
            lines.append("writes refuse")
        lines += hold(p)
    lines += ["dump coef"]
    return lines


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


    # Maintenance procedures.
    write("led_setup", led_setup(["# Auto Set Para with para1.txt, then Display Para."]))
    write("led_setup_no_geometry_file", led_setup(
        ["# Auto Set Para without para1.txt: the geometry keeps its values."]))
    write("led_setup_malformed_geometry", led_setup(
        ["# para1.txt stops matching after its first number: only L is taken."]))
    write("led_setup_refused_store", led_setup(
        ["# The panel refuses the parameter reports at the last corner: (0x02, 0x01) is not sent."],
        refuse_at_last_corner=True))
    fine = [panel_point(*t) for t in FINE_TARGETS]
    write("fine_tune_accepted", fine_tune(
        fine, ["# A fine tune whose captures line up: accepted, logged and stored."]))
    write("fine_tune_unwritable_log", fine_tune(
        fine, ["# finetune.txt is a directory: the log cannot be opened; the tune still counts."]))
    write("fine_tune_refused_store", fine_tune(
        fine, ["# The panel refuses the reference pixels at the end of an accepted fine tune."],
        refuse_last=True))
    # On a panel ten times as wide the rows lie thousands of units apart in x: no offsets line them up.
    skew = [0, 0, 0, 0, 9000, -9000, 9000, -9000, -9000, 9000, -9000, 9000]
    skewed = [("--l1", 48000, 10 * x + skew[k], 10 * y) for k, (x, y) in enumerate(fine)]
    write("fine_tune_rejected", fine_tune(
        skewed, ["# The rows do not line up under any offsets: rejected, nothing sent."]))
    far = [("--nled", 103, 26, *p) for p in fine]
    write("fine_tune_out_of_range", fine_tune(
        far, ["# The best left offset lies beyond 99: both offsets return to 55, rejected."]))
    write("shortcut_areas", shortcut_run(
        ["# The eight-corner shortcut run, then Clear Shortcut answered yes and no."]) +
        ["command 1027", "dump coef", "answer no", "command 1027", "close"])
    write("shortcut_refused_store", shortcut_run(
        ["# The panel refuses (0xF0, 0x14) at the end of the run: (0xF0, 0x15) is not sent."],
        refuse_last=True) + ["close"])
    write("shortcut_four_corners", shortcut_run(
        ["# The four-corner run teaches area 1 alone and stores it with (0xF0, 0x14)."],
        corner_count=4) + ["close"])


if __name__ == "__main__":
    main()
