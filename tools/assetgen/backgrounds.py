"""Full-screen painted scenes: twelve in-game backgrounds and the menu backdrop.

Scenes are kept dark on purpose: quiz text (red, white outline) sits in the
upper-left 650x300 and must read over every one of them.
"""
import math

import cairo
import numpy as np

from common import (BLOOD, BLOOD_BRIGHT, BLOOD_DARK, array_from_value, context, from_array, linear, over,
                    radial, rounded_rect, to_array, value_noise, surface)

W, H = 800, 480
# Readability limit for the text region: luminance of the brightest 1% of pixels.
TEXT_REGION = (0, 0, 650, 300)
TEXT_P99_MAX = 0.30


# ---------------------------------------------------------------- building blocks

def rgba(c, a=1.0):
    return (c[0], c[1], c[2], a)


def sky(ctx, stops):
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(linear(0, 0, 0, H, stops))
    ctx.fill()


def stars(ctx, rng, n, ymax, bright=0.7):
    for _ in range(n):
        x, y = rng.random() * W, rng.random() * ymax
        r = 0.5 + rng.random() * 0.9
        a = (0.25 + rng.random() * 0.75) * bright * (1 - y / ymax * 0.6)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(0.85, 0.87, 0.95, a)
        ctx.fill()


def moon(ctx, x, y, r, col=(0.86, 0.87, 0.9), halo=0.35, halo_col=None, rng=None):
    hc = halo_col or col
    ctx.arc(x, y, r * 5, 0, 2 * math.pi)
    ctx.set_source(radial(x, y, r * 0.9, r * 5, [(0, rgba(hc, halo)), (0.3, rgba(hc, halo * 0.3)), (1, rgba(hc, 0))]))
    ctx.fill()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(radial(x, y, 0, r, [(0, col), (0.85, tuple(v * 0.9 for v in col)), (1, tuple(v * 0.75 for v in col))],
                          x - r * 0.3, y - r * 0.3))
    ctx.fill()
    if rng is not None:
        for _ in range(7):
            a, d = rng.random() * 2 * math.pi, rng.random() * r * 0.7
            cr = r * (0.08 + rng.random() * 0.16)
            ctx.arc(x + math.cos(a) * d, y + math.sin(a) * d, cr, 0, 2 * math.pi)
            ctx.set_source_rgba(0.35, 0.36, 0.42, 0.22)
            ctx.fill()


