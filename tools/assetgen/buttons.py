"""Answer buttons, menu controls and the cheat eye."""
import math

import cairo

from common import (BLOOD, BLOOD_BRIGHT, BLOOD_DARK, BONE, BONE_DARK, BONE_SHADE, INK, PLATE_BOT,
                    PLATE_TOP, VFont, check_path, context, cross_path, glow, linear, mix,
                    paint_surface, radial, rounded_rect, stroke_text, surface, to_array)

# Reveal curve for frames 0..9: a quick build, then a pulse that stays strong.
REVEAL_GLOW = [0.0, 0.22, 0.42, 0.62, 0.82, 1.0, 0.78, 1.0, 0.8, 1.0]
REVEAL_CHECK = [0.0, 0.0, 0.2, 0.5, 0.8, 1.0, 1.0, 1.0, 1.0, 1.0]
REVEAL_BADGE = [0.0, 0.0, 0.45, 0.85, 1.18, 1.0, 0.94, 1.0, 0.96, 1.0]


def plate(ctx, x, y, w, h, r, heat=0.0, rim=3.0, rivets=True):
    """Dark plate with a bone rim. heat 0..1 floods it with blood red."""
    # Rim: bone, shaded top to bottom; heats towards bright blood.
    rim_top = mix(BONE, (1.0, 0.78, 0.72), heat)
    rim_mid = mix(BONE_SHADE, BLOOD_BRIGHT, heat)
    rim_bot = mix(BONE_DARK, BLOOD_DARK, heat)
    rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source(linear(0, y, 0, y + h, [(0, rim_top), (0.5, rim_mid), (1, rim_bot)]))
    ctx.fill()
    # Interior.
    ix, iy, iw, ih = x + rim, y + rim, w - 2 * rim, h - 2 * rim
    rounded_rect(ctx, ix, iy, iw, ih, max(1.0, r - rim))
    top = mix(PLATE_TOP, (0.55, 0.04, 0.06), heat)
    bot = mix(PLATE_BOT, (0.22, 0.0, 0.02), heat)
    ctx.set_source(linear(0, iy, 0, iy + ih, [(0, top), (1, bot)]))
    ctx.fill_preserve()
    # Inner vignette so the centre lifts off the rim.
    cx, cy = ix + iw / 2, iy + ih / 2
    ctx.save()
    ctx.clip()
    ctx.translate(cx, cy)
    ctx.scale(iw / 2, ih / 2)
    ctx.set_source(radial(0, 0, 0.2, 1.25, [(0, (1, 0.2, 0.2, 0.10 + 0.25 * heat)), (1, (0, 0, 0, 0.55))]))
    ctx.paint()
    ctx.restore()
    # Thin highlight just inside the top of the rim.
    ctx.save()
    rounded_rect(ctx, ix + 0.5, iy + 0.5, iw - 1, ih - 1, max(1.0, r - rim - 0.5))
    ctx.set_line_width(1.0)
    ctx.set_source(linear(0, iy, 0, iy + ih, [(0, (1, 1, 1, 0.16)), (0.35, (1, 1, 1, 0.0))]))
    ctx.stroke()
    ctx.restore()
    if rivets:
        rr = max(1.6, rim * 0.75)
        for px, py in ((x + r * 0.75, y + r * 0.75), (x + w - r * 0.75, y + r * 0.75),
                       (x + r * 0.75, y + h - r * 0.75), (x + w - r * 0.75, y + h - r * 0.75)):
            ctx.arc(px, py, rr, 0, 2 * math.pi)
            ctx.set_source(radial(px, py, 0, rr, [(0, rim_top), (1, rim_bot)], px - rr * 0.4, py - rr * 0.4))
            ctx.fill()


