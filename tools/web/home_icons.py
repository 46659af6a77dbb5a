#!/usr/bin/python3
"""The home screen's icons, drawn by the asset generator's own icon code: 192 and 512 px, and a
maskable 512 px one that keeps the picture inside the middle 80 % that every mask shape leaves.

    home_icons.py OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assetgen"))
import icons  # noqa: E402
from common import save_png  # noqa: E402
from PIL import Image  # noqa: E402

for size in (192, 512):
    save_png(icons.render_png(size), os.path.join(sys.argv[1], f"icon_{size}.png"))
inner = 384  # of 512: inside the maskable safe zone (a circle of 80 % the width)
save_png(icons.render_png(inner), os.path.join(sys.argv[1], "icon_inner.png"))
pic = Image.open(os.path.join(sys.argv[1], "icon_inner.png")).convert("RGBA")
os.remove(os.path.join(sys.argv[1], "icon_inner.png"))
full = Image.new("RGBA", (512, 512), (0, 0, 0, 255))
full.alpha_composite(pic, ((512 - inner) // 2, (512 - inner) // 2))
full.convert("RGB").save(os.path.join(sys.argv[1], "icon_maskable_512.png"), optimize=True)