def dead_tree(ctx, x, y, length, angle, width, depth, rng, col):
    """Recursive bare tree drawn as tapered round-capped strokes."""
    if depth == 0 or width < 0.6:
        return
    x2 = x + math.cos(angle) * length
    y2 = y + math.sin(angle) * length
    mx = (x + x2) / 2 + (rng.random() - 0.5) * length * 0.25
    my = (y + y2) / 2 + (rng.random() - 0.5) * length * 0.25
    ctx.move_to(x, y)
    ctx.curve_to(mx, my, mx, my, x2, y2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(width)
    ctx.set_source_rgba(*col)
    ctx.stroke()
    n = 2 if rng.random() < 0.7 else 3
    for i in range(n):
        spread = 0.35 + rng.random() * 0.45
        na = angle + (i - (n - 1) / 2) * spread + (rng.random() - 0.5) * 0.3
        dead_tree(ctx, x2, y2, length * (0.62 + rng.random() * 0.18), na, width * 0.64, depth - 1, rng, col)


def pine(ctx, x, base, h, w, col):
    ctx.move_to(x, base - h)
    tiers = 6
    for i in range(1, tiers + 1):
        ty = base - h + h * i / tiers
        tw = w * (0.25 + 0.75 * i / tiers)
        ctx.line_to(x + tw / 2, ty)
        ctx.line_to(x + tw * 0.18, ty - h / tiers * 0.25)
    for i in range(tiers, 0, -1):
        ty = base - h + h * i / tiers
        tw = w * (0.25 + 0.75 * i / tiers)
        ctx.line_to(x - tw * 0.18, ty - h / tiers * 0.25)
        ctx.line_to(x - tw / 2, ty)
    ctx.close_path()
    ctx.rectangle(x - w * 0.05, base - 2, w * 0.1, 8)
    ctx.set_source_rgba(*col)
    ctx.fill()


def tombstone(ctx, x, base, w, h, kind, tilt, col):
    ctx.save()
    ctx.translate(x, base)
    ctx.rotate(tilt)
    if kind == 0:
        ctx.move_to(-w / 2, 0)
        ctx.line_to(-w / 2, -h + w / 2)
        ctx.arc(0, -h + w / 2, w / 2, math.pi, 2 * math.pi)
        ctx.line_to(w / 2, 0)
        ctx.close_path()
    elif kind == 1:
        t = w * 0.28
        ctx.rectangle(-t / 2, -h, t, h)
        ctx.rectangle(-w / 2, -h * 0.72, w, t)
    else:
        ctx.move_to(-w / 2, 0)
        ctx.line_to(-w / 2, -h * 0.8)
        ctx.line_to(0, -h)
        ctx.line_to(w / 2, -h * 0.8)
        ctx.line_to(w / 2, 0)
        ctx.close_path()
    ctx.set_source_rgba(*col)
    ctx.fill()
    ctx.restore()


def ground(ctx, y, amp, rng, col, bumps=6):
    ctx.move_to(0, H)
    pts = [(i * W / bumps, y + (rng.random() - 0.5) * amp) for i in range(bumps + 1)]
    ctx.line_to(*pts[0])
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        ctx.curve_to(x0 + (x1 - x0) / 2, y0, x0 + (x1 - x0) / 2, y1, x1, y1)
    ctx.line_to(W, H)
    ctx.close_path()
    ctx.set_source_rgba(*col)
    ctx.fill()


def bats(ctx, rng, n, x0, y0, x1, y1, col=(0.02, 0.01, 0.02, 1)):
    for _ in range(n):
        x, y = x0 + rng.random() * (x1 - x0), y0 + rng.random() * (y1 - y0)
        s = 4 + rng.random() * 5
        ctx.move_to(x, y)
        ctx.curve_to(x - s * 0.5, y - s * 0.6, x - s * 1.2, y - s * 0.5, x - s * 1.6, y - s * 0.1)
        ctx.curve_to(x - s * 1.1, y - s * 0.1, x - s * 0.9, y + s * 0.2, x - s * 0.6, y + s * 0.1)
        ctx.curve_to(x - s * 0.4, y + s * 0.3, x - s * 0.2, y + s * 0.2, x, y + s * 0.3)
        ctx.curve_to(x + s * 0.2, y + s * 0.2, x + s * 0.4, y + s * 0.3, x + s * 0.6, y + s * 0.1)
        ctx.curve_to(x + s * 0.9, y + s * 0.2, x + s * 1.1, y - s * 0.1, x + s * 1.6, y - s * 0.1)
        ctx.curve_to(x + s * 1.2, y - s * 0.5, x + s * 0.5, y - s * 0.6, x, y)
        ctx.close_path()
        ctx.set_source_rgba(*col)
        ctx.fill()


def window(ctx, x, y, w, h, lit, col=(0.85, 0.55, 0.2)):
    ctx.rectangle(x, y, w, h)
    if lit:
        ctx.set_source(radial(x + w / 2, y + h / 2, 0, max(w, h), [(0, rgba(col, 0.95)), (1, rgba(tuple(v * 0.5 for v in col), 0.9))]))
    else:
        ctx.set_source_rgba(0.03, 0.03, 0.05, 1)
    ctx.fill()
    if lit:
        ctx.set_source_rgba(0.02, 0.01, 0.02, 1)
        ctx.rectangle(x + w / 2 - 0.75, y, 1.5, h)
        ctx.rectangle(x, y + h / 2 - 0.75, w, 1.5)
        ctx.fill()


def glow_spot(ctx, x, y, r, col, a):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(radial(x, y, 0, r, [(0, rgba(col, a)), (0.4, rgba(col, a * 0.35)), (1, rgba(col, 0))]))
    ctx.fill()


def fog(arr, rng, y0, y1, alpha, col=(0.55, 0.6, 0.68), cell=160):
    n = value_noise(H, W, cell, rng, octaves=4, cell_y=cell * 0.3)
    yy = np.arange(H)[:, None]
    mid, half = (y0 + y1) / 2.0, (y1 - y0) / 2.0
    band = np.clip(1.0 - np.abs(yy - mid) / half, 0, 1)
    band = band * band * (3 - 2 * band)
    a = np.clip((n - 0.3) * 1.6, 0, 1) * band * alpha
    return over(arr, array_from_value(H, W, col, a))


def clouds(arr, rng, y0, y1, alpha, col=(0.3, 0.32, 0.4)):
    n = value_noise(H, W, 220, rng, octaves=5, cell_y=90)
    yy = np.arange(H)[:, None]
    band = np.clip(np.minimum((yy - y0) / 40.0, (y1 - yy) / 80.0), 0, 1)
    a = np.clip((n - 0.48) * 2.5, 0, 1) * band * alpha
    return over(arr, array_from_value(H, W, col, a))


def finish(arr, rng, vignette=0.65, grain=0.012):
    """Vignette, film grain, and a guarantee that the text region stays dark enough."""
    yy, xx = np.mgrid[0:H, 0:W]
    d = np.sqrt(((xx - W / 2) / (W * 0.62)) ** 2 + ((yy - H / 2) / (H * 0.62)) ** 2)
    v = np.clip(d, 0, 1.4) ** 2 * vignette
    arr = over(arr, array_from_value(H, W, (0.0, 0.0, 0.0), np.clip(v, 0, 0.95)))
    g = (rng.random((H, W)) - 0.5) * grain
    arr = arr.copy()
    for i in range(3):
        arr[..., i] = np.clip(arr[..., i] + g, 0, 1)
    arr[..., 3] = 1.0
    x0, y0, x1, y1 = TEXT_REGION
    p99 = text_region_p99(arr)
    if p99 > TEXT_P99_MAX:
        k = TEXT_P99_MAX / p99
        # Darken smoothly toward the text corner rather than with a visible box.
        fall = np.clip(1.0 - np.maximum((xx - x1) / 150.0, (yy - y1) / 120.0), 0, 1)
        fac = 1.0 - (1.0 - k) * fall
        for i in range(3):
            arr[..., i] *= fac
    return arr


def luminance(arr):
    return 0.2126 * arr[..., 0] + 0.7152 * arr[..., 1] + 0.0722 * arr[..., 2]


def text_region_p99(arr):
    x0, y0, x1, y1 = TEXT_REGION
    return float(np.percentile(luminance(arr[y0:y1, x0:x1]), 99))


def new_canvas():
    s = surface(W, H)
    return s, context(s)


# ---------------------------------------------------------------- scenes

def graveyard(rng):
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.02, 0.02, 0.05)), (0.6, (0.07, 0.06, 0.1)), (1, (0.1, 0.05, 0.06))])
    stars(ctx, rng, 120, 300)
    moon(ctx, 690, 95, 42, rng=rng)
    arr = clouds(to_array(s), rng, 30, 220, 0.55)
    s = from_array(arr)
    ctx = context(s)
    ground(ctx, 380, 30, rng, (0.04, 0.04, 0.05, 1))
    dead_tree(ctx, 120, 400, 90, -math.pi / 2 - 0.1, 16, 7, rng, (0.02, 0.015, 0.02, 1))
    for row, (base, sc, col) in enumerate(((395, 0.55, (0.11, 0.11, 0.13, 1)), (430, 0.8, (0.04, 0.04, 0.05, 1)),
                                          (475, 1.1, (0.015, 0.012, 0.015, 1)))):
        x = 20 + rng.random() * 40
        while x < W:
            tombstone(ctx, x, base + rng.random() * 8, 30 * sc, (50 + rng.random() * 25) * sc,
                      int(rng.random() * 3), (rng.random() - 0.5) * 0.25, col)
            x += (60 + rng.random() * 70) * sc
    # Iron fence in the back.
    ctx.set_source_rgba(0.03, 0.03, 0.04, 1)
    ctx.rectangle(0, 372, W, 2.5)
    ctx.fill()
    for i in range(0, W, 14):
        ctx.rectangle(i, 352, 2, 40)
        ctx.move_to(i - 2, 354)
        ctx.line_to(i + 1, 346)
        ctx.line_to(i + 4, 354)
        ctx.fill()
    arr = fog(to_array(s), rng, 360, 480, 0.55)
    return finish(arr, rng)


def _house(ctx, x, base, sc, rng, lit_col=(0.8, 0.45, 0.15)):
    col = (0.015, 0.012, 0.02, 1)
    ctx.set_source_rgba(*col)
    # Main block, tower, roofs.
    ctx.rectangle(x, base - 150 * sc, 220 * sc, 150 * sc)
    ctx.move_to(x - 15 * sc, base - 150 * sc)
    ctx.line_to(x + 110 * sc, base - 230 * sc)
    ctx.line_to(x + 235 * sc, base - 150 * sc)
    ctx.close_path()
    ctx.rectangle(x + 170 * sc, base - 250 * sc, 70 * sc, 250 * sc)
    ctx.move_to(x + 160 * sc, base - 250 * sc)
    ctx.line_to(x + 205 * sc, base - 330 * sc)
    ctx.line_to(x + 250 * sc, base - 250 * sc)
    ctx.close_path()
    ctx.rectangle(x + 60 * sc, base - 215 * sc, 16 * sc, 50 * sc)
    ctx.rectangle(x - 40 * sc, base - 90 * sc, 60 * sc, 90 * sc)
    ctx.move_to(x - 50 * sc, base - 90 * sc)
    ctx.line_to(x - 10 * sc, base - 125 * sc)
    ctx.line_to(x + 30 * sc, base - 90 * sc)
    ctx.close_path()
    ctx.fill()
    ctx.move_to(x + 205 * sc, base - 330 * sc)
    ctx.line_to(x + 205 * sc, base - 350 * sc)
    ctx.set_line_width(2)
    ctx.stroke()
    for wx, wy, lit in ((30, 120, False), (80, 120, True), (130, 120, False), (30, 60, True),
                        (130, 60, False), (190, 200, True), (190, 130, False), (-25, 60, False)):
        window(ctx, x + wx * sc, base - wy * sc, 18 * sc, 26 * sc, lit, lit_col)
    ctx.set_source_rgba(0.03, 0.02, 0.02, 1)
    ctx.rectangle(x + 78 * sc, base - 45 * sc, 24 * sc, 45 * sc)
    ctx.fill()


