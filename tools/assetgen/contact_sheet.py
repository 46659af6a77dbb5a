#!/usr/bin/python3
"""Review sheet: every sprite of the manifest, every frame, labelled, over a checkerboard.

    /usr/bin/python3 tools/assetgen/contact_sheet.py --out sheet.png [--assets DIR]
"""
import argparse
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
SHEET_W = 1800
THUMB_MAX = (200, 120)   # full-screen frames are shown at quarter size
PAD = 6
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def checker(w, h, cell=8):
    img = Image.new("RGBA", (w, h), (70, 70, 70, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, cell):
        for x in range((y // cell % 2) * cell, w, cell * 2):
            d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(100, 100, 100, 255))
    return img


def frames_of(entry, sheet):
    w, h, n = entry["width"], entry["height"], entry["frames"]
    cols = entry.get("columns", n)
    scale = entry.get("scale", 1)
    out = []
    for i in range(n):
        r, c = divmod(i, cols)
        f = sheet.crop((c * w, r * h, (c + 1) * w, (r + 1) * h))
        if scale != 1:
            f = f.resize((w * scale, h * scale), Image.BILINEAR)
        out.append(f)
    return out


def thumb(f):
    w, h = f.size
    k = min(THUMB_MAX[0] / w, THUMB_MAX[1] / h) if (w >= 700 or h >= 400) else 1.0
    if k < 1.0:
        f = f.resize((max(1, round(w * k)), max(1, round(h * k))), Image.LANCZOS)
    return f, k


def build(assets, out_path):
    with open(os.path.join(assets, "sprites", "manifest.json")) as fh:
        manifest = json.load(fh)
    try:
        font = ImageFont.truetype(LABEL_FONT, 13)
        head = ImageFont.truetype(LABEL_FONT, 16)
    except OSError:
        font = head = ImageFont.load_default()
    blocks = []
    for name, entry in manifest.items():
        if "files" in entry:
            frames = [Image.open(os.path.join(assets, "sprites", f)).convert("RGBA") for f in entry["files"]]
            if entry.get("scale", 1) != 1:
                k = entry["scale"]
                frames = [f.resize((f.width * k, f.height * k), Image.BILINEAR) for f in frames]
        else:
            sheet = Image.open(os.path.join(assets, "sprites", entry["file"])).convert("RGBA")
            frames = frames_of(entry, sheet)
        thumbs = [thumb(f) for f in frames]
        k = thumbs[0][1]
        dw, dh = frames[0].size
        title = f"{name}  {entry['frames']} fr  {dw}x{dh}" + (f"  (shown x{k:.2f})" if k < 1 else "") + \
            (f"  stored x1/{entry['scale']}" if entry.get("scale") else "")
        # Flow frames into rows.
        rows, row, x = [], [], PAD
        for i, (t, _) in enumerate(thumbs):
            if x + t.width + PAD > SHEET_W and row:
                rows.append(row)
                row, x = [], PAD
            row.append((i, t, x))
            x += t.width + PAD
        rows.append(row)
        rh = thumbs[0][0].height + 18
        bh = 24 + len(rows) * (rh + PAD)
        block = Image.new("RGBA", (SHEET_W, bh), (28, 24, 26, 255))
        d = ImageDraw.Draw(block)
        d.text((PAD, 3), title, font=head, fill=(235, 225, 205, 255))
        for ri, r in enumerate(rows):
            y = 24 + ri * (rh + PAD)
            for i, t, x in r:
                bg = checker(t.width, t.height)
                bg.alpha_composite(t)
                block.paste(bg, (x, y))
                d.text((x + 2, y + t.height + 2), str(i), font=font, fill=(220, 200, 170, 255))
        blocks.append(block)
    total = sum(b.height for b in blocks) + PAD * (len(blocks) + 1)
    out = Image.new("RGBA", (SHEET_W, total), (12, 10, 11, 255))
    y = PAD
    for b in blocks:
        out.paste(b, (0, y))
        y += b.height + PAD
    out.save(out_path, format="PNG", optimize=False, compress_level=6)
    return out.size


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--assets", default=os.path.join(REPO, "assets"))
    args = ap.parse_args(argv)
    w, h = build(args.assets, args.out)
    print(f"{args.out}: {w}x{h}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