def check_badge(ctx, cx, cy, r, scale, progress):
    """Round blood seal with a bone check mark: 'this one is right'."""
    if scale <= 0:
        return
    rr = r * scale
    ctx.save()
    ctx.arc(cx + 1.5, cy + 2, rr, 0, 2 * math.pi)
    ctx.set_source_rgba(0, 0, 0, 0.55)
    ctx.fill()
    ctx.arc(cx, cy, rr, 0, 2 * math.pi)
    ctx.set_source(radial(cx, cy, 0, rr, [(0, BLOOD_BRIGHT), (1, BLOOD_DARK)], cx - rr * 0.3, cy - rr * 0.35))
    ctx.fill_preserve()
    ctx.set_source_rgb(*BONE)
    ctx.set_line_width(max(1.5, rr * 0.14))
    ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    if progress > 0:
        check_path(ctx, cx, cy + rr * 0.04, rr * 1.15, progress)
        ctx.set_line_width(rr * 0.28)
        ctx.set_source_rgb(*BONE)
        ctx.stroke()
    ctx.restore()


def _answer_frame(w, h, i, draw_face):
    """One frame of an answer control: plate + face (letter or word), with reveal i in 0..9."""
    g = REVEAL_GLOW[i]
    s = surface(w, h)
    ctx = context(s)
    m = 6.0
    px, py, pw, ph = m, m, w - 2 * m, h - 2 * m

    def plate_shape(c):
        rounded_rect(c, px - 1, py - 1, pw + 2, ph + 2, 12)
        c.fill()

    if g > 0:
        paint_surface(ctx, glow(plate_shape, w, h, 4.0, BLOOD_BRIGHT, alpha=min(1.0, 0.35 + 0.75 * g), spread=1.6))
    else:
        paint_surface(ctx, glow(plate_shape, w, h, 2.5, (0, 0, 0), alpha=0.7), 1, 2)
    plate(ctx, px, py, pw, ph, 11, heat=0.75 * g)
    draw_face(ctx, g)
    return s, (px, py, pw, ph)


def answer_letter_frames(letter):
    w, h = 136, 80
    font = VFont.get("lato_black")
    frames = []
    for i in range(10):
        def face(ctx, g):
            fill = mix(BONE, (1.0, 0.97, 0.92), g)
            cx, cy = w / 2, h / 2
            ctx.new_path()
            font.centered_path(ctx, letter, cx + 1.5, cy + 2.5, 50)
            ctx.set_source_rgba(0, 0, 0, 0.8)
            ctx.fill()
            if g > 0:
                paint_surface(ctx, glow(lambda c: (font.centered_path(c, letter, cx, cy, 50), c.fill()),
                                        w, h, 3.0, BLOOD_BRIGHT, alpha=g, spread=2.0))
            grad = linear(0, cy - 19, 0, cy + 19, [(0, fill), (1, mix(fill, BONE_SHADE, 0.55 - 0.4 * g))])
            stroke_text(ctx, font, letter, cx, cy, 50, grad, outline=INK, outline_w=1.2)

        s, (px, py, pw, ph) = _answer_frame(w, h, i, face)
        ctx = context(s)
        check_badge(ctx, px + pw - 14, py + 14, 14, REVEAL_BADGE[i], REVEAL_CHECK[i])
        frames.append(to_array(s))
    return frames


