#!/usr/bin/env python3
"""Plots the error across the screen of each calibration model, from quorix-accuracy's CSV.

    build/tools/quorix-accuracy --csv accuracy.csv > accuracy-table.md
    tools/accuracy/plot_accuracy.py accuracy.csv docs/accuracy.png [NOISE]

One row per mounting, one column per model (the first panel of each case, at sensor noise NOISE,
default 0.01); the colour is the distance in screen pixels between the finger and where the
model puts it. Needs python3-matplotlib (Debian); not run by the build or the tests.
"""
import csv
import sys
from collections import OrderedDict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

VMAX = 20.0  # pixels; larger errors share the top colour


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    noise = float(sys.argv[3]) if len(sys.argv) == 4 else 0.01
    cases = OrderedDict()  # (mounting, model) -> {(x, y): error}
    mountings, models = [], []
    with open(source, newline="") as f:
        for row in csv.DictReader(f):
            if abs(float(row["noise"]) - noise) > 1e-9:
                continue
            key = (row["mounting"], row["model"])
            if row["mounting"] not in mountings:
                mountings.append(row["mounting"])
            if row["model"] not in models:
                models.append(row["model"])
            cases.setdefault(key, {})[(int(row["x"]), int(row["y"]))] = float(row["error"])
    if not cases:
        sys.exit(f"no rows with noise {noise} in {source}")
    xs = sorted({x for grid in cases.values() for x, _ in grid})
    ys = sorted({y for grid in cases.values() for _, y in grid})
    fig, axes = plt.subplots(len(mountings), len(models), figsize=(3.2 * len(models),
                                                                  2.2 * len(mountings)),
                             squeeze=False, constrained_layout=True)
    image = None
    for r, mounting in enumerate(mountings):
        for c, model in enumerate(models):
            grid = cases.get((mounting, model), {})
            values = [[grid.get((x, y), float("nan")) for x in xs] for y in ys]
            ax = axes[r][c]
            image = ax.imshow(values, origin="upper", cmap=plt.get_cmap("viridis", 10), vmin=0.0, vmax=VMAX,
                              extent=(xs[0], xs[-1], ys[-1], ys[0]), aspect="equal")
            ax.set_xticks([])
            ax.set_yticks([])
            mean = sum(v for v in grid.values()) / max(len(grid), 1)
            ax.set_title(f"{model.split(' (')[0]}\n{mounting}: mean {mean:.1f} px", fontsize=8)
    fig.colorbar(image, ax=axes, shrink=0.6, label="error, screen pixels")
    fig.suptitle(f"Error across a 1920 x 1080 screen, sensor noise {noise * 100:.0f} %")
    fig.savefig(target, dpi=72)


if __name__ == "__main__":
    main()
