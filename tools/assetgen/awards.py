"""The nine award pictures: frame 0 a dim silhouette (not earned), frame 1 full colour with a glow."""
import math

import cairo
import numpy as np

from common import (BLOOD, BLOOD_BRIGHT, BLOOD_DARK, BONE, INK, array_from_value, blur_array, context,
                    linear, over, radial, surface, to_array)

W = H = 80
STEEL_STOPS = [(0, (0.93, 0.94, 0.96)), (0.45, (0.62, 0.64, 0.68)), (0.55, (0.45, 0.47, 0.5)), (1, (0.78, 0.8, 0.83))]
WOOD_STOPS = [(0, (0.42, 0.25, 0.14)), (0.5, (0.28, 0.15, 0.08)), (1, (0.16, 0.08, 0.04))]
BRASS_STOPS = [(0, (0.98, 0.86, 0.5)), (0.45, (0.78, 0.58, 0.2)), (1, (0.42, 0.28, 0.08))]
GOLD_STOPS = [(0, (1.0, 0.92, 0.55)), (0.4, (0.9, 0.68, 0.18)), (0.75, (0.62, 0.42, 0.08)), (1, (0.35, 0.22, 0.04))]


def _outline(ctx, lw=1.3):
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(lw)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def _fill_stroke(ctx, pattern, lw=1.3):
    ctx.set_source(pattern)
    ctx.fill_preserve()
    _outline(ctx, lw)


def _blood_smear(ctx, pts):
    ctx.set_source_rgba(*BLOOD, 0.92)
    for x, y, r in pts:
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()


def draw_knife(ctx):
    ctx.translate(40, 40)
    ctx.rotate(-math.pi / 4)
    # Blade along +x.
    ctx.move_to(-6, -5)
    ctx.line_to(24, -5)
    ctx.curve_to(31, -5, 35, -2, 37, 0)
    ctx.curve_to(30, 5, 18, 7, -6, 6)
    ctx.close_path()
    _fill_stroke(ctx, linear(0, -5, 0, 7, STEEL_STOPS))
    ctx.move_to(-4, -2.2)
    ctx.line_to(26, -2.2)
    ctx.set_source_rgba(1, 1, 1, 0.5)
    ctx.set_line_width(1.0)
    ctx.stroke()
    _blood_smear(ctx, [(30, 1.5, 2.6), (25, 3, 2.2), (20, 3.8, 1.6), (33, 0.5, 1.8), (14, 4.6, 1.1)])
    ctx.move_to(22, 4)
    ctx.curve_to(22, 8, 21, 11, 21.5, 13)
    ctx.set_source_rgba(*BLOOD, 0.92)
    ctx.set_line_width(1.8)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    # Guard and handle.
    ctx.rectangle(-9, -8, 4, 17)
    _fill_stroke(ctx, linear(0, -8, 0, 9, STEEL_STOPS))
    ctx.move_to(-9, -4.5)
    ctx.line_to(-33, -4)
    ctx.curve_to(-37, -4, -37, 5, -33, 5)
    ctx.line_to(-9, 5.5)
    ctx.close_path()
    _fill_stroke(ctx, linear(0, -4.5, 0, 5.5, WOOD_STOPS))
    for rx in (-15, -27):
        ctx.arc(rx, 0.5, 1.6, 0, 2 * math.pi)
        ctx.set_source_rgb(0.85, 0.85, 0.88)
        ctx.fill()