def true_false_frames(word):
    """TRUE carries a check, FALSE a cross: told apart by shape and word, not colour."""
    w, h = 200, 80
    font = VFont.get("lato_black")
    is_true = word == "TRUE"
    frames = []
    for i in range(10):
        def face(ctx, g):
            icx, icy, ir = 40, h / 2, 19
            # Icon disc: bone ring, dark centre.
            ctx.arc(icx, icy, ir, 0, 2 * math.pi)
            ctx.set_source_rgba(0, 0, 0, 0.55)
            ctx.fill_preserve()
            ctx.set_source_rgb(*mix(BONE_SHADE, BONE, 0.5 + 0.5 * g))
            ctx.set_line_width(2.5)
            ctx.stroke()
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            for lw, col in ((8.5, INK), (5.5, mix(BONE, (1, 1, 1), g))):
                ctx.new_path()
                if is_true:
                    check_path(ctx, icx, icy + 1, 26)
                else:
                    cross_path(ctx, icx, icy, 27)
                ctx.set_line_width(lw)
                ctx.set_source_rgb(*col)
                ctx.stroke()
            fill = mix(BONE, (1.0, 0.97, 0.92), g)
            size = 36 if is_true else 34
            tx = 120
            ctx.new_path()
            font.centered_path(ctx, word, tx + 1.5, h / 2 + 2.5, size)
            ctx.set_source_rgba(0, 0, 0, 0.8)
            ctx.fill()
            if g > 0:
                paint_surface(ctx, glow(lambda c: (font.centered_path(c, word, tx, h / 2, size), c.fill()),
                                        w, h, 3.0, BLOOD_BRIGHT, alpha=g, spread=2.0))
            grad = linear(0, h / 2 - 15, 0, h / 2 + 15, [(0, fill), (1, mix(fill, BONE_SHADE, 0.55 - 0.4 * g))])
            stroke_text(ctx, font, word, tx, h / 2, size, grad, outline=INK, outline_w=1.2)

        s, (px, py, pw, ph) = _answer_frame(w, h, i, face)
        ctx = context(s)
        check_badge(ctx, px + pw - 8, py + 8, 12, REVEAL_BADGE[i], REVEAL_CHECK[i])
        frames.append(to_array(s))
    return frames


def control_frame(label, w=260, h=64):
    """Menu control: bone-rimmed plate, bold bone label with a red under-glow."""
    font = VFont.get("lato_black")
    s = surface(w, h)
    ctx = context(s)
    m = 4.0

    def shape(c):
        rounded_rect(c, m, m + 1, w - 2 * m, h - 2 * m, 12)
        c.fill()

    paint_surface(ctx, glow(shape, w, h, 2.5, (0, 0, 0), alpha=0.75), 1, 2)
    plate(ctx, m, m, w - 2 * m, h - 2 * m, 12, heat=0.0, rim=3.0)
    # Blood smear across the plate, behind the label.
    ctx.save()
    rounded_rect(ctx, m + 3, m + 3, w - 2 * m - 6, h - 2 * m - 6, 9)
    ctx.clip()
    ctx.move_to(m + 10, h * 0.62)
    ctx.curve_to(w * 0.3, h * 0.48, w * 0.65, h * 0.72, w - m - 10, h * 0.56)
    ctx.curve_to(w * 0.7, h * 0.86, w * 0.3, h * 0.64, m + 10, h * 0.62)
    ctx.set_source_rgba(*BLOOD, 0.45)
    ctx.fill()
    ctx.restore()
    size = font.fit_size(label, w - 2 * m - 36, 28, 0.04)
    cx, cy = w / 2, h / 2
    ctx.new_path()
    font.centered_path(ctx, label, cx + 1.5, cy + 2, size, 0.04 * size)
    ctx.set_source_rgba(0, 0, 0, 0.85)
    ctx.fill()
    grad = linear(0, cy - size * 0.36, 0, cy + size * 0.36, [(0, BONE), (1, mix(BONE, BONE_SHADE, 0.6))])
    stroke_text(ctx, font, label, cx, cy, size, grad, outline=INK, outline_w=1.2, tracking=0.04 * size)
    return to_array(s)


