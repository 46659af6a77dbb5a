#!/usr/bin/python3
"""Counts the flashes the game draws, from a screenshot taken at every step.

    tools/flash_count.py build/debug/horror-trivia

Plays the moments that flash (the winner's fireworks, a right and a wrong answer with the
reveal and the thumb, the level fade) headless with motion on and off, one screenshot a
step (30 a second). A flash is a pair of opposite changes in relative luminance of 0.1 or
more where the darker state is below 0.8 (the general flash threshold of WCAG 2.x), counted
in each tile of an 8 x 6 grid (100 x 80 px: smaller than the area the threshold speaks of on a
phone held at arm's length, so stricter). Prints the most flashes in any one second per moment and setting, and
exits 1 when any is more than three. Its last output is kept in bench/README.md.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

STEPS_PER_SECOND = 30
TILES_X, TILES_Y = 8, 6
CHANGE = 0.1   # relative luminance
DARKER_BELOW = 0.8
MAX_PER_SECOND = 3

# The script that leads to each moment, then the number of steps watched.
MOMENTS = {
    "winner fireworks": ("goto winner\nstep 5\n", 150),
    "right answer": ("goto GAME\nstep 60\nkey {right}\n", 75),
    "wrong answer": ("goto GAME\nstep 60\nkey {wrong}\n", 75),
    "level fade": ("step 20\nrelease btn_start\n", 60),
}


def linear(c):
    c = c / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def tile_luminance(png):
    rgb = np.asarray(Image.open(png).convert("RGB"), dtype=np.float64)
    lum = 0.2126 * linear(rgb[..., 0]) + 0.7152 * linear(rgb[..., 1]) + 0.0722 * linear(rgb[..., 2])
    h, w = lum.shape
    th, tw = h // TILES_Y, w // TILES_X
    return lum[: th * TILES_Y, : tw * TILES_X].reshape(TILES_Y, th, TILES_X, tw).mean(axis=(1, 3))


def flash_frames(series):
    """The frames at which each flash (a pair of opposite changes) completes."""
    changes = []
    low = high = series[0]
    direction = 0  # +1 after a rise that counted, -1 after a fall
    for i, v in enumerate(series[1:], start=1):
        low, high = min(low, v), max(high, v)
        if v - low >= CHANGE and low < DARKER_BELOW and direction != 1:
            changes.append(i)
            direction, low, high = 1, v, v
        elif high - v >= CHANGE and v < DARKER_BELOW and direction != -1:
            changes.append(i)
            direction, low, high = -1, v, v
    return changes[1::2]


def most_in_a_second(frames):
    return max((sum(1 for f in frames if s <= f < s + STEPS_PER_SECOND) for s in frames), default=0)


def run_moment(game, lead, steps, motion, work):
    storage = tempfile.mkdtemp(dir=work)
    with open(os.path.join(storage, "settings.ini"), "w") as f:
        f.write(f"[settings]\nmotion={motion}\n")
    shots = [os.path.join(storage, f"f{i:03}.png") for i in range(steps)]
    script = lead + "".join(f"step\nscreenshot {s}\n" for s in shots) + "quit\n"
    subprocess.run([game, "--headless", "--seed", "5", "--storage", storage, "--script", "-"],
                   input=script.encode(), check=True, stdout=subprocess.DEVNULL)
    tiles = np.stack([tile_luminance(s) for s in shots])  # steps x rows x columns
    return max(most_in_a_second(flash_frames(tiles[:, r, c]))
               for r in range(TILES_Y) for c in range(TILES_X))


def answer_keys(game, work):
    """The keys of the right and a wrong answer to the seeded run's first question."""
    import json
    storage = tempfile.mkdtemp(dir=work)
    out = subprocess.run([game, "--headless", "--seed", "5", "--storage", storage, "--script", "-"],
                         input=b"goto GAME\nstep 60\nstate\nquit\n", check=True,
                         capture_output=True).stdout
    code = json.loads(out.splitlines()[-1])["game"]["currentanswer"]
    keys = " ABCDTF"
    wrong = 11 - code if code >= 5 else code % 4 + 1
    return keys[code], keys[wrong]


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/debug/horror-trivia"
    worst = 0
    with tempfile.TemporaryDirectory() as work:
        right, wrong = answer_keys(game, work)
        print(f"{'moment':<18} {'motion on':>10} {'motion off':>11}   (most flashes in any second)")
        for name, (lead, steps) in MOMENTS.items():
            lead = lead.format(right=right, wrong=wrong)
            counts = [run_moment(game, lead, steps, m, work) for m in (1, 0)]
            worst = max(worst, *counts)
            print(f"{name:<18} {counts[0]:>10} {counts[1]:>11}")
    return 1 if worst > MAX_PER_SECOND else 0


if __name__ == "__main__":
    sys.exit(main())