def draw_hatchet(ctx):
    ctx.translate(40, 40)
    ctx.rotate(math.pi / 4)
    ctx.translate(4, 0)
    ctx.move_to(-3.5, -30)
    ctx.line_to(3.5, -30)
    ctx.line_to(4.5, 27)
    ctx.curve_to(4.5, 30, -4.5, 30, -4.5, 27)
    ctx.close_path()
    _fill_stroke(ctx, linear(-4, 0, 4, 0, WOOD_STOPS))
    # Head with a curved bit.
    ctx.move_to(-6, -31)
    ctx.line_to(5, -31)
    ctx.line_to(6, -24)
    ctx.line_to(-6, -21)
    ctx.close_path()
    _fill_stroke(ctx, linear(0, -31, 0, -21, STEEL_STOPS))
    ctx.move_to(-5, -31)
    ctx.curve_to(-14, -33, -22, -38, -27, -37)
    ctx.curve_to(-31, -28, -31, -16, -27, -8)
    ctx.curve_to(-21, -11, -14, -18, -5, -20)
    ctx.close_path()
    _fill_stroke(ctx, linear(-28, 0, -5, 0, STEEL_STOPS[::-1]))
    _blood_smear(ctx, [(-27, -22, 2.8), (-26, -15, 2.2), (-27, -29, 1.8), (-23, -12, 1.5)])
    ctx.move_to(-26, -12)
    ctx.line_to(-26.5, -2)
    ctx.set_source_rgba(*BLOOD, 0.92)
    ctx.set_line_width(1.8)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def draw_bullets(ctx):
    for i, (x, y) in enumerate(((22, 70), (40, 73), (58, 70))):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate((i - 1) * 0.12)
        w, hc = 12, 30
        # Casing.
        ctx.rectangle(-w / 2, -hc, w, hc)
        _fill_stroke(ctx, linear(-w / 2, 0, w / 2, 0, BRASS_STOPS))
        ctx.rectangle(-w / 2 - 1, -4, w + 2, 4)
        _fill_stroke(ctx, linear(-w / 2, 0, w / 2, 0, BRASS_STOPS))
        # Lead tip.
        ctx.move_to(-w / 2 + 0.5, -hc)
        ctx.curve_to(-w / 2 + 0.5, -hc - 12, -1.5, -hc - 21, 0, -hc - 21)
        ctx.curve_to(1.5, -hc - 21, w / 2 - 0.5, -hc - 12, w / 2 - 0.5, -hc)
        ctx.close_path()
        _fill_stroke(ctx, linear(-w / 2, 0, w / 2, 0, [(0, (0.95, 0.6, 0.45)), (0.5, (0.72, 0.36, 0.22)), (1, (0.38, 0.16, 0.08))]))
        ctx.restore()
    _blood_smear(ctx, [(40, 26, 2.2), (41, 31, 1.6)])


def draw_gun(ctx):
    ctx.translate(40, 42)
    ctx.rotate(-0.12)
    # Barrel.
    ctx.rectangle(-8, -17, 42, 8)
    _fill_stroke(ctx, linear(0, -17, 0, -9, STEEL_STOPS))
    ctx.rectangle(28, -20, 4, 4)
    _fill_stroke(ctx, linear(0, -20, 0, -16, STEEL_STOPS))
    # Frame and cylinder.
    ctx.move_to(-20, -18)
    ctx.line_to(-6, -18)
    ctx.line_to(-2, -6)
    ctx.line_to(-18, -4)
    ctx.close_path()
    _fill_stroke(ctx, linear(0, -18, 0, -4, STEEL_STOPS))
    ctx.rectangle(-10, -20, 14, 16)
    _fill_stroke(ctx, linear(0, -20, 0, -4, STEEL_STOPS))
    for k in range(3):
        ctx.rectangle(-9 + k * 4.5, -18, 1.2, 12)
        ctx.set_source_rgba(0.2, 0.2, 0.22, 0.8)
        ctx.fill()
    # Hammer.
    ctx.move_to(-20, -18)
    ctx.line_to(-25, -24)
    ctx.line_to(-21, -25)
    ctx.line_to(-15, -18)
    ctx.close_path()
    _fill_stroke(ctx, linear(0, -25, 0, -18, STEEL_STOPS))
    # Trigger guard.
    ctx.arc(-8, -2, 6, 0, math.pi)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3.2)
    ctx.stroke()
    ctx.arc(-8, -2, 6, 0, math.pi)
    ctx.set_source_rgb(0.6, 0.62, 0.66)
    ctx.set_line_width(1.6)
    ctx.stroke()
    # Grip.
    ctx.move_to(-18, -6)
    ctx.line_to(-12, -5)
    ctx.curve_to(-14, 6, -14, 18, -10, 26)
    ctx.line_to(-26, 28)
    ctx.curve_to(-30, 16, -26, 2, -18, -6)
    ctx.close_path()
    _fill_stroke(ctx, linear(-28, 0, -10, 0, WOOD_STOPS))
    ctx.arc(-19, 12, 2, 0, 2 * math.pi)
    ctx.set_source_rgb(0.85, 0.85, 0.88)
    ctx.fill()
    _blood_smear(ctx, [(30, -13, 1.8), (22, -10.5, 1.3)])