def haunted_house(rng):
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.03, 0.02, 0.05)), (0.7, (0.12, 0.05, 0.08)), (1, (0.2, 0.06, 0.06))])
    stars(ctx, rng, 90, 260)
    moon(ctx, 560, 120, 60, col=(0.88, 0.84, 0.76), halo=0.3, rng=rng)
    arr = clouds(to_array(s), rng, 60, 260, 0.6, col=(0.18, 0.12, 0.16))
    s = from_array(arr)
    ctx = context(s)
    # Hill.
    ctx.move_to(0, H)
    ctx.line_to(0, 420)
    ctx.curve_to(200, 380, 400, 330, 560, 340)
    ctx.curve_to(680, 345, 760, 380, W, 400)
    ctx.line_to(W, H)
    ctx.close_path()
    ctx.set_source_rgba(0.02, 0.015, 0.02, 1)
    ctx.fill()
    _house(ctx, 470, 350, 0.95, rng)
    dead_tree(ctx, 300, 420, 70, -math.pi / 2 + 0.15, 12, 6, rng, (0.015, 0.01, 0.015, 1))
    bats(ctx, rng, 7, 380, 60, 780, 200)
    arr = fog(to_array(s), rng, 380, 480, 0.45, col=(0.45, 0.42, 0.5))
    return finish(arr, rng)


def misty_forest(rng):
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.05, 0.07, 0.08)), (1, (0.09, 0.11, 0.11))])
    glow_spot(ctx, 560, 150, 260, (0.5, 0.6, 0.6), 0.25)
    arr = to_array(s)
    layers = [(0.16, 0.2, 0.2, 330, 0.45), (0.1, 0.13, 0.13, 370, 0.7), (0.05, 0.07, 0.07, 420, 1.0), (0.015, 0.02, 0.02, 480, 1.45)]
    for li, (r, g, b, base, sc) in enumerate(layers):
        s = from_array(arr)
        ctx = context(s)
        x = -20 + rng.random() * 30
        while x < W + 40:
            if rng.random() < 0.8:
                pine(ctx, x, base, (160 + rng.random() * 120) * sc, (50 + rng.random() * 25) * sc, (r, g, b, 1))
            else:
                ctx.rectangle(x - 9 * sc, base - 420 * sc, 18 * sc, 420 * sc)
                ctx.set_source_rgba(r, g, b, 1)
                ctx.fill()
                dead_tree(ctx, x, base - 200 * sc, 40 * sc, -math.pi / 2 + (rng.random() - 0.5) * 0.6, 5 * sc, 4, rng, (r, g, b, 1))
            x += (35 + rng.random() * 50) * sc
        ctx.rectangle(0, base - 2, W, H - base + 2)
        ctx.set_source_rgba(r, g, b, 1)
        ctx.fill()
        arr = fog(to_array(s), rng, base - 160 * sc, base + 30, 0.5 - li * 0.08, col=(0.42, 0.5, 0.5), cell=200)
    return finish(arr, rng, vignette=0.8)


def asylum_corridor(rng):
    s, ctx = new_canvas()
    vx, vy = 470, 250
    fw, fh = 120, 80   # far end of the corridor
    fx0, fy0 = vx - fw / 2, vy - fh / 2
    # Walls, ceiling, floor as perspective quads.
    def quad(pts, pat):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        ctx.set_source(pat)
        ctx.fill()
    quad([(0, 0), (W, 0), (fx0 + fw, fy0), (fx0, fy0)], linear(0, 0, 0, fy0, [(0, (0.05, 0.06, 0.05)), (1, (0.14, 0.15, 0.12))]))
    quad([(0, H), (W, H), (fx0 + fw, fy0 + fh), (fx0, fy0 + fh)], linear(0, H, 0, fy0 + fh, [(0, (0.06, 0.06, 0.05)), (1, (0.16, 0.16, 0.13))]))
    quad([(0, 0), (fx0, fy0), (fx0, fy0 + fh), (0, H)], linear(0, 0, fx0, 0, [(0, (0.05, 0.06, 0.05)), (1, (0.2, 0.21, 0.17))]))
    quad([(W, 0), (fx0 + fw, fy0), (fx0 + fw, fy0 + fh), (W, H)], linear(W, 0, fx0 + fw, 0, [(0, (0.05, 0.06, 0.05)), (1, (0.2, 0.21, 0.17))]))
    # End wall with a door and a flickering light.
    ctx.rectangle(fx0, fy0, fw, fh)
    ctx.set_source_rgb(0.22, 0.23, 0.19)
    ctx.fill()
    ctx.rectangle(vx - 14, fy0 + 22, 28, fh - 22)
    ctx.set_source_rgb(0.03, 0.03, 0.03)
    ctx.fill()
    # Floor tiles: lines toward the vanishing point and depth lines.
    ctx.set_line_width(1)
    for i in range(-8, 9):
        ctx.move_to(vx + i * 110, H)
        ctx.line_to(fx0 + fw / 2 + i * fw / 16, fy0 + fh)
        ctx.set_source_rgba(0, 0, 0, 0.35)
        ctx.stroke()
    for k in range(1, 10):
        t = (k / 10.0) ** 2.2
        y = fy0 + fh + (H - fy0 - fh) * t
        ctx.move_to(0, y)
        ctx.line_to(W, y)
        ctx.set_source_rgba(0, 0, 0, 0.3)
        ctx.stroke()
    # Side doors in perspective.
    for side in (-1, 1):
        for t in (0.18, 0.42, 0.62, 0.76):
            def P(u, v):
                # u along depth 0 (near) .. 1 (far), v vertical 0 (floor) .. 1 (ceiling)
                xe = 0 if side < 0 else W
                xf = fx0 if side < 0 else fx0 + fw
                x = xe + (xf - xe) * u
                ybot = H + (fy0 + fh - H) * u
                ytop = 0 + fy0 * u
                return x, ybot + (ytop - ybot) * v
            u0, u1 = t, t + 0.07 * (1 - t) + 0.02
            pts = [P(u0, 0), P(u1, 0), P(u1, 0.62), P(u0, 0.62)]
            ctx.move_to(*pts[0])
            for p in pts[1:]:
                ctx.line_to(*p)
            ctx.close_path()
            ctx.set_source_rgba(0.08, 0.07, 0.05, 1)
            ctx.fill_preserve()
            ctx.set_source_rgba(0, 0, 0, 0.6)
            ctx.set_line_width(2)
            ctx.stroke()
            wx, wy = P((u0 + u1) / 2, 0.5)
            ctx.rectangle(wx - 3 * (1 - t), wy - 5 * (1 - t), 6 * (1 - t) + 1, 8 * (1 - t) + 1)
            ctx.set_source_rgba(0.02, 0.02, 0.02, 1)
            ctx.fill()
    # Ceiling lamps: one still alive near the end.
    for t, on in ((0.25, False), (0.55, True), (0.8, False)):
        y = fy0 * t
        x = vx + (0 - vx) * 0 * t
        lx = W / 2 + (vx - W / 2) * t
        ctx.rectangle(lx - 30 * (1 - t * 0.8), y, 60 * (1 - t * 0.8), 6 * (1 - t * 0.7))
        ctx.set_source_rgba(0.7, 0.75, 0.6, 0.9) if on else ctx.set_source_rgba(0.1, 0.1, 0.09, 1)
        ctx.fill()
        if on:
            glow_spot(ctx, lx, y + 10, 200, (0.6, 0.7, 0.5), 0.28)
    arr = to_array(s)
    # Grime and a dragged blood smear on the floor.
    n = value_noise(H, W, 60, rng, octaves=5)
    arr = over(arr, array_from_value(H, W, (0.03, 0.03, 0.02), np.clip((n - 0.45) * 1.4, 0, 0.6)))
    s = from_array(arr)
    ctx = context(s)
    # Drag marks: thin uneven streaks fading toward the far door.
    for k, off in enumerate((-14, -5, 3, 11)):
        ctx.move_to(330 + off * 2.2, H)
        ctx.curve_to(360 + off * 1.6, 420, 420 + off * 0.8, 360, 462 + off * 0.2, 332)
        ctx.set_source(linear(0, H, 0, 332, [(0, (0.4, 0.02, 0.04, 0.55 - k * 0.06)), (1, (0.3, 0.02, 0.03, 0.0))]))
        ctx.set_line_width(5 - k * 0.8)
        ctx.stroke()
    for x, y, r in ((620, 200, 10), (640, 230, 6), (610, 250, 4), (150, 300, 14)):
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(*BLOOD_DARK, 0.6)
        ctx.fill()
        ctx.rectangle(x - r * 0.3, y, r * 0.4, r * 3)
        ctx.fill()
    return finish(to_array(s), rng, vignette=0.9)


