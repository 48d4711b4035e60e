#!/usr/bin/env python3
"""Runs the same random scenario scripts through two quorix-replay binaries and compares them.

Usage: scripts/compare-replays.py OLD_REPLAY NEW_REPLAY [--count N] [--seed S] [--keep DIR]

Each script (docs/scenario-format.md) drives the realistic virtual panel through the dialog's
procedures: the nine-point run (Calibrate, Set System, the step button), the fine tune, the two
shortcut runs, the LED setup, cancels, the touch output, the parameter display and Clear
Shortcut, with touches near and far from the targets held for frame counts around the recording
threshold, lifts, the panel removed and back, refused writes and questions answered no. Every
script runs once per binary, each time in a fresh scratch directory with the same contents
(para1.txt, service records to restore); stdout, stderr, the exit code and the files the run
leaves in its directory are compared byte for byte. Comparing a binary with itself shows whether
a run is deterministic.

Exit status: 0 when every run is identical, 1 when one differs, 2 on bad usage.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

# Command ids of the dialog (src/app/dialog/control_ids.h).
CALIBRATE = 1007
AUTO_SET_PARA = 1008  # LED setup
OPEN_USB = 1009
CLOSE_USB = 1010
TOUCH_OUTPUT = 1011
QUIT = 1012
DISPLAY_PARA = 1020
FINE_TUNE = 1021
NINE_POINT_STEP = 1025
SHORTCUT8 = 1026
CLEAR_SHORTCUT = 1027
SHORTCUT4 = 1028
SET_SYSTEM = 1035
CANCEL_PROCEDURE = 1053

RECORD_HOLD_FRAMES = 50  # the 51st counted frame records a target

STRAIGHT_PARA = "L=4800, L'=-295, H=2850, H'=285\n"

# Panel set-ups: the settings of `panel virtual` after its seed, and the geometry file that
# describes the mounting (None: no file describes it; the straight one is then offered at times).
PANELS = [
    ("noise=0.02", STRAIGHT_PARA),
    ("", STRAIGHT_PARA),
    ("stored=45,26", STRAIGHT_PARA),
    ("keystone=0.03 scalex=0.97 scaley=1.03 offset=0,-40 noise=0.02",
     "L=4800, L'=-295, H=2850, H'=170\n"),
    ("keystone=0.04 scalex=0.98 scaley=1.02", "L=4800, L'=-254, H=2850, H'=214\n"),
    ("offset=0,60", "L=4800, L'=-295, H=2850, H'=345\n"),
    ("rotate=1 keystone=0.02 offset=30,-20 noise=0.02", None),
    ("rotate=1.5 keystone=0.03 scalex=0.97 scaley=1.03 offset=60,-40 noise=0.02", None),
    ("rotate=1.5 keystone=0.03 offset=-40,25 noise=0.02", None),
    ("noise=0.05 finger=140 stored=57,37", STRAIGHT_PARA),
    ("nled=50,40 uneven=0.5 noise=0.1", None),
]

SCREENS = [(1920, 1080)] * 6 + [(1280, 720), (1366, 768), (2560, 1440), (1024, 768)]
LANGIDS = ["0x0409", "0x0409", "0x0409", "0x0804", "0x0404", "0x0C04"]

# Targets as fractions of the screen, in the order each procedure asks for them.
NINE_POINT = [(40 / 1920, 40 / 1080), (0.5, 40 / 1080), (1880 / 1920, 40 / 1080),
              (1880 / 1920, 0.5), (0.5, 0.5), (40 / 1920, 0.5),
              (40 / 1920, 1040 / 1080), (0.5, 1040 / 1080), (1880 / 1920, 1040 / 1080)]
FINE_TUNE_TARGETS = [(x / 1920, y / 1080) for y in (15, 540, 1065) for x in (15, 640, 1280, 1905)]
LED_CORNERS = [(20 / 1920, 20 / 1080), (20 / 1920, 1060 / 1080),
               (1900 / 1920, 1060 / 1080), (1900 / 1920, 20 / 1080)]

# Service records that `restore` may name, from the goldens of this tree (when it has them).
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECORD_DIRS = [os.path.join(REPO, "tests", "golden", d)
               for d in ("restore_nine_point.files", "restore_refused.files")]


class Scenario:
    """One random script and the files its scratch directory starts with."""

    def __init__(self, rng):
        self.rng = rng
        self.lines = []
        self.files = {}
        self.commands = 0
        self.touches = 0
        self.w, self.h = 1920, 1080
        self.removed = False  # the panel removed and not back yet
        self.refusing = False  # the panel refuses writes

    def add(self, line):
        self.lines.append(line)
        word = line.split()[0]
        if word == "command":
            self.commands += 1
        elif word in ("touch", "touch2"):
            self.touches += 1

    def command(self, n):
        self.add(f"command {n}")

    def pixel(self, fx, fy):
        return round(fx * (self.w - 1)), round(fy * (self.h - 1))

    def frames(self):
        r = self.rng.random()
        if r < 0.55:
            return RECORD_HOLD_FRAMES + 1
        if r < 0.9:
            return self.rng.randint(30, 70)
        return self.rng.choice([0, 1, 5, 49, 50, 51, 52, 101, 102, 103])

    def lift(self):
        r = self.rng.random()
        if r < 0.7:
            self.add("lift 1")
        elif r < 0.9:
            self.add(f"lift {self.rng.randint(0, 8)}")
        # else: no lift, the next touch follows at once

    def touch_at(self, fx, fy):
        rng = self.rng
        r = rng.random()
        x, y = self.pixel(fx, fy)
        if r < 0.65:  # on the target, a little off
            x += rng.randint(-12, 12)
            y += rng.randint(-12, 12)
        elif r < 0.8:  # near it
            x += rng.randint(-120, 120)
            y += rng.randint(-120, 120)
        elif r < 0.95:  # anywhere on the screen
            x, y = rng.randint(0, self.w - 1), rng.randint(0, self.h - 1)
        else:  # off the screen or two fingers
            if rng.random() < 0.5:
                x, y = rng.randint(-300, self.w + 300), rng.randint(-300, self.h + 300)
            else:
                x2, y2 = rng.randint(0, self.w - 1), rng.randint(0, self.h - 1)
                self.add(f"touch2 {x} {y} {x2} {y2} {self.frames()}")
                self.lift()
                return
        self.add(f"touch {x} {y} {self.frames()}")
        self.lift()

    def run_targets(self, targets):
        """Touches the targets in turn; at times stops part way or does something else between."""
        stop = len(targets) if self.rng.random() < 0.6 else self.rng.randint(0, len(targets))
        for k in range(stop):
            if self.rng.random() < 0.06:
                self.interlude()
            self.touch_at(*targets[k])

    def shortcut_targets(self, count):
        rng = self.rng
        targets = []
        for _ in range(count // 4):
            x0, y0 = rng.uniform(0.05, 0.6), rng.uniform(0.05, 0.6)
            x1, y1 = x0 + rng.uniform(0.1, 0.35), y0 + rng.uniform(0.1, 0.35)
            targets += [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
        return targets

    def interlude(self):
        """Something that may break into a procedure."""
        rng = self.rng
        r = rng.random()
        if r < 0.25:
            self.add("remove")
            if rng.random() < 0.5:
                self.touch_at(rng.random(), rng.random())
            if rng.random() < 0.8:
                self.add("arrive")
            else:
                self.removed = True
        elif r < 0.4:
            self.command(CANCEL_PROCEDURE)
        elif r < 0.55:
            self.command(rng.choice([TOUCH_OUTPUT, DISPLAY_PARA, CLEAR_SHORTCUT, NINE_POINT_STEP]))
        elif r < 0.65:
            self.refusing = rng.random() < 0.6
            self.add(f"writes {'refuse' if self.refusing else 'accept'}")
        elif r < 0.75:
            self.add(f"answer {rng.choice(['yes', 'no'])}")
        elif r < 0.85:
            self.command(rng.choice([CALIBRATE, FINE_TUNE, SHORTCUT8, SHORTCUT4, AUTO_SET_PARA,
                                     SET_SYSTEM]))
        else:
            self.add(f"dump {rng.choice(['params', 'coef', 'panel'])}")

    def procedure(self):
        rng = self.rng
        if self.removed and rng.random() < 0.7:  # the panel back, or opened by its button
            self.add("arrive") if rng.random() < 0.6 else self.command(OPEN_USB)
            self.removed = False
        if self.refusing and rng.random() < 0.7:
            self.add("writes accept")
            self.refusing = False
        kind = rng.choices(["nine", "fine", "short8", "short4", "led", "other"],
                           weights=[5, 5, 2, 2, 4, 4])[0]
        if kind == "nine":
            if rng.random() < 0.8:
                self.command(CALIBRATE)
            self.command(rng.choice([SET_SYSTEM, SET_SYSTEM, NINE_POINT_STEP]))
            if rng.random() < 0.15:  # the step button instead of touches
                for _ in range(rng.randint(1, 10)):
                    self.command(NINE_POINT_STEP)
            self.run_targets(NINE_POINT)
            if rng.random() < 0.3:
                self.add("verify")
        elif kind == "fine":
            self.command(FINE_TUNE)
            if rng.random() < 0.1:
                for _ in range(rng.randint(1, 13)):
                    self.command(FINE_TUNE)
            self.run_targets(FINE_TUNE_TARGETS)
        elif kind in ("short8", "short4"):
            count = 8 if kind == "short8" else 4
            self.command(SHORTCUT8 if count == 8 else SHORTCUT4)
            self.run_targets(self.shortcut_targets(count))
        elif kind == "led":
            self.command(AUTO_SET_PARA)
            self.add(f"lift {rng.choice([0, 1, 3, 5, 6, 6, 6, 8, 12])}")  # the reference build
            self.run_targets(LED_CORNERS)
        else:
            r = rng.random()
            if r < 0.35:
                self.command(rng.choice([TOUCH_OUTPUT, DISPLAY_PARA, CLEAR_SHORTCUT,
                                         CANCEL_PROCEDURE, CLOSE_USB, OPEN_USB]))
            elif r < 0.5:
                for _ in range(rng.randint(1, 3)):
                    self.add(f"probe {rng.randint(0, self.w - 1)} {rng.randint(0, self.h - 1)}")
            elif r < 0.6:
                self.add("verify")
            elif r < 0.7 and self.files.get("nine-point.json") is not None:
                self.add(rng.choice(["restore nine-point.json", "restore nine-point.json before",
                                     "restore missing.json", "restore foreign.json force"]))
            else:
                self.interlude()
        if rng.random() < 0.15:
            self.command(CANCEL_PROCEDURE)
        if rng.random() < 0.2:
            self.add(f"dump {rng.choice(['params', 'coef', 'panel'])}")

    def generate(self, index):
        rng = self.rng
        settings, para = rng.choice(PANELS)
        self.lines.append(f"# random scenario {index}")
        if rng.random() < 0.25:
            self.w, self.h = rng.choice(SCREENS)
            self.add(f"screen {self.w} {self.h}")
        if rng.random() < 0.3:
            self.add(f"langid {rng.choice(LANGIDS)}")
        if rng.random() < 0.2:
            self.add(f"os {rng.choice([-1, 0, 1])}")
        if rng.random() < 0.15:
            self.add("answer no")
        if rng.random() < 0.05:
            self.add("writes refuse")
            self.refusing = True
        if rng.random() < 0.04:
            self.add("opens refuse")
        self.add(f"panel virtual {rng.randint(1, 40)} {settings}".rstrip())
        if rng.random() < 0.3:
            self.add(f"records {rng.choice(['recs', 'records', '.'])}")
        # the scratch directory's files
        r = rng.random()
        if para is not None and r < 0.6:
            self.files["para1.txt"] = para
        elif r < 0.75:
            self.files["para1.txt"] = STRAIGHT_PARA
        elif r < 0.8:
            self.files["para1.txt"] = rng.choice(["L=4800, H=2850\n", "garbage\n", ""])
        for d in RECORD_DIRS:
            if os.path.isdir(d):
                for name in sorted(os.listdir(d)):
                    with open(os.path.join(d, name), "rb") as f:
                        self.files[name] = f.read()
        if rng.random() < 0.1:
            self.add("trace on")
        if rng.random() < 0.2:
            self.add("dump panel")
        for _ in range(rng.randint(2, 9)):
            self.procedure()
            if rng.random() < 0.1:
                self.interlude()
        if rng.random() < 0.1:
            self.add(f"panel virtual {rng.randint(1, 40)} {rng.choice(PANELS)[0]}".rstrip())
            self.procedure()
        if rng.random() < 0.5:
            self.add("dump params")
            self.add("dump coef")
            self.add("dump panel")
        if rng.random() < 0.1:
            self.command(QUIT)
        if rng.random() < 0.5:
            self.add("close")
            self.add("dump params")
        if rng.random() < 0.03:  # a malformed last line: exit 2
            self.add(rng.choice(["command 70000", "touch 1 2", "lift -1", "bogus"]))
        return "\n".join(self.lines) + "\n"


def snapshot(directory):
    """Every file and folder below directory, with the bytes of each file."""
    found = {}
    for root, dirs, files in os.walk(directory):
        for d in dirs:
            found[os.path.relpath(os.path.join(root, d), directory) + "/"] = b""
        for name in files:
            path = os.path.join(root, name)
            try:
                with open(path, "rb") as f:
                    found[os.path.relpath(path, directory)] = f.read()
            except OSError as e:
                found[os.path.relpath(path, directory)] = f"<unreadable: {e}>".encode()
    return found


def run(binary, script, files, scratch, timeout):
    os.makedirs(scratch)
    for name, content in files.items():
        with open(os.path.join(scratch, name), "wb") as f:
            f.write(content.encode() if isinstance(content, str) else content)
    try:
        p = subprocess.run([binary, script], cwd=scratch, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=timeout)
        result = (p.stdout, p.stderr, p.returncode)
    except subprocess.TimeoutExpired as e:
        result = (e.stdout or b"", e.stderr or b"", "timeout")
    return result + (snapshot(scratch),)


def first_difference(a, b):
    """The 1-based number of the first line where a and b differ, and the two lines."""
    la, lb = a.split(b"\n"), b.split(b"\n")
    for k in range(max(len(la), len(lb))):
        x = la[k] if k < len(la) else None
        y = lb[k] if k < len(lb) else None
        if x != y:
            return k + 1, x, y
    return None


def show(line):
    if line is None:
        return "<end of output>"
    text = line.decode("utf-8", "replace")
    return text if len(text) <= 200 else text[:200] + "..."


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="keep the scripts and scratch directories here")
    ap.add_argument("--timeout", type=float, default=120.0, help="seconds per run")
    args = ap.parse_args()
    binaries = [os.path.abspath(args.old), os.path.abspath(args.new)]
    for b in binaries:
        if not os.access(b, os.X_OK):
            print(f"not an executable: {b}", file=sys.stderr)
            return 2

    work = os.path.abspath(args.keep) if args.keep else tempfile.mkdtemp(prefix="compare-replays-")
    os.makedirs(work, exist_ok=True)
    totals = {"lines": 0, "commands": 0, "touches": 0, "identical": 0, "exit2": 0, "timeouts": 0}
    differing = []
    for i in range(args.count):
        sc = Scenario(random.Random(args.seed * 1_000_003 + i))
        text = sc.generate(i)
        base = os.path.join(work, f"s{i:04d}")
        script = base + ".scn"
        with open(script, "w", encoding="utf-8") as f:
            f.write(text)
        totals["commands"] += sc.commands
        totals["touches"] += sc.touches
        results = []
        for tag, binary in zip(("old", "new"), binaries):
            scratch = f"{base}.{tag}"
            shutil.rmtree(scratch, ignore_errors=True)
            results.append(run(binary, script, sc.files, scratch, args.timeout))
        (out_a, err_a, rc_a, files_a), (out_b, err_b, rc_b, files_b) = results
        totals["lines"] += out_a.count(b"\n") + err_a.count(b"\n")
        totals["exit2"] += rc_a == 2
        totals["timeouts"] += (rc_a == "timeout") + (rc_b == "timeout")
        problems = []
        for what, a, b in (("stdout", out_a, out_b), ("stderr", err_a, err_b)):
            d = first_difference(a, b)
            if d:
                problems.append(f"  {what} line {d[0]}:\n    old: {show(d[1])}\n"
                                f"    new: {show(d[2])}")
        if rc_a != rc_b:
            problems.append(f"  exit code: old {rc_a}, new {rc_b}")
        if files_a != files_b:
            names = sorted(n for n in set(files_a) | set(files_b)
                           if files_a.get(n) != files_b.get(n))
            problems.append(f"  files left differ: {', '.join(names[:10])}")
        if problems or args.keep:
            for tag, (out, err, _, _) in zip(("old", "new"), results):
                with open(f"{base}.{tag}.out", "wb") as f:
                    f.write(out)
                with open(f"{base}.{tag}.err", "wb") as f:
                    f.write(err)
        if problems:
            differing.append(script)
            print(f"DIFFERENT {script}")
            print("\n".join(problems))
        else:
            totals["identical"] += 1
            if not args.keep:
                for tag in ("old", "new"):
                    shutil.rmtree(f"{base}.{tag}", ignore_errors=True)
                os.remove(script)
        sys.stdout.flush()

    print(f"scripts {args.count} (seed {args.seed}), lines compared {totals['lines']}, "
          f"commands {totals['commands']}, touches {totals['touches']}")
    print(f"identical {totals['identical']}, different {len(differing)}, "
          f"malformed runs (exit 2) {totals['exit2']}, timeouts {totals['timeouts']}")
    if differing or args.keep:
        print(f"scripts kept in {work}")
    elif not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
