"""Title art, question panel, level badges, level meter, counters, right/wrong flashes, blood drop."""
import math

import cairo
import numpy as np

from common import (BLOOD, BLOOD_BRIGHT, BLOOD_DARK, BONE, BONE_DARK, BONE_SHADE, INK, PLATE_BOT,
                    PLATE_TOP, VFont, array_from_value, blur_array, check_path, context, from_array,
                    glow, linear, mix, over, paint_surface, radial, rounded_rect, stroke_text, surface,
                    to_array, value_noise)


def drip_path(ctx, x, y, w, length):
    """A drip hanging from (x, y): a narrowing run ending in a round bead."""
    r = w * 0.62
    ctx.move_to(x - w / 2, y - 1)
    ctx.curve_to(x - w / 2, y + length * 0.35, x - w * 0.28, y + length * 0.6, x - r * 0.8, y + length - r * 0.4)
    ctx.arc_negative(x, y + length, r, math.pi * 1.22, math.pi * -0.22)
    ctx.curve_to(x + w * 0.28, y + length * 0.6, x + w / 2, y + length * 0.35, x + w / 2, y - 1)
    ctx.close_path()


# ---------------------------------------------------------------- title

def title_frame(w=640, h=140):
    font = VFont.get("gamaliel")
    text = "HORROR TRIVIA"
    size = font.fit_size(text, w - 40, 110, 0.02)
    tracking = 0.02 * size
    tw = font.width(text, size, tracking)
    cap = font.cap / font.upm * size
    x0 = (w - tw) / 2
    base = 18 + cap

    # Find letter bottoms on the baseline so drips hang from ink, not from air.
    probe = surface(w, h)
    pc = context(probe)
    font.text_path(pc, text, x0, base, size, tracking)
    pc.fill()
    row = to_array(probe)[int(base) - 2, :, 3]
    rng = np.random.default_rng(1313)
    runs, start = [], None
    for x in range(w):
        if row[x] > 0.9 and start is None:
            start = x
        elif row[x] <= 0.9 and start is not None:
            runs.append((start, x))
            start = None
    drips = []
    for a, b in runs:
        if b - a >= 7 and rng.random() < 0.75:
            dw = min(10.0, (b - a) * 0.6)
            cx = a + (b - a) * (0.3 + 0.4 * rng.random())
            drips.append((cx, dw, 10 + rng.random() * (h - base - 24)))

    def shape(c):
        font.text_path(c, text, x0, base, size, tracking)
        for cx, dw, ln in drips:
            drip_path(c, cx, base - 3, dw, ln)

    def fill_shape(c):
        # Letters and drips filled one after the other: one path would let their opposite
        # windings cancel where a drip overlaps its letter, leaving the outline showing there.
        font.text_path(c, text, x0, base, size, tracking)
        c.fill()
        for cx, dw, ln in drips:
            drip_path(c, cx, base - 3, dw, ln)
            c.fill()

    s = surface(w, h)
    ctx = context(s)
    paint_surface(ctx, glow(fill_shape, w, h, 7, (0, 0, 0), alpha=1.0, spread=2.2), 2, 4)
    paint_surface(ctx, glow(fill_shape, w, h, 10, BLOOD_BRIGHT, alpha=0.55, spread=1.4))
    ctx.new_path()
    shape(ctx)
    path = ctx.copy_path()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(9)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source(linear(0, base - cap, 0, base, [(0, BONE), (1, BONE_SHADE)]))
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.set_source(linear(0, base - cap, 0, h, [(0, BLOOD_BRIGHT), (0.55, BLOOD), (1, BLOOD_DARK)]))
    fill_shape(ctx)
    # Grime inside the letters: darker mottling and a wet highlight band.
    fill_mask = surface(w, h)
    fc = context(fill_mask)
    fill_shape(fc)
    m = to_array(fill_mask)[..., 3]
    n = value_noise(h, w, 18, np.random.default_rng(7), octaves=4)
    grime = np.clip((n - 0.45) * 1.6, 0, 0.55) * m
    arr = to_array(s)
    arr = over(arr, array_from_value(h, w, (0.08, 0.0, 0.01), grime))
    yy = np.arange(h)[:, None] * np.ones((1, w))
    band = np.exp(-((yy - (base - cap * 0.78)) / (cap * 0.08)) ** 2) * 0.28 * m
    arr = over(arr, array_from_value(h, w, (1.0, 0.75, 0.7), band))
    return arr