def report_flag_frame(w=48, h=40):
    """The daily result's report control under a missed question's mark: a small bone-rimmed
    plate with a bone flag on a pole, the sign for 'report this'."""
    s = surface(w, h)
    ctx = context(s)
    m = 3.0

    def shape(c):
        rounded_rect(c, m, m + 1, w - 2 * m, h - 2 * m, 7)
        c.fill()

    paint_surface(ctx, glow(shape, w, h, 2.0, (0, 0, 0), alpha=0.75), 1, 2)
    plate(ctx, m, m, w - 2 * m, h - 2 * m, 7, heat=0.0, rim=2.5, rivets=False)
    px, top, bottom = w * 0.36, h * 0.24, h * 0.8
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)

    def pennant(c):
        c.move_to(px, top)
        c.curve_to(px + 6, top - 2, px + 10, top + 4, px + 17, top + 1)
        c.line_to(px + 17, top + 12)
        c.curve_to(px + 10, top + 15, px + 6, top + 9, px, top + 11)
        c.close_path()

    for lw, col in ((5, INK), (2.6, BONE)):
        ctx.new_path()
        ctx.move_to(px, top - 1)
        ctx.line_to(px, bottom)
        ctx.set_line_width(lw)
        ctx.set_source_rgb(*col)
        ctx.stroke()
    ctx.new_path()
    pennant(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.4)
    ctx.stroke_preserve()
    ctx.set_source(linear(0, top, 0, top + 12, [(0, BONE), (1, BONE_SHADE)]))
    ctx.fill()
    return to_array(s)


def set_switch_frames(w=84, h=44):
    """The sets screen's switch, one a set: frame 0 off (a dark track, the bone knob left, OFF),
    frame 1 on (a blood track, the knob right, ON), frame 2 a set that cannot be played (a
    dim track, a cross on the knob)."""
    font = VFont.get("lato_black")
    frames = []
    m, r = 4.0, (h - 8.0) / 2
    for kind in ("off", "on", "locked"):
        s = surface(w, h)
        ctx = context(s)

        def track(c):
            rounded_rect(c, m, m, w - 2 * m, h - 2 * m, r)

        rounded_rect(ctx, m + 1, m + 2, w - 2 * m, h - 2 * m, r)
        ctx.set_source_rgba(0, 0, 0, 0.6)
        ctx.fill()
        track(ctx)
        if kind == "on":
            ctx.set_source(linear(0, m, 0, h - m, [(0, BLOOD_BRIGHT), (1, BLOOD_DARK)]))
        elif kind == "off":
            ctx.set_source(linear(0, m, 0, h - m, [(0, PLATE_TOP), (1, PLATE_BOT)]))
        else:
            ctx.set_source(linear(0, m, 0, h - m, [(0, (0.2, 0.18, 0.17)), (1, (0.1, 0.09, 0.09))]))
        ctx.fill_preserve()
        ctx.set_source_rgb(*(BONE_DARK if kind == "locked" else BONE_SHADE))
        ctx.set_line_width(2.5)
        ctx.stroke()
        kx = w - m - r if kind == "on" else m + r
        ky = h / 2
        kr = r - 4
        ctx.arc(kx + 1, ky + 1.5, kr, 0, 2 * math.pi)
        ctx.set_source_rgba(0, 0, 0, 0.55)
        ctx.fill()
        ctx.arc(kx, ky, kr, 0, 2 * math.pi)
        knob = [(0, BONE), (1, BONE_SHADE)] if kind != "locked" else [(0, BONE_SHADE), (1, BONE_DARK)]
        ctx.set_source(radial(kx, ky, 0, kr, knob, kx - kr * 0.4, ky - kr * 0.4))
        ctx.fill()
        if kind == "locked":
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.new_path()
            cross_path(ctx, kx, ky, kr * 0.9)
            ctx.set_line_width(3)
            ctx.set_source_rgb(*INK)
            ctx.stroke()
        else:
            label = "ON" if kind == "on" else "OFF"
            lx = m + (w - 2 * m - 2 * r) / 2 + (0 if kind == "on" else 2 * r)
            size = 15
            ctx.new_path()
            font.centered_path(ctx, label, lx, ky, size, 0.04 * size)
            ctx.set_source_rgb(*(BONE if kind == "on" else BONE_SHADE))
            ctx.fill()
        frames.append(to_array(s))
    return frames