def draw_syringe(ctx):
    ctx.translate(40, 40)
    ctx.rotate(-math.pi / 4)
    # Needle.
    ctx.move_to(18, -0.9)
    ctx.line_to(38, 0)
    ctx.line_to(18, 0.9)
    ctx.close_path()
    _fill_stroke(ctx, linear(0, -1, 0, 1, STEEL_STOPS), 0.8)
    ctx.rectangle(13, -3, 6, 6)
    _fill_stroke(ctx, linear(0, -3, 0, 3, STEEL_STOPS))
    # Barrel: glass with blood inside.
    ctx.rectangle(-18, -7, 31, 14)
    ctx.set_source_rgba(0.85, 0.88, 0.92, 0.35)
    ctx.fill_preserve()
    _outline(ctx)
    ctx.rectangle(-6, -5.5, 18.5, 11)
    ctx.set_source(linear(0, -5.5, 0, 5.5, [(0, BLOOD_BRIGHT), (0.5, BLOOD), (1, BLOOD_DARK)]))
    ctx.fill()
    ctx.rectangle(-17, -5, 28, 2)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()
    for k in range(4):
        ctx.move_to(-12 + k * 6, 7)
        ctx.line_to(-12 + k * 6, 3)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(1)
        ctx.stroke()
    # Plunger.
    ctx.rectangle(-8, -5.5, 2.5, 11)
    _fill_stroke(ctx, linear(0, -5, 0, 5, [(0, (0.3, 0.3, 0.32)), (1, (0.1, 0.1, 0.1))]), 0.8)
    ctx.rectangle(-32, -1.8, 25, 3.6)
    _fill_stroke(ctx, linear(0, -2, 0, 2, STEEL_STOPS))
    ctx.rectangle(-35, -8, 4, 16)
    _fill_stroke(ctx, linear(0, -8, 0, 8, STEEL_STOPS))
    ctx.rectangle(-20, -10, 3, 20)
    _fill_stroke(ctx, linear(0, -10, 0, 10, STEEL_STOPS))
    ctx.arc(37, 0, 1.5, 0, 2 * math.pi)
    ctx.set_source_rgb(*BLOOD_BRIGHT)
    ctx.fill()


def _rope(ctx, lw):
    """Stroke the current path as twisted rope."""
    path = ctx.copy_path()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(lw + 2.4)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgb(0.66, 0.52, 0.32)
    ctx.set_line_width(lw)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgba(0.32, 0.22, 0.1, 0.9)
    ctx.set_line_width(lw)
    ctx.set_dash([1.8, 2.6], 0)
    ctx.stroke()
    ctx.set_dash([], 0)
    ctx.append_path(path)
    ctx.set_source_rgba(1, 0.92, 0.75, 0.35)
    ctx.set_line_width(lw * 0.3)
    ctx.stroke()