def cellar(rng):
    s, ctx = new_canvas()
    ctx.rectangle(0, 0, W, H)
    ctx.set_source_rgb(0.08, 0.05, 0.04)
    ctx.fill()
    # Brick wall.
    bw, bh = 56, 24
    for row in range(0, H // bh + 1):
        off = (row % 2) * bw / 2
        for col in range(-1, W // bw + 2):
            x, y = col * bw + off, row * bh
            shade = 0.1 + rng.random() * 0.06
            rounded_rect(ctx, x + 2, y + 2, bw - 4, bh - 4, 3)
            ctx.set_source_rgb(shade * 1.3, shade * 0.7, shade * 0.55)
            ctx.fill()
    arr = to_array(s)
    n = value_noise(H, W, 90, rng, octaves=5)
    arr = over(arr, array_from_value(H, W, (0.02, 0.015, 0.01), np.clip((n - 0.4) * 1.5, 0, 0.7)))
    s = from_array(arr)
    ctx = context(s)
    # Hanging bulb pool of light.
    glow_spot(ctx, 560, 140, 320, (0.85, 0.6, 0.3), 0.3)
    ctx.move_to(560, 0)
    ctx.line_to(560, 120)
    ctx.set_source_rgb(0.02, 0.02, 0.02)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.arc(560, 130, 9, 0, 2 * math.pi)
    ctx.set_source(radial(560, 130, 0, 9, [(0, (1, 0.9, 0.6)), (1, (0.8, 0.5, 0.2))]))
    ctx.fill()
    # Stairs coming down on the right.
    for k in range(8):
        x = 640 + k * 20
        y = 480 - k * 40
        ctx.rectangle(x, y - 40, W - x, 40)
        ctx.set_source_rgba(0.05 + k * 0.004, 0.03, 0.02, 1)
        ctx.fill()
        ctx.rectangle(x, y - 40, W - x, 4)
        ctx.set_source_rgba(0.16, 0.1, 0.06, 1)
        ctx.fill()
    # Floor and barrels.
    ctx.rectangle(0, 410, 640, 70)
    ctx.set_source(linear(0, 410, 0, 480, [(0, (0.06, 0.04, 0.03)), (1, (0.02, 0.015, 0.01))]))
    ctx.fill()
    for bx, bs in ((90, 1.0), (200, 0.9), (150, 0.85)):
        by = 420 if bs < 0.88 else 430
        ctx.save()
        ctx.translate(bx, by)
        ctx.scale(bs, bs)
        ctx.move_to(-38, 0)
        ctx.curve_to(-48, -50, -48, -90, -38, -130)
        ctx.line_to(38, -130)
        ctx.curve_to(48, -90, 48, -50, 38, 0)
        ctx.close_path()
        ctx.set_source(linear(-45, 0, 45, 0, [(0, (0.04, 0.025, 0.015)), (0.4, (0.16, 0.09, 0.05)), (1, (0.03, 0.02, 0.01))]))
        ctx.fill()
        for hy in (-20, -110):
            ctx.rectangle(-44, hy, 88, 6)
            ctx.set_source_rgba(0.05, 0.05, 0.05, 1)
            ctx.fill()
        ctx.restore()
    # Chains hanging from the ceiling.
    for cx0, ln in ((330, 220), (380, 160)):
        for k in range(int(ln / 12)):
            ctx.save()
            ctx.translate(cx0, k * 12 + 6)
            ctx.scale(1.0 if k % 2 else 0.45, 1.0)
            ctx.arc(0, 0, 6, 0, 2 * math.pi)
            ctx.restore()
            ctx.set_source_rgba(0.12, 0.12, 0.13, 1)
            ctx.set_line_width(2.2)
            ctx.stroke()
        ctx.arc(cx0, ln + 8, 9, 0.3, math.pi * 2 - 0.3)
        ctx.set_line_width(3)
        ctx.stroke()
    # Old stain running down the wall.
    for x, w_, ln in ((470, 16, 150), (486, 6, 210), (455, 5, 110)):
        ctx.rectangle(x, 190, w_, ln)
        ctx.set_source_rgba(*BLOOD_DARK, 0.55)
        ctx.fill()
    return finish(to_array(s), rng, vignette=0.95)


def moonlit_lake(rng):
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.02, 0.03, 0.07)), (0.62, (0.08, 0.1, 0.16)), (0.63, (0.03, 0.04, 0.07)), (1, (0.01, 0.015, 0.03))])
    stars(ctx, rng, 150, 280)
    mx, my = 520, 110
    moon(ctx, mx, my, 38, rng=rng)
    arr = clouds(to_array(s), rng, 40, 230, 0.45, col=(0.22, 0.25, 0.33))
    s = from_array(arr)
    ctx = context(s)
    shore = 300
    # Far treeline.
    x = -10
    while x < W + 20:
        pine(ctx, x, shore, 40 + rng.random() * 50, 18 + rng.random() * 10, (0.01, 0.015, 0.025, 1))
        x += 10 + rng.random() * 14
    ctx.rectangle(0, shore - 3, W, 4)
    ctx.fill()
    # Moon path on the water: broken horizontal streaks.
    for k in range(60):
        y = shore + 6 + k * 3
        spread = 10 + k * 2.2
        for j in range(3):
            xs = mx + (rng.random() - 0.5) * spread * 2
            ln = 6 + rng.random() * (20 + k * 0.6)
            ctx.rectangle(xs - ln / 2, y, ln, 1.2)
            ctx.set_source_rgba(0.75, 0.78, 0.85, 0.35 * (1 - k / 70))
            ctx.fill()
    # Dock and a lone figure.
    ctx.set_source_rgba(0.01, 0.01, 0.015, 1)
    ctx.move_to(0, 420)
    ctx.line_to(250, 385)
    ctx.line_to(250, 392)
    ctx.line_to(0, 440)
    ctx.close_path()
    ctx.fill()
    for px in (40, 110, 180, 240):
        py = 420 - px * 0.14
        ctx.rectangle(px, py, 5, 60)
        ctx.fill()
    ctx.move_to(228, 388)
    ctx.line_to(229, 352)
    ctx.curve_to(229, 345, 237, 345, 237, 352)
    ctx.line_to(238, 387)
    ctx.close_path()
    ctx.arc(233, 340, 5, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(W, H)
    ctx.line_to(W, 400)
    ctx.curve_to(740, 420, 700, 460, 640, H)
    ctx.close_path()
    ctx.fill()
    arr = fog(to_array(s), rng, 270, 360, 0.45, col=(0.5, 0.55, 0.65))
    return finish(arr, rng)


def foggy_street(rng):
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.04, 0.045, 0.05)), (1, (0.1, 0.1, 0.1))])
    # Row of terraced houses receding to the right.
    base = 360
    x = 0
    while x < W:
        hw = 70 + rng.random() * 50
        hh = 150 + rng.random() * 90
        col = 0.03 + rng.random() * 0.015
        ctx.rectangle(x, base - hh, hw, hh)
        ctx.move_to(x - 4, base - hh)
        ctx.line_to(x + hw / 2, base - hh - 30 - rng.random() * 20)
        ctx.line_to(x + hw + 4, base - hh)
        ctx.close_path()
        ctx.set_source_rgb(col, col, col * 1.1)
        ctx.fill()
        ctx.rectangle(x + hw * 0.65, base - hh - 40, 10, 30)
        ctx.fill()
        for wy in range(int(base - hh + 25), base - 40, 48):
            for wx in (x + 12, x + hw - 30):
                window(ctx, wx, wy, 16, 24, rng.random() < 0.15, (0.7, 0.5, 0.2))
        x += hw + 6
    # Road.
    ctx.rectangle(0, base, W, H - base)
    ctx.set_source(linear(0, base, 0, H, [(0, (0.05, 0.05, 0.055)), (1, (0.02, 0.02, 0.025))]))
    ctx.fill()
    # Street lamps with halos and wet reflections.
    for lx, sc in ((140, 1.0), (470, 0.85), (700, 0.7)):
        top = base - 190 * sc
        ctx.rectangle(lx - 2.5 * sc, top, 5 * sc, 190 * sc + 20 * sc)
        ctx.set_source_rgb(0.015, 0.015, 0.02)
        ctx.fill()
        ctx.move_to(lx - 10 * sc, top)
        ctx.line_to(lx + 10 * sc, top)
        ctx.line_to(lx + 6 * sc, top - 18 * sc)
        ctx.line_to(lx - 6 * sc, top - 18 * sc)
        ctx.close_path()
        ctx.set_source_rgb(0.9, 0.75, 0.45)
        ctx.fill()
        glow_spot(ctx, lx, top - 9 * sc, 110 * sc, (0.9, 0.7, 0.4), 0.45)
        ctx.rectangle(lx - 8 * sc, base + 10, 16 * sc, 100 * sc)
        ctx.set_source(linear(0, base + 10, 0, base + 10 + 100 * sc, [(0, (0.8, 0.6, 0.35, 0.25)), (1, (0.8, 0.6, 0.35, 0))]))
        ctx.fill()
    # A figure under the far lamp.
    ctx.set_source_rgb(0.0, 0.0, 0.0)
    ctx.move_to(452, base + 5)
    ctx.line_to(455, base - 45)
    ctx.curve_to(455, base - 55, 467, base - 55, 467, base - 45)
    ctx.line_to(470, base + 5)
    ctx.close_path()
    ctx.arc(461, base - 60, 6, 0, 2 * math.pi)
    ctx.fill()
    arr = fog(to_array(s), rng, 150, 420, 0.6, col=(0.45, 0.47, 0.5), cell=260)
    return finish(arr, rng)


