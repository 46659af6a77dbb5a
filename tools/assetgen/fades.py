"""Screen transitions: the blood-curtain wipe and the plain fade to black."""
import numpy as np

from common import value_noise

BGFADE_SCALE = 2          # stored at half size; drawn 800x480
BGFADE_W, BGFADE_H = 400, 240
BGFADE_FRAMES = 29
BGFADE_FULL = (14, 15)    # both frames cover the whole screen

FADEOUT_SCALE = 16        # flat colour: 50x30 stored is plenty
FADEOUT_W, FADEOUT_H = 50, 30
FADEOUT_FRAMES = 16


def _smooth(x):
    x = np.clip(x, 0.0, 1.0)
    return x * x * (3 - 2 * x)


def _drip_profile(w, rng, depth):
    """Per-column drip length in [0, depth]: a few long runs over a wavy hem."""
    hem = value_noise(1, w, 18, rng, octaves=3)[0] * 0.25
    prof = hem.copy()
    xs = np.arange(w)
    for _ in range(26):
        cx = rng.random() * w
        half = 2.0 + rng.random() * 5.0
        ln = 0.35 + rng.random() * 0.65
        shape = np.clip(1.0 - ((xs - cx) / half) ** 2, 0, 1) ** 0.5 * ln
        prof = np.maximum(prof, shape)
    return prof * depth


def bgfade_frames():
    w, h = BGFADE_W, BGFADE_H
    rng = np.random.default_rng(2929)
    depth = h * 0.45
    soft = 1.5
    drip_down = _drip_profile(w, rng, depth)
    drip_up = _drip_profile(w, rng, depth * 0.8)
    yy = np.arange(h, dtype=np.float64)[:, None]
    # Colour of the curtain: black at the top, deep blood lower down.
    t = yy / h
    base_r = 0.03 + 0.30 * t
    base_g = 0.0 + 0.01 * t
    base_b = 0.01 + 0.03 * t
    frames = []
    for k in range(BGFADE_FRAMES):
        if k <= BGFADE_FULL[0]:
            # Coming down: the hem (plus drips) descends from above the top to below the bottom.
            p = k / float(BGFADE_FULL[0])
            hem = -depth - soft + p * (h + depth + 2 * soft)
            edge = hem + drip_down[None, :]
            a = _smooth((edge - yy) / soft + 0.5)
            dist = edge - yy
        elif k <= BGFADE_FULL[1]:
            a = np.ones((h, w))
            dist = np.full((h, w), 1e9)
        else:
            # Draining away: the top edge, with drips trailing up, runs off the bottom.
            q = (k - BGFADE_FULL[1]) / float(BGFADE_FRAMES - 1 - BGFADE_FULL[1])
            top = -soft + q * (h + depth + 2 * soft)
            edge = top - drip_up[None, :]
            a = _smooth((yy - edge) / soft + 0.5)
            dist = yy - edge
        # Wet, brighter blood just inside the moving edge.
        wet = np.clip(1.0 - dist / 10.0, 0, 1) * (dist > 0)
        r = base_r + 0.45 * wet
        g = base_g + 0.02 * wet
        b = base_b + 0.04 * wet
        out = np.zeros((h, w, 4))
        out[..., 0] = r * a
        out[..., 1] = g * a
        out[..., 2] = b * a
        out[..., 3] = a
        if k in BGFADE_FULL:
            out[..., 3] = 1.0
        frames.append(out)
    return frames


def fadeout_frames():
    frames = []
    for k in range(FADEOUT_FRAMES):
        a = k / float(FADEOUT_FRAMES - 1)
        f = np.zeros((FADEOUT_H, FADEOUT_W, 4))
        f[..., 3] = a
        frames.append(f)
    return frames