# ---------------------------------------------------------------- question panel

def white_box_frame(w=630, h=290):
    """Translucent dark panel with a thin bone edge; the question text sits on it."""
    s = surface(w, h)
    ctx = context(s)
    r = 16
    rounded_rect(ctx, 2, 2, w - 4, h - 4, r)
    ctx.set_source(linear(0, 0, 0, h, [(0, (0.05, 0.02, 0.025, 0.80)), (1, (0.02, 0.005, 0.01, 0.86))]))
    ctx.fill()
    # Red bleeding in from the edges, kept faint so text stays on near-black.
    ctx.save()
    rounded_rect(ctx, 2, 2, w - 4, h - 4, r)
    ctx.clip()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2, h / 2)
    ctx.set_source(radial(0, 0, 0.75, 1.45, [(0, (0.4, 0.0, 0.02, 0.0)), (1, (0.45, 0.0, 0.03, 0.55))]))
    ctx.paint()
    ctx.restore()
    rounded_rect(ctx, 2.5, 2.5, w - 5, h - 5, r)
    ctx.set_source_rgba(*BONE, 0.9)
    ctx.set_line_width(2.0)
    ctx.stroke()
    rounded_rect(ctx, 5.5, 5.5, w - 11, h - 11, r - 3)
    ctx.set_source_rgba(*BLOOD, 0.55)
    ctx.set_line_width(1.0)
    ctx.stroke()
    return to_array(s)


# ---------------------------------------------------------------- level badge

def _tombstone(ctx, x, y, w, h):
    ctx.move_to(x, y + h)
    ctx.line_to(x, y + w / 2)
    ctx.arc(x + w / 2, y + w / 2, w / 2, math.pi, 2 * math.pi)
    ctx.line_to(x + w, y + h)
    ctx.close_path()


def level_frames(w=96, h=96):
    num_font = VFont.get("gamaliel")
    lab_font = VFont.get("lato_black")
    rng = np.random.default_rng(4242)
    stone_noise = value_noise(h, w, 10, rng, octaves=4)
    frames = []
    for lvl in range(1, 11):
        s = surface(w, h)
        ctx = context(s)
        sx, sy, sw, sh = 14, 5, 68, 82
        paint_surface(ctx, glow(lambda c: (_tombstone(c, sx, sy, sw, sh), c.fill()), w, h, 3, (0, 0, 0), 0.8), 2, 2)
        _tombstone(ctx, sx, sy, sw, sh)
        ctx.set_source(linear(sx, 0, sx + sw, 0, [(0, (0.58, 0.55, 0.5)), (0.45, (0.72, 0.69, 0.63)), (1, (0.38, 0.36, 0.33))]))
        ctx.fill_preserve()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2)
        ctx.stroke()
        # Weathering inside the stone.
        arr = to_array(s)
        m = to_array(_mask(lambda c: _tombstone(c, sx + 1, sy + 1, sw - 2, sh - 2), w, h))[..., 3]
        arr = over(arr, array_from_value(h, w, (0.12, 0.11, 0.1), np.clip((stone_noise - 0.5) * 1.4, 0, 0.45) * m))
        s = from_array(arr)
        ctx = context(s)
        # Crack.
        ctx.move_to(sx + sw * 0.72, sy + 6)
        ctx.line_to(sx + sw * 0.64, sy + 16)
        ctx.line_to(sx + sw * 0.70, sy + 22)
        ctx.line_to(sx + sw * 0.60, sy + 31)
        ctx.set_source_rgba(0.1, 0.08, 0.07, 0.8)
        ctx.set_line_width(1.2)
        ctx.stroke()
        # Engraved lettering: dark cut with a light lower lip.
        label = "LEVEL"
        ctx.new_path()
        lab_font.centered_path(ctx, label, w / 2, sy + 25 + 0.8, 12, 1.0)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.fill()
        stroke_text(ctx, lab_font, label, w / 2, sy + 25, 12, (0.16, 0.12, 0.1), tracking=1.0)
        txt = str(lvl)
        size = 44 if lvl < 10 else 40
        cy = sy + 55
        ctx.new_path()
        num_font.centered_path(ctx, txt, w / 2 + 1, cy + 1.5, size)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.fill()
        # Deep blood, so the digit stands at 4.5:1 or more against the pale stone.
        stroke_text(ctx, num_font, txt, w / 2, cy, size,
                    linear(0, cy - 16, 0, cy + 16, [(0, (0.42, 0.02, 0.04)), (1, (0.24, 0.01, 0.02))]),
                    outline=(0.08, 0.01, 0.02), outline_w=1.6)
        # Grass tufts at the foot.
        ctx.set_source_rgb(0.05, 0.06, 0.04)
        for k in range(14):
            gx = sx - 6 + k * (sw + 12) / 13.0
            gh = 5 + (k * 7 % 5)
            ctx.move_to(gx - 2.5, sy + sh + 1)
            ctx.line_to(gx + (k % 3 - 1) * 1.5, sy + sh - gh)
            ctx.line_to(gx + 2.5, sy + sh + 1)
            ctx.close_path()
        ctx.fill()
        ctx.rectangle(sx - 8, sy + sh - 1, sw + 16, 3)
        ctx.fill()
        frames.append(to_array(s))
    return frames