def church(rng):
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.03, 0.02, 0.04)), (0.7, (0.1, 0.05, 0.08)), (1, (0.14, 0.05, 0.06))])
    stars(ctx, rng, 100, 250)
    moon(ctx, 120, 80, 30, col=(0.85, 0.82, 0.8), rng=rng)
    arr = clouds(to_array(s), rng, 40, 240, 0.5, col=(0.16, 0.1, 0.14))
    s = from_array(arr)
    ctx = context(s)
    col = (0.015, 0.01, 0.018, 1)
    ctx.set_source_rgba(*col)
    cx0, base = 470, 390
    ctx.rectangle(cx0, base - 170, 240, 170)
    ctx.move_to(cx0 - 10, base - 170)
    ctx.line_to(cx0 + 120, base - 250)
    ctx.line_to(cx0 + 250, base - 170)
    ctx.close_path()
    ctx.rectangle(cx0 - 70, base - 240, 80, 240)
    ctx.move_to(cx0 - 80, base - 240)
    ctx.line_to(cx0 - 30, base - 390)
    ctx.line_to(cx0 + 20, base - 240)
    ctx.close_path()
    ctx.fill()
    ctx.rectangle(cx0 - 32, base - 420, 4, 34)
    ctx.rectangle(cx0 - 42, base - 410, 24, 4)
    ctx.fill()
    # Rose window glowing red, lancet windows.
    ctx.arc(cx0 + 120, base - 190, 22, 0, 2 * math.pi)
    ctx.set_source(radial(cx0 + 120, base - 190, 0, 22, [(0, (0.95, 0.25, 0.15)), (1, (0.45, 0.03, 0.05))]))
    ctx.fill()
    ctx.set_source_rgba(*col)
    ctx.set_line_width(2)
    for k in range(8):
        a = k * math.pi / 4
        ctx.move_to(cx0 + 120, base - 190)
        ctx.line_to(cx0 + 120 + 22 * math.cos(a), base - 190 + 22 * math.sin(a))
    ctx.stroke()
    glow_spot(ctx, cx0 + 120, base - 190, 70, (0.9, 0.2, 0.1), 0.25)
    for k in range(4):
        wx = cx0 + 30 + k * 52
        ctx.move_to(wx, base - 40)
        ctx.line_to(wx, base - 110)
        ctx.arc(wx + 8, base - 110, 8, math.pi, 0)
        ctx.line_to(wx + 16, base - 40)
        ctx.close_path()
        ctx.set_source(linear(0, base - 120, 0, base - 40, [(0, (0.6, 0.12, 0.08)), (1, (0.25, 0.03, 0.04))]))
        ctx.fill()
    ctx.move_to(cx0 - 40, base)
    ctx.line_to(cx0 - 40, base - 50)
    ctx.arc(cx0 - 30, base - 50, 10, math.pi, 0)
    ctx.line_to(cx0 - 20, base)
    ctx.close_path()
    ctx.set_source_rgb(0.35, 0.15, 0.06)
    ctx.fill()
    ground(ctx, 395, 16, rng, (0.02, 0.018, 0.022, 1))
    for k in range(9):
        tombstone(ctx, 30 + k * 48 + rng.random() * 20, 440 + rng.random() * 25, 22, 34 + rng.random() * 16,
                  1 if k % 3 == 0 else int(rng.random() * 3), (rng.random() - 0.5) * 0.3, (0.008, 0.006, 0.01, 1))
    bats(ctx, rng, 5, 200, 40, 560, 160)
    arr = fog(to_array(s), rng, 380, 480, 0.4, col=(0.4, 0.35, 0.42))
    return finish(arr, rng)