def _round_plate(ctx, cx, cy, r):
    ctx.arc(cx + 1, cy + 2, r, 0, 2 * math.pi)
    ctx.set_source_rgba(0, 0, 0, 0.6)
    ctx.fill()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(linear(0, cy - r, 0, cy + r, [(0, BONE), (0.5, BONE_SHADE), (1, BONE_DARK)]))
    ctx.fill()
    ctx.arc(cx, cy, r - 3, 0, 2 * math.pi)
    ctx.set_source(radial(cx, cy, 0, r, [(0, PLATE_TOP), (1, PLATE_BOT)]))
    ctx.fill()


def reset_control_frame(w=64, h=64):
    """Small round control with a circular arrow around a question mark: reset questions."""
    font = VFont.get("lato_black")
    s = surface(w, h)
    ctx = context(s)
    cx, cy, r = w / 2, h / 2, 28
    _round_plate(ctx, cx, cy, r)
    # Circular arrow.
    ar = 17
    a0, a1 = math.radians(-60), math.radians(235)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for lw, col in ((7, INK), (4.2, BLOOD_BRIGHT)):
        ctx.new_path()
        ctx.arc(cx, cy, ar, a0, a1)
        ctx.set_line_width(lw)
        ctx.set_source_rgb(*col)
        ctx.stroke()
    # Arrow head at the end of the arc, pointing along it.
    ex, ey = cx + ar * math.cos(a1), cy + ar * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    hs = 7.5
    ctx.move_to(ex + tx * hs * 1.2, ey + ty * hs * 1.2)
    ctx.line_to(ex + nx * hs - tx * hs * 0.3, ey + ny * hs - ty * hs * 0.3)
    ctx.line_to(ex - nx * hs - tx * hs * 0.3, ey - ny * hs - ty * hs * 0.3)
    ctx.close_path()
    ctx.set_source_rgb(*BLOOD_BRIGHT)
    ctx.fill_preserve()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(1.2)
    ctx.stroke()
    stroke_text(ctx, font, "?", cx, cy, 22, BONE, outline=INK, outline_w=1.2)
    return to_array(s)


def _note_path(ctx, cx, cy):
    """Two beamed quavers."""
    for hx in (cx - 9, cx + 9):
        ctx.save()
        ctx.translate(hx - 3, cy + 10)
        ctx.scale(6.5, 4.8)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.close_path()
    ctx.rectangle(cx - 6.5, cy - 12, 3.2, 22)
    ctx.rectangle(cx + 11.5, cy - 16, 3.2, 26)
    ctx.move_to(cx - 6.5, cy - 12)
    ctx.line_to(cx + 14.7, cy - 16)
    ctx.line_to(cx + 14.7, cy - 9)
    ctx.line_to(cx - 6.5, cy - 5)
    ctx.close_path()


def _speaker_path(ctx, cx, cy):
    """A speaker cone; the waves are drawn apart."""
    ctx.move_to(cx - 16, cy - 6)
    ctx.line_to(cx - 9, cy - 6)
    ctx.line_to(cx + 1, cy - 15)
    ctx.line_to(cx + 1, cy + 15)
    ctx.line_to(cx - 9, cy + 6)
    ctx.line_to(cx - 16, cy + 6)
    ctx.close_path()