def _mask(path_fn, w, h):
    s = surface(w, h)
    c = context(s)
    path_fn(c)
    c.fill()
    return s


# ---------------------------------------------------------------- level meter

def _vial(ctx, x, y, w, h):
    r = w / 2
    ctx.move_to(x, y)
    ctx.line_to(x, y + h - r)
    ctx.arc_negative(x + r, y + h - r, r, math.pi, 0)
    ctx.line_to(x + w, y)
    ctx.close_path()


def levelmeter_frames(w=48, h=240):
    frames = []
    vx, vy, vw, vh = 11, 14, 26, 220
    for k in range(10):
        s = surface(w, h)
        ctx = context(s)
        paint_surface(ctx, glow(lambda c: (_vial(c, vx, vy, vw, vh), c.fill()), w, h, 3, (0, 0, 0), 0.85), 1, 2)
        # Dark glass body.
        _vial(ctx, vx, vy, vw, vh)
        ctx.set_source(linear(vx, 0, vx + vw, 0, [(0, (0.10, 0.08, 0.09, 0.92)), (0.5, (0.04, 0.03, 0.04, 0.85)), (1, (0.10, 0.08, 0.09, 0.92))]))
        ctx.fill()
        # Blood: k tenths of the inner height.
        inner_top, inner_bot = vy + 4, vy + vh - 3
        level = inner_bot - (inner_bot - inner_top) * k / 10.0
        if k > 0:
            ctx.save()
            _vial(ctx, vx + 3, vy, vw - 6, vh - 3)
            ctx.clip()
            ctx.move_to(vx, level + 2)
            ctx.curve_to(vx + vw * 0.3, level - 1.5, vx + vw * 0.7, level - 1.5, vx + vw, level + 2)
            ctx.line_to(vx + vw, h)
            ctx.line_to(vx, h)
            ctx.close_path()
            ctx.set_source(linear(vx, 0, vx + vw, 0, [(0, BLOOD_DARK), (0.4, BLOOD_BRIGHT), (0.75, BLOOD), (1, BLOOD_DARK)]))
            ctx.fill()
            # Bubbles rising in the blood.
            ctx.set_source_rgba(1, 0.6, 0.6, 0.45)
            for b in range(k):
                bx = vx + 8 + (b * 7 % 11)
                by = level + 8 + (b * 37 % max(1, int(inner_bot - level - 12) or 1))
                if by < inner_bot - 4:
                    ctx.arc(bx, by, 1.2 + (b % 2) * 0.6, 0, 2 * math.pi)
                    ctx.fill()
            ctx.restore()
        # Tick marks for the nine tenths.
        ctx.set_line_width(1.5)
        for t in range(1, 10):
            ty = inner_bot - (inner_bot - inner_top) * t / 10.0
            ln = 7 if t == 5 else 4
            ctx.move_to(vx + vw - 1, ty)
            ctx.line_to(vx + vw - 1 - ln, ty)
            ctx.set_source_rgba(*BONE, 0.75)
            ctx.stroke()
        # Glass highlights and rim.
        ctx.rectangle(vx + 5, vy + 6, 3, vh - 30)
        ctx.set_source(linear(0, vy, 0, vy + vh, [(0, (1, 1, 1, 0.35)), (1, (1, 1, 1, 0.05))]))
        ctx.fill()
        _vial(ctx, vx, vy, vw, vh)
        ctx.set_source_rgb(*BONE_SHADE)
        ctx.set_line_width(2.0)
        ctx.stroke()
        # Collar where the heart sits.
        rounded_rect(ctx, vx - 5, vy - 6, vw + 10, 10, 3)
        ctx.set_source(linear(0, vy - 6, 0, vy + 4, [(0, BONE), (1, BONE_DARK)]))
        ctx.fill_preserve()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(1.2)
        ctx.stroke()
        frames.append(to_array(s))
    return frames