def cornfield(rng):
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.03, 0.01, 0.02)), (0.55, (0.16, 0.04, 0.04)), (0.75, (0.3, 0.08, 0.04)), (1, (0.1, 0.03, 0.02))])
    stars(ctx, rng, 60, 180, 0.5)
    moon(ctx, 600, 230, 70, col=(0.85, 0.3, 0.18), halo=0.35, halo_col=(0.8, 0.2, 0.1), rng=rng)
    arr = clouds(to_array(s), rng, 120, 300, 0.5, col=(0.1, 0.02, 0.03))
    s = from_array(arr)
    ctx = context(s)
    # Scarecrow on a post against the moon.
    sx, sy = 600, 260
    ctx.set_source_rgb(0.01, 0.005, 0.005)
    ctx.rectangle(sx - 3, sy - 40, 6, 260)
    ctx.rectangle(sx - 70, sy - 5, 140, 6)
    ctx.fill()
    ctx.move_to(sx - 22, sy - 10)
    ctx.line_to(sx + 22, sy - 10)
    ctx.line_to(sx + 28, sy + 60)
    for k in range(7):
        ctx.line_to(sx + 28 - k * 8 - 4, sy + 60 + (8 if k % 2 == 0 else 0))
    ctx.line_to(sx - 28, sy + 60)
    ctx.close_path()
    ctx.fill()
    for side in (-1, 1):
        ctx.move_to(sx + side * 20, sy - 8)
        ctx.line_to(sx + side * 72, sy - 6)
        ctx.line_to(sx + side * 78, sy + 8)
        ctx.line_to(sx + side * 70, sy + 3)
        ctx.line_to(sx + side * 66, sy + 12)
        ctx.line_to(sx + side * 20, sy + 8)
        ctx.close_path()
        ctx.fill()
    ctx.arc(sx, sy - 30, 17, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(sx - 32, sy - 38)
    ctx.line_to(sx + 32, sy - 38)
    ctx.line_to(sx + 10, sy - 48)
    ctx.line_to(sx + 4, sy - 72)
    ctx.line_to(sx - 12, sy - 48)
    ctx.close_path()
    ctx.fill()
    # Crows.
    bats(ctx, rng, 4, 420, 120, 760, 200, col=(0.01, 0.0, 0.0, 1))
    # Corn rows: layered leaf silhouettes.
    for row, (base, sc, c) in enumerate(((360, 0.5, 0.05), (400, 0.75, 0.025), (470, 1.1, 0.008))):
        x = -10
        while x < W + 10:
            hgt = (90 + rng.random() * 40) * sc
            ctx.set_source_rgb(c * 1.2, c, c * 0.5)
            ctx.rectangle(x - 1.5 * sc, base - hgt, 3 * sc, hgt + 40)
            ctx.fill()
            for k in range(4):
                ly = base - hgt * (0.25 + k * 0.2)
                side = 1 if (k + row) % 2 else -1
                ctx.move_to(x, ly)
                ctx.curve_to(x + side * 20 * sc, ly - 16 * sc, x + side * 34 * sc, ly - 4 * sc, x + side * 42 * sc, ly + 12 * sc)
                ctx.curve_to(x + side * 28 * sc, ly - 2 * sc, x + side * 16 * sc, ly - 4 * sc, x, ly + 5 * sc)
                ctx.close_path()
                ctx.fill()
            x += (16 + rng.random() * 14) * sc
        ctx.rectangle(0, base - 4, W, H)
        ctx.set_source_rgb(c * 1.2, c, c * 0.5)
        ctx.fill()
    return finish(to_array(s), rng)


def motel(rng):
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.02, 0.02, 0.04)), (1, (0.07, 0.05, 0.08))])
    stars(ctx, rng, 80, 200)
    base = 380
    # Building: long low block with doors.
    ctx.rectangle(180, base - 120, 620, 120)
    ctx.set_source_rgb(0.06, 0.05, 0.06)
    ctx.fill()
    ctx.rectangle(170, base - 132, 640, 14)
    ctx.set_source_rgb(0.03, 0.025, 0.03)
    ctx.fill()
    for k in range(8):
        dx = 205 + k * 74
        lit = k in (2, 6)
        ctx.rectangle(dx, base - 92, 28, 92)
        ctx.set_source_rgb(0.09, 0.07, 0.06) if not lit else ctx.set_source_rgb(0.25, 0.12, 0.05)
        ctx.fill()
        window(ctx, dx + 36, base - 82, 26, 30, lit or k == 4, (0.8, 0.45, 0.15) if k != 4 else (0.6, 0.1, 0.08))
        ctx.arc(dx + 14, base - 104, 3, 0, 2 * math.pi)
        ctx.set_source_rgb(0.9, 0.8, 0.5)
        ctx.fill()
        glow_spot(ctx, dx + 14, base - 104, 30, (0.9, 0.7, 0.4), 0.3)
    # Neon sign on a pole.
    ctx.rectangle(92, 140, 8, base - 140 + 60)
    ctx.set_source_rgb(0.02, 0.02, 0.02)
    ctx.fill()
    rounded_rect(ctx, 30, 150, 132, 104, 8)
    ctx.set_source_rgb(0.05, 0.03, 0.04)
    ctx.fill()
    glow_spot(ctx, 96, 190, 150, (0.95, 0.1, 0.12), 0.35)
    from common import VFont
    font = VFont.get("lato_black")
    for txt, cy, size, col, a in (("MOTEL", 190, 32, (1.0, 0.3, 0.3), 1.0), ("VACANCY", 232, 17, (0.9, 0.2, 0.2), 0.55)):
        ctx.new_path()
        font.centered_path(ctx, txt, 96, cy, size, 1.5)
        path = ctx.copy_path()
        ctx.set_source_rgba(0.9, 0.05, 0.08, 0.5 * a)
        ctx.set_line_width(5)
        ctx.stroke()
        ctx.append_path(path)
        ctx.set_source_rgba(*col, a)
        ctx.fill()
    # Parking lot and a lone car.
    ctx.rectangle(0, base, W, H - base)
    ctx.set_source(linear(0, base, 0, H, [(0, (0.05, 0.045, 0.05)), (1, (0.015, 0.015, 0.02))]))
    ctx.fill()
    for k in range(6):
        ctx.move_to(260 + k * 100, base + 10)
        ctx.line_to(200 + k * 130, H)
        ctx.set_source_rgba(0.5, 0.5, 0.45, 0.12)
        ctx.set_line_width(3)
        ctx.stroke()
    ctx.set_source_rgb(0.01, 0.01, 0.012)
    ctx.move_to(380, 450)
    ctx.line_to(385, 418)
    ctx.line_to(420, 412)
    ctx.line_to(445, 388)
    ctx.line_to(530, 388)
    ctx.line_to(560, 412)
    ctx.line_to(600, 418)
    ctx.line_to(605, 450)
    ctx.close_path()
    ctx.fill()
    ctx.arc(420, 452, 14, 0, 2 * math.pi)
    ctx.arc(565, 452, 14, 0, 2 * math.pi)
    ctx.fill()
    glow_spot(ctx, 96, 420, 120, (0.9, 0.1, 0.12), 0.12)
    arr = fog(to_array(s), rng, 340, 480, 0.25, col=(0.4, 0.35, 0.4))
    return finish(arr, rng)


