"""The house banners in the standard ad-slot sizes: a few tips about the game, shown in turn."""
import math
import os

import cairo
import numpy as np

from common import (BLOOD, BLOOD_BRIGHT, BLOOD_DARK, BONE, INK, VFont, context, from_array, linear, radial,
                    rounded_rect, save_png, stroke_text, surface, to_array)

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


def _tag(ctx, w, h, label="TIP"):
    font = VFont.get("lato_black")
    tw, th = 22, 11
    rounded_rect(ctx, w - tw - 3, h - th - 3, tw, th, 2)
    ctx.set_source_rgba(*BONE, 0.9)
    ctx.fill()
    stroke_text(ctx, font, label, w - 3 - tw / 2, h - 3 - th / 2, 8.0, INK)


def _cheat_icon():
    import buttons
    return buttons.cheat_frame()


def _award_icon(draw_name):
    import awards
    for name, draw, glow in awards.AWARDS:
        if name == draw_name:
            return awards.award_frames(draw, glow)[1]
    raise KeyError(draw_name)


def _mark_icon():
    import hud
    return hud.mark_frames()[0]


# The designs the banner shows: tips about the game itself (the player is already playing it;
# an advert for it would be wasted), each for the moment it fits; the game asks for one by its
# place here. (icon, headline, line of text)
TIPS = [
    (_cheat_icon, "STUCK? ASK THE EYE", "Once a level it shows the right answer."),
    (lambda: _award_icon("spr_trophy"), "NINE AWARDS TO EARN", "Every level you finish lights one up."),
    (lambda: _award_icon("spr_award_knife"), "ONE SLIP AND IT'S OVER", "100 right answers in a row win it all."),
    # For the winner, who has every award already.
    (_mark_icon, "TRY THE DAILY ROUND", "Ten new questions a day, the same for all."),
]


def _paint_icon(ctx, arr, x, y, size):
    img = from_array(arr)
    ih, iw = arr.shape[:2]
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(size / iw, size / ih)
    ctx.set_source_surface(img, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()


def _two_lines(font, text, size):
    """The text split at the word that makes its longer line shortest."""
    words = text.split()
    splits = [(" ".join(words[:i]), " ".join(words[i:])) for i in range(1, len(words))]
    return min(splits, key=lambda p: max(font.width(p[0], size), font.width(p[1], size)))


def tip_banner(w, h, tip):
    icon_fn, headline, text = tip
    rng = np.random.default_rng(w * 1000 + h + 7 * TIPS.index(tip))
    head_font = VFont.get("bebas")
    text_font = VFont.get("lato_black")
    s = surface(w, h)
    ctx = context(s)
    _backdrop(ctx, w, h, rng)
    icon = icon_fn()
    if h >= 200:
        # Medium rectangle: icon on top, headline, the text on two lines.
        _paint_icon(ctx, icon, w / 2 - 50, 18, 100)
        size = head_font.fit_size(headline, w - 36, 40, 0.03)
        stroke_text(ctx, head_font, headline, w / 2, 146, size, BLOOD_BRIGHT, outline=INK, outline_w=1.5,
                    tracking=size * 0.03)
        tsize = 17
        for i, line in enumerate(_two_lines(text_font, text, tsize)):
            stroke_text(ctx, text_font, line, w / 2, 185 + i * 23, tsize, BONE)
    else:
        pad = max(4, h * 0.1)
        isz = h - 2 * pad
        _paint_icon(ctx, icon, pad, pad, isz)
        x0 = pad + isz + pad
        x1 = w - pad - 26
        cx, avail = (x0 + x1) / 2, x1 - x0
        size = head_font.fit_size(headline, avail, min(h * 0.46, 48), 0.03)
        stroke_text(ctx, head_font, headline, cx, h * 0.36, size, BLOOD_BRIGHT, outline=INK, outline_w=1.2,
                    tracking=size * 0.03)
        tsize = text_font.fit_size(text, avail, min(h * 0.24, 18))
        stroke_text(ctx, text_font, text, cx, h * 0.74, tsize, BONE)
    _tag(ctx, w, h)
    arr = to_array(s)
    arr[..., 3] = 1.0
    return arr


def banner_files(w, h):
    """File names of one size's designs, in the order the banner shows them."""
    return [f"banner_{w}x{h}.png"] + [f"banner_{w}x{h}_{i}.png" for i in range(1, len(TIPS))]


def build(out_dir):
    adir = os.path.join(out_dir, "ads")
    os.makedirs(adir, exist_ok=True)
    for w, h in SIZES:
        for tip, file in zip(TIPS, banner_files(w, h)):
            save_png(tip_banner(w, h, tip), os.path.join(adir, file))