# ---------------------------------------------------------------- beating heart on the meter

def _heart(ctx, cx, cy, s):
    ctx.move_to(cx, cy + 0.36 * s)
    ctx.curve_to(cx - 0.12 * s, cy + 0.22 * s, cx - 0.5 * s, cy + 0.02 * s, cx - 0.5 * s, cy - 0.2 * s)
    ctx.curve_to(cx - 0.5 * s, cy - 0.42 * s, cx - 0.22 * s, cy - 0.52 * s, cx, cy - 0.3 * s)
    ctx.curve_to(cx + 0.22 * s, cy - 0.52 * s, cx + 0.5 * s, cy - 0.42 * s, cx + 0.5 * s, cy - 0.2 * s)
    ctx.curve_to(cx + 0.5 * s, cy + 0.02 * s, cx + 0.12 * s, cy + 0.22 * s, cx, cy + 0.36 * s)
    ctx.close_path()


def heart_frames(w=64, h=64, n=16):
    """A stitched heart going lub-dub over one loop."""
    frames = []
    for f in range(n):
        t = f / n
        beat = math.exp(-((t - 0.12) / 0.06) ** 2) + 0.6 * math.exp(-((t - 0.34) / 0.06) ** 2)
        sz = 50 * (1.0 + 0.13 * beat)
        cx, cy = w / 2, h / 2 + 2
        s = surface(w, h)
        ctx = context(s)
        paint_surface(ctx, glow(lambda c: (_heart(c, cx, cy, sz), c.fill()), w, h, 4,
                                BLOOD_BRIGHT, alpha=0.35 + 0.55 * beat, spread=1.6))
        _heart(ctx, cx, cy, sz)
        ctx.set_source(radial(cx, cy, 1, sz * 0.55, [(0, mix(BLOOD_BRIGHT, (1, 0.3, 0.3), 0.3 * beat)), (0.7, BLOOD), (1, BLOOD_DARK)],
                              cx - sz * 0.15, cy - sz * 0.2))
        ctx.fill_preserve()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2)
        ctx.stroke()
        # Highlight.
        ctx.save()
        ctx.translate(cx - sz * 0.24, cy - sz * 0.22)
        ctx.rotate(-0.6)
        ctx.scale(sz * 0.1, sz * 0.05)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(1, 0.85, 0.8, 0.55)
        ctx.fill()
        # Stitched seam down the middle.
        ctx.move_to(cx + 0.02 * sz, cy - 0.28 * sz)
        ctx.curve_to(cx - 0.08 * sz, cy - 0.1 * sz, cx + 0.08 * sz, cy + 0.1 * sz, cx, cy + 0.3 * sz)
        ctx.set_source_rgba(0.15, 0.0, 0.02, 0.9)
        ctx.set_line_width(1.4)
        ctx.stroke()
        ctx.set_source_rgb(*BONE)
        ctx.set_line_width(1.4)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for k in range(5):
            yy = cy - 0.22 * sz + k * 0.11 * sz
            xx = cx + 0.05 * sz * math.sin(k * 1.3)
            ctx.move_to(xx - 0.07 * sz, yy - 0.02 * sz)
            ctx.line_to(xx + 0.07 * sz, yy + 0.02 * sz)
            ctx.stroke()
        frames.append(to_array(s))
    return frames


# ---------------------------------------------------------------- right-answer counter