def draw_noose(ctx):
    # A loose end of rope, whipped and frayed, so the picture ends inside its frame; then the
    # knot coil and the loop.
    ctx.move_to(40, 16)
    ctx.line_to(40, 30)
    _rope(ctx, 5.5)
    for fx, fy in ((-3.2, 9.5), (-1.2, 8.2), (1.0, 8.6), (3.0, 9.8)):
        ctx.move_to(40 + fx * 0.4, 16)
        ctx.line_to(40 + fx, fy)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2.2)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke_preserve()
        ctx.set_source_rgb(0.66, 0.52, 0.32)
        ctx.set_line_width(1.0)
        ctx.stroke()
    ctx.rectangle(36.2, 17.5, 7.6, 3.2)
    ctx.set_source_rgb(0.3, 0.2, 0.1)
    ctx.fill_preserve()
    _outline(ctx, 1.0)
    ctx.new_path()
    ctx.move_to(37, 46)
    ctx.curve_to(14, 50, 14, 78, 40, 78)
    ctx.curve_to(66, 78, 66, 50, 43, 46)
    _rope(ctx, 5.5)
    for k in range(6):
        y = 28 + k * 3.6
        ctx.save()
        ctx.translate(40, y)
        ctx.scale(7.5, 2.4)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source(linear(32, 0, 48, 0, [(0, (0.4, 0.28, 0.14)), (0.4, (0.76, 0.6, 0.38)), (1, (0.3, 0.2, 0.1))]))
        ctx.fill_preserve()
        _outline(ctx, 1.1)


def draw_wrench(ctx):
    ctx.translate(40, 40)
    ctx.rotate(-math.pi / 4)
    ctx.move_to(-22, -4.5)
    ctx.line_to(22, -4.5)
    ctx.line_to(22, 4.5)
    ctx.line_to(-22, 4.5)
    ctx.close_path()
    ctx.new_sub_path()
    ctx.arc(-27, 0, 11, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc(27, 0, 11, 0, 2 * math.pi)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    path = ctx.copy_path()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.6)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source(linear(0, -11, 0, 11, STEEL_STOPS))
    ctx.fill()
    # Jaws: cut-outs drawn in the background ink with the alpha knocked out.
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.rectangle(-40, -4.5, 12, 9)
    ctx.fill()
    ctx.move_to(26, 0)
    for k in range(6):
        a = k * math.pi / 3
        ctx.line_to(27 + 5.5 * math.cos(a), 5.5 * math.sin(a))
    ctx.close_path()
    ctx.fill()
    ctx.restore()
    ctx.rectangle(-40, -4.5, 12, 9)
    ctx.move_to(27 + 5.5, 0)
    for k in range(1, 6):
        a = k * math.pi / 3
        ctx.line_to(27 + 5.5 * math.cos(a), 5.5 * math.sin(a))
    ctx.close_path()
    _outline(ctx, 1.2)
    ctx.rectangle(-14, -1.2, 28, 2.4)
    ctx.set_source_rgba(0.3, 0.3, 0.33, 0.8)
    ctx.fill()
    _blood_smear(ctx, [(-33, 7.5, 2.2), (-36, 4.5, 1.5), (10, 3, 1.3)])


def draw_screwdriver(ctx):
    ctx.translate(40, 40)
    ctx.rotate(-math.pi / 4)
    ctx.rectangle(-2, -2.2, 36, 4.4)
    _fill_stroke(ctx, linear(0, -2.2, 0, 2.2, STEEL_STOPS))
    ctx.move_to(33, -2.2)
    ctx.line_to(38, -1.0)
    ctx.line_to(38, 1.0)
    ctx.line_to(33, 2.2)
    ctx.close_path()
    _fill_stroke(ctx, linear(0, -2.2, 0, 2.2, STEEL_STOPS), 1.0)
    # Translucent blood-red handle with grooves.
    ctx.move_to(-4, -5)
    ctx.line_to(-10, -7.5)
    ctx.line_to(-34, -7.5)
    ctx.curve_to(-39, -7.5, -39, 7.5, -34, 7.5)
    ctx.line_to(-10, 7.5)
    ctx.line_to(-4, 5)
    ctx.close_path()
    _fill_stroke(ctx, linear(0, -7.5, 0, 7.5, [(0, (1.0, 0.45, 0.42)), (0.35, BLOOD_BRIGHT), (1, BLOOD_DARK)]))
    for k in range(4):
        ctx.rectangle(-32 + k * 5.5, -5, 2, 10)
        ctx.set_source_rgba(0.15, 0.0, 0.02, 0.55)
        ctx.fill()
    ctx.rectangle(-33, -5.8, 22, 1.6)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()


