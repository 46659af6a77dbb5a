"""House ad banners in the standard ad-slot sizes, for our own game."""
import math
import os

import numpy as np

import icons
from common import (BLOOD, BLOOD_BRIGHT, BLOOD_DARK, BONE, BONE_SHADE, INK, VFont, context, linear, radial,
                    rounded_rect, save_png, stroke_text, surface, to_array, value_noise, array_from_value, over)

STUDIO = "GRIM LANTERN GAMES"
SIZES = [(320, 50), (320, 100), (468, 60), (728, 90), (300, 250)]


def _backdrop(ctx, w, h, rng):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(linear(0, 0, 0, h, [(0, (0.12, 0.02, 0.03)), (1, (0.03, 0.01, 0.015))]))
    ctx.fill()
    ctx.save()
    ctx.translate(w * 0.5, h * 0.5)
    ctx.scale(w * 0.6, h * 0.8)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source(radial(w * 0.5, h * 0.5, 0, max(w, h) * 0.6, [(0, (0.5, 0.02, 0.05, 0.35)), (1, (0, 0, 0, 0))]))
    ctx.fill()
    # Drips along the top edge.
    ctx.move_to(0, 0)
    x = 0.0
    dh = max(3.0, h * 0.05)
    while x < w:
        dw = 6 + rng.random() * 16
        ln = dh + rng.random() * (h * 0.22 if rng.random() < 0.3 else dh)
        ctx.line_to(x, dh)
        ctx.curve_to(x + dw * 0.2, dh, x + dw * 0.3, ln, x + dw * 0.5, ln)
        ctx.curve_to(x + dw * 0.7, ln, x + dw * 0.8, dh, x + dw, dh)
        x += dw
    ctx.line_to(w, 0)
    ctx.close_path()
    ctx.set_source(linear(0, 0, 0, h * 0.25, [(0, BLOOD), (1, BLOOD_DARK)]))
    ctx.fill()
    ctx.rectangle(1, 1, w - 2, h - 2)
    ctx.set_source_rgba(*BONE, 0.85)
    ctx.set_line_width(2)
    ctx.stroke()


def _cta(ctx, x, y, w, h, label):
    font = VFont.get("lato_black")
    rounded_rect(ctx, x, y, w, h, h * 0.3)
    ctx.set_source(linear(0, y, 0, y + h, [(0, BONE), (1, BONE_SHADE)]))
    ctx.fill()
    rounded_rect(ctx, x + 2, y + 2, w - 4, h - 4, h * 0.3 - 2)
    ctx.set_source(linear(0, y, 0, y + h, [(0, BLOOD_BRIGHT), (1, BLOOD_DARK)]))
    ctx.fill()
    size = font.fit_size(label, w - h * 0.6, h * 0.5, 0.04)
    stroke_text(ctx, font, label, x + w / 2, y + h / 2, size, BONE, outline=INK, outline_w=1.0, tracking=size * 0.04)


def _ad_tag(ctx, w, h):
    font = VFont.get("lato_black")
    tw, th = 20, 11
    rounded_rect(ctx, w - tw - 3, h - th - 3, tw, th, 2)
    ctx.set_source_rgba(*BONE, 0.9)
    ctx.fill()
    stroke_text(ctx, font, "AD", w - 3 - tw / 2, h - 3 - th / 2, 8.5, INK)


def banner(w, h):
    rng = np.random.default_rng(w * 1000 + h)
    title_font = VFont.get("gamaliel")
    text_font = VFont.get("lato_black")
    s = surface(w, h)
    ctx = context(s)
    _backdrop(ctx, w, h, rng)
    title = "HORROR TRIVIA"
    if h >= 200:
        # Medium rectangle: stacked layout.
        icons.draw(ctx, w / 2 - 45, 22, 90)
        size = title_font.fit_size(title, w - 30, 44)
        stroke_text(ctx, title_font, title, w / 2, 140, size, BLOOD_BRIGHT, outline=BONE, outline_w=1.6)
        stroke_text(ctx, text_font, "How much do you know", w / 2, 172, 15, BONE)
        stroke_text(ctx, text_font, "about horror films?", w / 2, 191, 15, BONE)
        _cta(ctx, w / 2 - 70, 206, 140, 30, "PLAY FREE")
        stroke_text(ctx, text_font, STUDIO, w / 2, 244, 7.5, BONE_SHADE, tracking=1.0)
    else:
        pad = max(4, h * 0.1)
        isz = h - 2 * pad
        icons.draw(ctx, pad, pad, isz)
        cta_w = min(130, w * 0.26)
        cta_h = min(34, h * 0.5)
        if not (h >= 90 and w < 400):
            _cta(ctx, w - cta_w - pad - 4, (h - cta_h) / 2, cta_w, cta_h, "PLAY FREE")
        x0 = pad + isz + pad
        x1 = w - cta_w - pad - 4 - pad
        cx = (x0 + x1) / 2
        avail = x1 - x0
        if h >= 90 and w < 400:
            # Small rectangle: title on top, tagline and button underneath.
            x1 = w - pad - 4
            cx = (x0 + x1) / 2
            avail = x1 - x0
            ctx.new_path()
            size = title_font.fit_size(title, avail, h * 0.3)
            stroke_text(ctx, title_font, title, cx, h * 0.24, size, BLOOD_BRIGHT, outline=BONE, outline_w=1.4)
            tsize = text_font.fit_size("Test your horror knowledge", avail, h * 0.15)
            stroke_text(ctx, text_font, "Test your horror knowledge", cx, h * 0.5, tsize, BONE)
            _cta(ctx, cx - 60, h * 0.63, 120, h * 0.28, "PLAY FREE")
        elif h >= 90:
            size = title_font.fit_size(title, avail, h * 0.42)
            stroke_text(ctx, title_font, title, cx, h * 0.40, size, BLOOD_BRIGHT, outline=BONE, outline_w=1.6)
            tsize = text_font.fit_size("How much do you know about horror films?", avail, h * 0.17)
            stroke_text(ctx, text_font, "How much do you know about horror films?", cx, h * 0.72, tsize, BONE)
            stroke_text(ctx, text_font, STUDIO, cx, h * 0.9, max(6.5, h * 0.07), BONE_SHADE, tracking=1.0)
        elif h >= 60:
            size = title_font.fit_size(title, avail, h * 0.5)
            stroke_text(ctx, title_font, title, cx, h * 0.40, size, BLOOD_BRIGHT, outline=BONE, outline_w=1.3)
            tsize = text_font.fit_size("Test your horror movie knowledge", avail, h * 0.2)
            stroke_text(ctx, text_font, "Test your horror movie knowledge", cx, h * 0.76, tsize, BONE)
        else:
            size = title_font.fit_size(title, avail, h * 0.52)
            stroke_text(ctx, title_font, title, cx, h * 0.42, size, BLOOD_BRIGHT, outline=BONE, outline_w=1.1)
            tsize = text_font.fit_size("Free horror movie quiz", avail, h * 0.2)
            stroke_text(ctx, text_font, "Free horror movie quiz", cx, h * 0.8, tsize, BONE)
    _ad_tag(ctx, w, h)
    arr = to_array(s)
    arr[..., 3] = 1.0
    return arr


def build(out_dir):
    adir = os.path.join(out_dir, "ads")
    os.makedirs(adir, exist_ok=True)
    for w, h in SIZES:
        save_png(banner(w, h), os.path.join(adir, f"banner_{w}x{h}.png"))