def counter_frames(w=96, h=64):
    font = VFont.get("lato_black")
    base = surface(w, h)
    ctx = context(base)
    paint_surface(ctx, glow(lambda c: (rounded_rect(c, 3, 4, w - 6, h - 7, 10), c.fill()), w, h, 2, (0, 0, 0), 0.8), 1, 2)
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 10)
    ctx.set_source(linear(0, 3, 0, h - 3, [(0, BONE), (1, BONE_DARK)]))
    ctx.fill()
    rounded_rect(ctx, 5.5, 5.5, w - 11, h - 11, 8)
    ctx.set_source(linear(0, 5, 0, h - 5, [(0, PLATE_TOP), (1, PLATE_BOT)]))
    ctx.fill()
    plate = to_array(base)
    frames = []
    for n in range(100):
        s = from_array(plate)
        ctx = context(s)
        txt = str(n)
        size = 44
        cx, cy = w / 2, h / 2
        ctx.new_path()
        font.centered_path(ctx, txt, cx + 1.5, cy + 2, size, 1.0)
        ctx.set_source_rgba(0, 0, 0, 0.85)
        ctx.fill()
        stroke_text(ctx, font, txt, cx, cy, size,
                    linear(0, cy - 16, 0, cy + 16, [(0, (1.0, 0.97, 0.92)), (1, BONE_SHADE)]),
                    outline=BLOOD_DARK, outline_w=1.6, tracking=1.0)
        frames.append(to_array(s))
    return frames


# ---------------------------------------------------------------- right / wrong flashes

# One flash over its whole 24-step life (the game plays a frame a step): pop in, pulse, fade.
POP_SCALE = [0.35, 0.8, 1.14, 1.0, 0.95, 1.05, 1.0, 1.04, 1.0, 0.97, 1.03, 1.0,
             0.97, 1.03, 1.0, 0.98, 1.02, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0]
POP_ALPHA = [0.55] + [1.0] * 17 + [0.9, 0.75, 0.6, 0.45, 0.3, 0.15]
POP_GLOW = [0.3, 0.8, 1.0, 0.7, 0.55, 0.9, 0.6, 0.85, 0.6, 0.8, 0.55, 0.8,
            0.55, 0.75, 0.5, 0.7, 0.5, 0.6, 0.45, 0.4, 0.3, 0.2, 0.15, 0.1]


def _skull(ctx, cx, cy, s):
    """Skull outline (cranium + jaw) as one filled path, features cut later."""
    ctx.move_to(cx - 0.30 * s, cy + 0.18 * s)
    ctx.curve_to(cx - 0.46 * s, cy + 0.02 * s, cx - 0.46 * s, cy - 0.42 * s, cx, cy - 0.44 * s)
    ctx.curve_to(cx + 0.46 * s, cy - 0.42 * s, cx + 0.46 * s, cy + 0.02 * s, cx + 0.30 * s, cy + 0.18 * s)
    ctx.line_to(cx + 0.22 * s, cy + 0.40 * s)
    ctx.curve_to(cx + 0.1 * s, cy + 0.47 * s, cx - 0.1 * s, cy + 0.47 * s, cx - 0.22 * s, cy + 0.40 * s)
    ctx.close_path()


def _skull_features(ctx, cx, cy, s):
    for sx in (-1, 1):
        ctx.save()
        ctx.translate(cx + sx * 0.16 * s, cy - 0.06 * s)
        ctx.rotate(sx * 0.25)
        ctx.scale(0.11 * s, 0.095 * s)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.close_path()
    ctx.move_to(cx, cy + 0.07 * s)
    ctx.line_to(cx - 0.055 * s, cy + 0.17 * s)
    ctx.line_to(cx + 0.055 * s, cy + 0.17 * s)
    ctx.close_path()