def sound_switch_frames(kind, w=64, h=64):
    """A round control for music ("music", a note) or effects ("effects", a speaker): frame 0 on,
    frame 1 off (dimmed, struck through in red)."""
    frames = []
    for off in (False, True):
        s = surface(w, h)
        ctx = context(s)
        cx, cy = w / 2, h / 2
        _round_plate(ctx, cx, cy, 28)
        ctx.new_path()
        if kind == "music":
            _note_path(ctx, cx, cy)
        else:
            _speaker_path(ctx, cx - 2, cy)
        ink = mix(BONE, PLATE_BOT, 0.55) if off else BONE
        ctx.set_source_rgb(*ink)
        if kind == "music":
            ctx.fill()  # the overlapping note parts would show their seams under a stroke
        else:
            ctx.fill_preserve()
            ctx.set_source_rgb(*INK)
            ctx.set_line_width(1.2)
            ctx.stroke()
        if kind != "music" and not off:
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            for rr in (7, 13):
                ctx.new_path()
                ctx.arc(cx + 1, cy, rr, math.radians(-45), math.radians(45))
                ctx.set_line_width(3.2)
                ctx.set_source_rgb(*BONE)
                ctx.stroke()
        if off:
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            for lw, col in ((8, INK), (5, BLOOD_BRIGHT)):
                ctx.new_path()
                ctx.move_to(cx - 17, cy - 17)
                ctx.line_to(cx + 17, cy + 17)
                ctx.set_line_width(lw)
                ctx.set_source_rgb(*col)
                ctx.stroke()
        frames.append(to_array(s))
    return frames


def cheat_frame(w=96, h=96):
    """A bloodshot eye above the word CHEAT."""
    font = VFont.get("lato_black")
    s = surface(w, h)
    ctx = context(s)
    cx, cy = w / 2, 38
    ew, eh = 40, 22

    def lids(c):
        c.move_to(cx - ew, cy)
        c.curve_to(cx - ew * 0.5, cy - eh * 1.45, cx + ew * 0.5, cy - eh * 1.45, cx + ew, cy)
        c.curve_to(cx + ew * 0.5, cy + eh * 1.45, cx - ew * 0.5, cy + eh * 1.45, cx - ew, cy)
        c.close_path()

    paint_surface(ctx, glow(lambda c: (lids(c), c.fill()), w, h, 5, BLOOD_BRIGHT, alpha=0.9, spread=1.5))
    lids(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(5)
    ctx.stroke_preserve()
    ctx.set_source(radial(cx, cy, 4, ew, [(0, (1, 0.97, 0.92)), (0.6, BONE), (1, (0.75, 0.45, 0.40))]))
    ctx.fill()
    # Veins creeping in from the corners, thin and branching.
    ctx.save()
    lids(ctx)
    ctx.clip()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    wig = [0.9, -1.3, 0.6, -0.4, 1.1, -0.8, 0.3, -1.0, 0.7]
    for side in (-1, 1):
        for k, dy in enumerate((-7.0, 0.0, 6.0)):
            x0, y0 = cx + side * ew, cy + dy * 0.5
            x1, y1 = cx + side * 17, cy + dy
            xm, ym = (x0 + x1) / 2, (y0 + y1) / 2 + wig[k + (side > 0) * 3] * 3
            ctx.move_to(x0, y0)
            ctx.curve_to(xm, ym, xm, ym, x1, y1)
            ctx.set_source_rgba(*BLOOD, 0.8)
            ctx.set_line_width(1.1)
            ctx.stroke()
            ctx.move_to(xm, ym)
            ctx.line_to(xm + side * -4, ym + wig[k + 6] * 4)
            ctx.set_line_width(0.7)
            ctx.stroke()
    ctx.restore()
    # Iris and pupil.
    ctx.arc(cx, cy, 15, 0, 2 * math.pi)
    ctx.set_source(radial(cx, cy, 3, 15, [(0, BLOOD_BRIGHT), (0.7, BLOOD), (1, (0.15, 0.0, 0.01))]))
    ctx.fill()
    ctx.arc(cx, cy, 6.5, 0, 2 * math.pi)
    ctx.set_source_rgb(0.02, 0.0, 0.0)
    ctx.fill()
    ctx.arc(cx - 5, cy - 5, 3, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.fill()
    lids(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.2)
    ctx.stroke()
    stroke_text(ctx, font, "CHEAT", cx, 80, 21, BONE, outline=BLOOD_DARK, outline_w=2.4, tracking=1.0)
    return to_array(s)