def draw_trophy(ctx):
    # Handles first so the cup covers their roots.
    for sx in (-1, 1):
        ctx.new_path()
        ctx.move_to(40 + sx * 15, 16)
        ctx.curve_to(40 + sx * 32, 14, 40 + sx * 32, 36, 40 + sx * 12, 40)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(7)
        ctx.stroke_preserve()
        ctx.set_source(linear(0, 14, 0, 40, GOLD_STOPS))
        ctx.set_line_width(4)
        ctx.stroke()
    ctx.move_to(22, 10)
    ctx.line_to(58, 10)
    ctx.curve_to(58, 34, 50, 44, 40, 46)
    ctx.curve_to(30, 44, 22, 34, 22, 10)
    ctx.close_path()
    _fill_stroke(ctx, linear(22, 0, 58, 0, [(0, (0.62, 0.42, 0.08)), (0.3, (1.0, 0.9, 0.5)), (0.6, (0.86, 0.64, 0.16)), (1, (0.45, 0.28, 0.05))]))
    ctx.rectangle(37, 46, 6, 12)
    _fill_stroke(ctx, linear(37, 0, 43, 0, GOLD_STOPS))
    ctx.move_to(28, 66)
    ctx.line_to(31, 57)
    ctx.line_to(49, 57)
    ctx.line_to(52, 66)
    ctx.close_path()
    _fill_stroke(ctx, linear(0, 57, 0, 66, GOLD_STOPS))
    ctx.rectangle(24, 66, 32, 8)
    _fill_stroke(ctx, linear(0, 66, 0, 74, [(0, (0.25, 0.12, 0.07)), (1, (0.1, 0.04, 0.02))]))
    # Little skull emblem on the cup.
    ctx.arc(40, 24, 6, math.pi * 0.9, math.pi * 2.1)
    ctx.line_to(43.5, 33)
    ctx.line_to(36.5, 33)
    ctx.close_path()
    ctx.set_source_rgb(*BONE)
    ctx.fill()
    for ex in (37.6, 42.4):
        ctx.arc(ex, 25, 1.7, 0, 2 * math.pi)
        ctx.set_source_rgb(*BLOOD_DARK)
        ctx.fill()
    # Blood dripping over the rim.
    ctx.move_to(22, 10)
    ctx.line_to(58, 10)
    ctx.line_to(58, 13)
    for k, (x, ln) in enumerate(((53, 6), (46, 11), (38, 4), (30, 8), (25, 3))):
        ctx.line_to(x + 2, 13)
        ctx.line_to(x + 1.5, 13 + ln)
        ctx.arc(x, 13 + ln, 1.6, 0, math.pi)
        ctx.line_to(x - 2, 13)
    ctx.line_to(22, 13)
    ctx.close_path()
    ctx.set_source(linear(0, 10, 0, 24, [(0, BLOOD_BRIGHT), (1, BLOOD)]))
    ctx.fill()