def flash_frames(kind, w=128, h=128):
    """kind 'right': bone check in a blood ring. kind 'wrong': cracked skull over crossed bones."""
    frames = []
    for f in range(len(POP_SCALE)):
        sc, al, gl = POP_SCALE[f], POP_ALPHA[f], POP_GLOW[f]
        s = surface(w, h)
        ctx = context(s)
        cx, cy = w / 2, h / 2
        if kind == "right":
            r = 46 * sc

            def shape(c):
                c.arc(cx, cy, r + 4, 0, 2 * math.pi)
                c.fill()

            paint_surface(ctx, glow(shape, w, h, 7, BLOOD_BRIGHT, alpha=gl, spread=1.5))
            ctx.arc(cx, cy, r, 0, 2 * math.pi)
            ctx.set_source(radial(cx, cy, r * 0.1, r, [(0, (0.35, 0.02, 0.05)), (0.8, BLOOD_DARK), (1, (0.1, 0, 0.01))]))
            ctx.fill()
            ctx.arc(cx, cy, r - 3 * sc, 0, 2 * math.pi)
            ctx.set_source_rgb(*BONE)
            ctx.set_line_width(5 * sc)
            ctx.stroke()
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            for lw, col in ((17 * sc, INK), (11 * sc, (1.0, 0.97, 0.92))):
                ctx.new_path()
                check_path(ctx, cx, cy + 3 * sc, 62 * sc)
                ctx.set_line_width(lw)
                ctx.set_source_rgb(*col)
                ctx.stroke()
        else:
            sz = 82 * sc

            def bones(c, lw):
                c.set_line_cap(cairo.LINE_CAP_ROUND)
                c.set_line_width(lw)
                d = 0.42 * sz
                c.move_to(cx - d, cy - d * 0.2 + 0.2 * sz)
                c.line_to(cx + d, cy + d * 0.9 + 0.05 * sz)
                c.move_to(cx + d, cy - d * 0.2 + 0.2 * sz)
                c.line_to(cx - d, cy + d * 0.9 + 0.05 * sz)

            def shape(c):
                _skull(c, cx, cy - 0.06 * sz, sz)
                c.fill()
                bones(c, 0.13 * sz)
                c.stroke()

            paint_surface(ctx, glow(shape, w, h, 7, BLOOD_BRIGHT, alpha=gl, spread=1.5))
            for lw, col in ((0.17 * sz, INK), (0.11 * sz, BONE_SHADE)):
                ctx.new_path()
                bones(ctx, lw)
                ctx.set_source_rgb(*col)
                ctx.stroke()
            # Knuckle ends of the bones.
            d = 0.42 * sz
            for bx, by in ((cx - d, cy - d * 0.2 + 0.2 * sz), (cx + d, cy - d * 0.2 + 0.2 * sz),
                           (cx + d, cy + d * 0.9 + 0.05 * sz), (cx - d, cy + d * 0.9 + 0.05 * sz)):
                for ox, oy in ((-0.04, 0.04), (0.04, -0.04)):
                    ctx.arc(bx + ox * sz, by + oy * sz, 0.065 * sz, 0, 2 * math.pi)
                    ctx.set_source_rgb(*BONE_SHADE)
                    ctx.fill_preserve()
                    ctx.set_source_rgb(*INK)
                    ctx.set_line_width(1.2)
                    ctx.stroke()
            scy = cy - 0.06 * sz
            _skull(ctx, cx, scy, sz)
            ctx.set_source_rgb(*INK)
            ctx.set_line_width(0.05 * sz)
            ctx.stroke_preserve()
            ctx.set_source(radial(cx, scy - 0.1 * sz, 0.05 * sz, 0.55 * sz,
                                  [(0, (1.0, 0.97, 0.9)), (0.6, BONE), (1, BONE_SHADE)]))
            ctx.fill()
            ctx.new_path()
            _skull_features(ctx, cx, scy, sz)
            ctx.set_source_rgb(0.06, 0.0, 0.01)
            ctx.fill()
            # Red glints deep in the sockets.
            for sx in (-1, 1):
                ctx.arc(cx + sx * 0.15 * sz, scy - 0.05 * sz, 0.03 * sz, 0, 2 * math.pi)
                ctx.set_source_rgb(*BLOOD_BRIGHT)
                ctx.fill()
            # Teeth.
            ctx.set_source_rgb(*INK)
            ctx.set_line_width(0.02 * sz)
            ty0, ty1 = scy + 0.30 * sz, scy + 0.42 * sz
            ctx.move_to(cx - 0.17 * sz, ty0)
            ctx.line_to(cx + 0.17 * sz, ty0)
            ctx.stroke()
            for k in range(-2, 3):
                ctx.move_to(cx + k * 0.075 * sz, ty0 - 0.04 * sz)
                ctx.line_to(cx + k * 0.075 * sz, ty1)
                ctx.stroke()
            # Crack down the cranium.
            ctx.move_to(cx + 0.05 * sz, scy - 0.44 * sz)
            ctx.line_to(cx + 0.0 * sz, scy - 0.34 * sz)
            ctx.line_to(cx + 0.07 * sz, scy - 0.27 * sz)
            ctx.line_to(cx + 0.02 * sz, scy - 0.18 * sz)
            ctx.set_line_width(0.02 * sz)
            ctx.stroke()
        arr = to_array(s) * al
        frames.append(arr)
    return frames