def attic(rng):
    s, ctx = new_canvas()
    ctx.rectangle(0, 0, W, H)
    ctx.set_source_rgb(0.05, 0.035, 0.025)
    ctx.fill()
    # Sloped roof planks converging to the ridge.
    ridge_y = -40
    for k in range(-12, 13):
        x_top = W / 2 + k * 12
        x_bot = W / 2 + k * 90
        shade = 0.06 + (abs(k) % 3) * 0.012 + rng.random() * 0.01
        ctx.move_to(x_top, ridge_y)
        ctx.line_to(x_top + 12, ridge_y)
        ctx.line_to(x_bot + 90, 420)
        ctx.line_to(x_bot, 420)
        ctx.close_path()
        ctx.set_source_rgb(shade, shade * 0.7, shade * 0.45)
        ctx.fill()
        ctx.move_to(x_top, ridge_y)
        ctx.line_to(x_bot, 420)
        ctx.set_source_rgba(0, 0, 0, 0.6)
        ctx.set_line_width(1.5)
        ctx.stroke()
    # Rafters.
    for k in range(3):
        y = 80 + k * 110
        ctx.rectangle(0, y, W, 16 + k * 4)
        ctx.set_source(linear(0, y, 0, y + 20, [(0, (0.12, 0.08, 0.05)), (1, (0.03, 0.02, 0.01))]))
        ctx.fill()
    # Round window with moonlight and its beam.
    wx, wy, wr = 560, 170, 46
    ctx.move_to(wx - 30, wy)
    ctx.line_to(wx + 30, wy)
    ctx.line_to(wx + 160, H)
    ctx.line_to(wx - 110, H)
    ctx.close_path()
    ctx.set_source(linear(0, wy, 0, H, [(0, (0.6, 0.65, 0.8, 0.16)), (1, (0.6, 0.65, 0.8, 0.0))]))
    ctx.fill()
    ctx.arc(wx, wy, wr + 8, 0, 2 * math.pi)
    ctx.set_source_rgb(0.03, 0.02, 0.015)
    ctx.fill()
    ctx.arc(wx, wy, wr, 0, 2 * math.pi)
    ctx.set_source(radial(wx, wy, 0, wr, [(0, (0.55, 0.6, 0.72)), (1, (0.2, 0.22, 0.32))]))
    ctx.fill()
    ctx.set_source_rgb(0.03, 0.02, 0.015)
    ctx.set_line_width(5)
    ctx.move_to(wx - wr, wy)
    ctx.line_to(wx + wr, wy)
    ctx.move_to(wx, wy - wr)
    ctx.line_to(wx, wy + wr)
    ctx.stroke()
    # Floor, a sheet-draped chair, a rocking horse and hanging cobwebs.
    ctx.rectangle(0, 420, W, 60)
    ctx.set_source(linear(0, 420, 0, H, [(0, (0.08, 0.055, 0.035)), (1, (0.03, 0.02, 0.012))]))
    ctx.fill()
    ctx.move_to(120, 440)
    ctx.curve_to(110, 380, 130, 300, 190, 290)
    ctx.curve_to(250, 285, 270, 360, 280, 440)
    for k in range(6):
        ctx.line_to(280 - k * 27 - 13, 445 + (k % 2) * 6)
    ctx.close_path()
    ctx.set_source(linear(120, 0, 280, 0, [(0, (0.12, 0.12, 0.13)), (0.6, (0.22, 0.22, 0.24)), (1, (0.1, 0.1, 0.11))]))
    ctx.fill()
    ctx.set_source_rgb(0.015, 0.01, 0.008)
    ctx.move_to(640, 455)
    ctx.curve_to(670, 470, 740, 470, 770, 455)
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.move_to(665, 460)
    ctx.line_to(680, 410)
    ctx.line_to(730, 410)
    ctx.line_to(745, 460)
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.rectangle(672, 395, 66, 18)
    ctx.arc(738, 388, 14, 0, 2 * math.pi)
    ctx.fill()
    ctx.move_to(735, 375)
    ctx.line_to(742, 360)
    ctx.line_to(748, 376)
    ctx.fill()
    ctx.set_source_rgba(0.7, 0.7, 0.75, 0.18)
    ctx.set_line_width(0.8)
    for k in range(7):
        a = k * math.pi / 12
        ctx.move_to(0, 96)
        ctx.line_to(math.cos(a) * 90, 96 + math.sin(a) * 90)
    for rr in (30, 55, 80):
        ctx.move_to(rr, 96)
        for k in range(1, 7):
            a = k * math.pi / 12
            ctx.line_to(math.cos(a) * rr, 96 + math.sin(a) * rr)
    ctx.stroke()
    arr = to_array(s)
    n = value_noise(H, W, 5, rng, octaves=2)
    dust = np.clip((n - 0.8) * 4, 0, 1) * 0.35
    yy, xx = np.mgrid[0:H, 0:W]
    beam = np.clip(1 - np.abs(xx - (wx + (yy - wy) * 0.2)) / (30 + (yy - wy) * 0.55), 0, 1) * (yy > wy)
    arr = over(arr, array_from_value(H, W, (0.8, 0.82, 0.9), dust * beam))
    return finish(arr, rng, vignette=0.85)