AWARDS = [
    ("spr_award_knife", draw_knife, BLOOD_BRIGHT),
    ("spr_award_hatchet", draw_hatchet, BLOOD_BRIGHT),
    ("spr_award_bullets", draw_bullets, (1.0, 0.7, 0.3)),
    ("spr_award_gun", draw_gun, BLOOD_BRIGHT),
    ("spr_syringe", draw_syringe, BLOOD_BRIGHT),
    ("spr_award_noose", draw_noose, (1.0, 0.6, 0.35)),
    ("spr_wrench", draw_wrench, BLOOD_BRIGHT),
    ("spr_screwdriver", draw_screwdriver, BLOOD_BRIGHT),
    ("spr_trophy", draw_trophy, (1.0, 0.8, 0.3)),
]


def _dilate(m, r=1):
    out = m.copy()
    h, w = m.shape
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            sh = np.zeros_like(m)
            sh[max(0, dy):h + min(0, dy), max(0, dx):w + min(0, dx)] = \
                m[max(0, -dy):h - max(0, dy), max(0, -dx):w - max(0, dx)]
            out = np.maximum(out, sh)
    return out


# The object stays this far inside its frame, so the halo around it has room to fade out.
MARGIN = 9        # px
EDGE_FADE = 8     # px over which anything left fades to nothing at the frame's edge


def _render(draw, scale=1.0, dx=0.0, dy=0.0):
    s = surface(W, H)
    ctx = context(s)
    ctx.translate(W / 2 + dx, H / 2 + dy)
    ctx.scale(scale, scale)
    ctx.translate(-W / 2, -H / 2)
    draw(ctx)
    return to_array(s)


def _fitted(draw):
    """The object drawn whole inside the frame's margin: measured on a big canvas, then scaled
    and centred, so no blade or rope is cut at the frame's edge."""
    big = 3
    s = surface(W * big, H * big)
    ctx = context(s)
    ctx.translate(W, H)
    draw(ctx)
    a = to_array(s)[..., 3]
    ys, xs = np.nonzero(a > 0.02)
    x0, x1 = (xs.min() - W) / 1.0, (xs.max() + 1 - W) / 1.0
    y0, y1 = (ys.min() - H) / 1.0, (ys.max() + 1 - H) / 1.0
    scale = min(1.0, (W - 2 * MARGIN) / (x1 - x0), (H - 2 * MARGIN) / (y1 - y0))
    cx, cy = (x0 + x1) / 2 - W / 2, (y0 + y1) / 2 - H / 2
    return _render(draw, scale, -cx * scale, -cy * scale)


def _edge_window():
    """1 inside, falling smoothly to 0 on the outermost rows and columns."""
    def ramp(n):
        i = np.arange(n, dtype=float)
        d = np.minimum(i, n - 1 - i) / EDGE_FADE
        t = np.clip(d, 0, 1)
        return t * t * (3 - 2 * t)
    return ramp(H)[:, None] * ramp(W)[None, :]


def award_frames(draw, glow_col):
    item = _fitted(draw)
    m = item[..., 3]
    # Not earned: a dark silhouette with a faint bone rim, like something glimpsed in the dark.
    rim = np.clip(_dilate(m, 1) - m * 0.6, 0, 1) * 0.5
    dim = over(array_from_value(H, W, BONE, rim), array_from_value(H, W, (0.11, 0.085, 0.09), m))
    shade = np.linspace(0.0, 0.35, H)[:, None] * m
    dim = over(dim, array_from_value(H, W, (0, 0, 0), shade))
    # Earned: a warm halo behind the full-colour object, soft all the way out.
    window = _edge_window()
    halo = np.clip(blur_array(_dilate(m, 1)[..., None], 4.0)[..., 0] * 1.5, 0, 1) * 0.95 * window
    back = np.zeros((H, W, 4))
    yy, xx = np.mgrid[0:H, 0:W]
    d = np.sqrt((xx - 39.5) ** 2 + (yy - 39.5) ** 2) / 40.0
    disc = np.clip(1.0 - d, 0, 1) ** 1.5 * 0.5 * window
    back = over(back, array_from_value(H, W, BLOOD_DARK, disc))
    back = over(back, array_from_value(H, W, glow_col, halo))
    full = over(back, item)
    return [dim, full]