# ---------------------------------------------------------------- blood drop

def drop_frames(w=24, h=40):
    """A falling drop, stretching and recovering as it falls."""
    frames = []
    for f, (sx, sy) in enumerate(((1.0, 1.0), (0.92, 1.1), (0.86, 1.18), (0.94, 1.06))):
        s = surface(w, h)
        ctx = context(s)
        cx, by = w / 2, h - 3
        r = 8.5 * sx
        top = by - 2 * r - 16 * sy

        def shape(c):
            c.move_to(cx, top)
            c.curve_to(cx + r * 0.25, top + 9 * sy, cx + r, by - r * 1.6, cx + r, by - r)
            c.arc(cx, by - r, r, 0, math.pi)
            c.curve_to(cx - r, by - r * 1.6, cx - r * 0.25, top + 9 * sy, cx, top)
            c.close_path()

        shape(ctx)
        ctx.set_source(radial(cx - r * 0.3, by - r * 1.2, 0.5, r * 1.6, [(0, BLOOD_BRIGHT), (0.6, BLOOD), (1, BLOOD_DARK)]))
        ctx.fill_preserve()
        ctx.set_source_rgba(0.12, 0, 0.02, 0.9)
        ctx.set_line_width(1.0)
        ctx.stroke()
        ctx.save()
        ctx.translate(cx - r * 0.42, by - r * 1.15)
        ctx.rotate(0.35)
        ctx.scale(1.6, 3.2 * sy)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(1, 0.85, 0.85, 0.7)
        ctx.fill()
        frames.append(to_array(s))
    return frames


def mark_frames(w=48, h=48):
    """The daily round's result marks, told apart by shape as well as colour: frame 0 a right
    answer (a bone check on a round green-black seal), frame 1 a wrong one (a bone skull on a
    square blood plate)."""
    frames = []
    cx, cy = w / 2, h / 2
    for kind in ("right", "wrong"):
        s = surface(w, h)
        ctx = context(s)
        if kind == "right":
            ctx.arc(cx + 1, cy + 2, 21, 0, 2 * math.pi)
            ctx.set_source_rgba(0, 0, 0, 0.6)
            ctx.fill()
            ctx.arc(cx, cy, 21, 0, 2 * math.pi)
            ctx.set_source(radial(cx, cy, 0, 21, [(0, (0.16, 0.55, 0.22)), (1, (0.03, 0.18, 0.06))],
                                  cx - 6, cy - 7))
            ctx.fill_preserve()
            ctx.set_source_rgb(*BONE)
            ctx.set_line_width(2.5)
            ctx.stroke()
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            for lw, col in ((8, INK), (5, BONE)):
                ctx.new_path()
                check_path(ctx, cx, cy + 1, 26)
                ctx.set_line_width(lw)
                ctx.set_source_rgb(*col)
                ctx.stroke()
        else:
            rounded_rect(ctx, 4 + 1, 4 + 2, w - 8, h - 8, 4)
            ctx.set_source_rgba(0, 0, 0, 0.6)
            ctx.fill()
            rounded_rect(ctx, 4, 4, w - 8, h - 8, 4)
            ctx.set_source(linear(0, 4, 0, h - 4, [(0, BLOOD_BRIGHT), (1, BLOOD_DARK)]))
            ctx.fill_preserve()
            ctx.set_source_rgb(*BONE_DARK)
            ctx.set_line_width(2.5)
            ctx.stroke()
            ctx.new_path()
            _skull(ctx, cx, cy + 1, 34)
            ctx.set_source_rgb(*BONE)
            ctx.fill_preserve()
            ctx.set_source_rgb(*INK)
            ctx.set_line_width(1.4)
            ctx.stroke()
            ctx.new_path()
            _skull_features(ctx, cx, cy + 1, 34)
            ctx.set_source_rgb(*INK)
            ctx.fill()
        frames.append(to_array(s))
    return frames