def swamp(rng):
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.02, 0.035, 0.03)), (0.55, (0.07, 0.1, 0.08)), (1, (0.02, 0.03, 0.025))])
    moon(ctx, 420, 90, 26, col=(0.75, 0.82, 0.7), halo=0.3, rng=rng)
    arr = clouds(to_array(s), rng, 30, 200, 0.5, col=(0.12, 0.16, 0.13))
    s = from_array(arr)
    ctx = context(s)
    water = 330
    ctx.rectangle(0, water, W, H - water)
    ctx.set_source(linear(0, water, 0, H, [(0, (0.04, 0.06, 0.05)), (1, (0.01, 0.015, 0.012))]))
    ctx.fill()
    # Cypress trees with hanging moss, mirrored into the water.
    trees = [(90, 1.2), (250, 0.8), (520, 0.9), (700, 1.15), (380, 0.6)]
    for mirror in (True, False):
        for tx, sc in trees:
            ctx.save()
            if mirror:
                ctx.translate(0, 2 * water)
                ctx.scale(1, -1)
            col = (0.012, 0.02, 0.016, 0.5 if mirror else 1)
            ctx.set_source_rgba(*col)
            ctx.move_to(tx - 30 * sc, water)
            ctx.curve_to(tx - 12 * sc, water - 40 * sc, tx - 8 * sc, water - 120 * sc, tx - 6 * sc, water - 280 * sc)
            ctx.line_to(tx + 6 * sc, water - 280 * sc)
            ctx.curve_to(tx + 8 * sc, water - 120 * sc, tx + 12 * sc, water - 40 * sc, tx + 30 * sc, water)
            ctx.close_path()
            ctx.fill()
            for k in range(5):
                by = water - (150 + k * 30) * sc
                side = 1 if k % 2 else -1
                bl = (60 + k * 6) * sc
                ctx.move_to(tx, by)
                ctx.line_to(tx + side * bl, by - 20 * sc)
                ctx.set_line_width(4 * sc)
                ctx.stroke()
                # Foliage: a ragged cluster of small blobs along the branch.
                for b in range(9):
                    u = 0.15 + 0.85 * ((b * 0.37 + k * 0.11) % 1.0)
                    fx = tx + side * bl * u
                    fy = by - 20 * sc * u - 6 * sc + ((b * 5) % 7 - 3) * sc
                    ctx.arc(fx, fy, (7 + (b * 3) % 6) * sc, 0, 2 * math.pi)
                    ctx.fill()
                for m in range(6):
                    mx = tx + side * bl * (0.2 + m * 0.14)
                    my = by - 12 * sc - m * 2 * sc
                    ln = (25 + (m * 13 + k * 7) % 30) * sc
                    ctx.move_to(mx - 2 * sc, my)
                    ctx.line_to(mx, my + ln)
                    ctx.line_to(mx + 2 * sc, my)
                    ctx.close_path()
                    ctx.fill()
            ctx.restore()
    # Reeds along the front.
    ctx.set_source_rgb(0.005, 0.01, 0.008)
    for k in range(80):
        rx = k * 10 + rng.random() * 8
        rh = 30 + rng.random() * 50
        ctx.move_to(rx - 1.5, H)
        ctx.curve_to(rx, H - rh * 0.5, rx + (rng.random() - 0.5) * 12, H - rh * 0.8, rx + (rng.random() - 0.5) * 16, H - rh)
        ctx.line_to(rx + 1.5, H)
        ctx.close_path()
        ctx.fill()
    # Will-o'-the-wisps.
    for x, y in ((300, 300), (610, 270), (470, 350)):
        glow_spot(ctx, x, y, 26, (0.6, 0.9, 0.5), 0.45)
        ctx.arc(x, y, 2.2, 0, 2 * math.pi)
        ctx.set_source_rgb(0.85, 1.0, 0.8)
        ctx.fill()
    arr = fog(to_array(s), rng, 280, 420, 0.55, col=(0.4, 0.5, 0.42))
    return finish(arr, rng)


SCENES = [graveyard, haunted_house, misty_forest, asylum_corridor, cellar, moonlit_lake,
          foggy_street, church, cornfield, motel, attic, swamp]


def gamebg_frames():
    return [scene(np.random.default_rng(100 + i)) for i, scene in enumerate(SCENES)]


def menubg_frame():
    """Menu backdrop: a mansion on a cliff under a blood moon, framed by dead trees."""
    rng = np.random.default_rng(99)
    s, ctx = new_canvas()
    sky(ctx, [(0, (0.02, 0.01, 0.02)), (0.55, (0.12, 0.03, 0.05)), (1, (0.2, 0.04, 0.05))])
    stars(ctx, rng, 140, 300)
    moon(ctx, 400, 250, 120, col=(0.78, 0.2, 0.14), halo=0.3, halo_col=(0.7, 0.1, 0.08), rng=rng)
    arr = clouds(to_array(s), rng, 120, 330, 0.65, col=(0.08, 0.02, 0.03))
    s = from_array(arr)
    ctx = context(s)
    ctx.move_to(0, H)
    ctx.line_to(0, 420)
    ctx.curve_to(200, 400, 300, 370, 400, 372)
    ctx.curve_to(500, 370, 620, 400, W, 415)
    ctx.line_to(W, H)
    ctx.close_path()
    ctx.set_source_rgb(0.01, 0.005, 0.008)
    ctx.fill()
    _house(ctx, 300, 376, 0.75, rng, lit_col=(0.85, 0.25, 0.12))
    dead_tree(ctx, 40, 480, 120, -math.pi / 2 + 0.25, 22, 8, rng, (0.008, 0.004, 0.006, 1))
    dead_tree(ctx, 770, 480, 110, -math.pi / 2 - 0.3, 20, 8, rng, (0.008, 0.004, 0.006, 1))
    bats(ctx, rng, 9, 150, 70, 650, 230, col=(0.01, 0.0, 0.005, 1))
    arr = fog(to_array(s), rng, 400, 480, 0.45, col=(0.35, 0.25, 0.3))
    # Blood running down from the top edge.
    s = from_array(arr)
    ctx = context(s)
    ctx.move_to(0, 0)
    x = 0.0
    while x < W:
        dw = 10 + rng.random() * 26
        ln = 6 + rng.random() * (40 if rng.random() < 0.3 else 12)
        ctx.line_to(x, 6)
        ctx.curve_to(x + dw * 0.2, 6, x + dw * 0.3, ln, x + dw * 0.5, ln)
        ctx.curve_to(x + dw * 0.7, ln, x + dw * 0.8, 6, x + dw, 6)
        x += dw
    ctx.line_to(W, 0)
    ctx.close_path()
    ctx.set_source(linear(0, 0, 0, 40, [(0, BLOOD), (1, BLOOD_DARK)]))
    ctx.fill()
    return finish(to_array(s), rng, vignette=0.7)
