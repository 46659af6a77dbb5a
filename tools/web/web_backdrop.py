#!/usr/bin/python3
"""The smallest WebP of a picture for the browser build whose difference from the PNG cannot be
seen where the game shows it, or nothing when no candidate passes (the lossless file stays).

Two measures, both at the size a phone shows the picture (the 800 x 480 screen letterboxed into
a phone's 844 x 390 CSS px is 650 x 390: a factor of 0.8125):
- SSIMULACRA (libjxl's ssimulacra_main) at most 0.01, the strict end of the 0.01-0.02 its author
  gives as the threshold of "not noticed" (0 is identical);
- butteraugli (libjxl's butteraugli_main) at most 2.0 at its worst spot: its unit is one
  just-noticeable difference, and beyond 2 a difference is plainly visible. SSIMULACRA alone let
  a dark sky's faint stars go (a 3 kB backdrop); butteraugli's 1.0 is stricter than JPEG XL's
  own "visually lossless" setting (1.4 to 1.9 at its worst spot), and no lossy WebP of the red
  scenes meets it under 4:2:0.
A picture with transparency is compared composited over black and over white, the worse
counting; its alpha stays lossless, so shapes and edges do not change. Lossy first (qualities
from 80 up: plain, tuned for pictures, and without the deblocking filter, which smears the
red scenes' edges), then near-lossless; the smallest passing wins.

    web_backdrop.py SRC.png OUT.webp
Prints what it chose (options, bytes, distances), or "none" and writes nothing.
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

LIMIT = 0.01  # SSIMULACRA
SPOT_LIMIT = 2.0  # butteraugli, the worst spot
SCALE = 650 / 800
QUALITIES = (80, 85, 90, 92, 94, 96, 98, 100)
CANDIDATES = ([["-q", str(q), "-sharp_yuv"] for q in QUALITIES] +
              [["-q", str(q), "-sharp_yuv", "-preset", "picture"] for q in QUALITIES] +
              [["-q", str(q), "-sharp_yuv", "-f", "0"] for q in QUALITIES] +
              [["-lossless", "-near_lossless", str(n)] for n in (60, 40, 20, 0)])


def shown(src, tmp, name):
    """The picture as the phone shows it, over each background its pixels can meet."""
    im = Image.open(src).convert("RGBA")
    size = (round(im.width * SCALE), round(im.height * SCALE))
    opaque = im.getextrema()[3][0] == 255
    out = []
    for bg in ((0,) if opaque else (0, 255)):
        flat = Image.new("RGBA", im.size, (bg, bg, bg, 255))
        flat.alpha_composite(im)
        path = os.path.join(tmp, f"{name}-{bg}.png")
        flat.convert("RGB").resize(size, Image.LANCZOS).save(path)
        out.append(path)
    return opaque, out


def distance(a, b):
    """SSIMULACRA between two PNGs."""
    out = subprocess.run(["ssimulacra_main", a, b], check=True, capture_output=True, text=True)
    return float(out.stdout.split()[0])


def butteraugli(a, b):
    out = subprocess.run(["butteraugli_main", a, b], check=True, capture_output=True, text=True)
    return float(out.stdout.split()[0])


def main():
    src, out = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        opaque, refs = shown(src, tmp, "ref")
        webp, back = os.path.join(tmp, "a.webp"), os.path.join(tmp, "a.png")
        # -exact keeps the colour under clear pixels: the renderer's linear filter blends it
        # into the edges when a sprite is scaled.
        keep = [] if opaque else ["-exact", "-alpha_filter", "best"]
        best = None
        for opts in CANDIDATES:
            subprocess.run(["cwebp", "-quiet", *opts, *keep, "-m", "6", "-metadata", "none", src,
                            "-o", webp], check=True)
            size = os.path.getsize(webp)
            if best is not None and size >= best[0]:
                continue
            subprocess.run(["dwebp", "-quiet", webp, "-o", back], check=True)
            _, gots = shown(back, tmp, "got")
            worst = max(distance(r, g) for r, g in zip(refs, gots))
            if worst > LIMIT:
                continue
            spot = max(butteraugli(r, g) for r, g in zip(refs, gots))
            if spot <= SPOT_LIMIT:
                os.replace(webp, out)
                best = (size, " ".join(opts), worst, spot)
        if best is None:
            print("none")
        else:
            print(f"{best[1]}: {best[0]} bytes, ssimulacra {best[2]:.4f}, butteraugli {best[3]:.2f}")


if __name__ == "__main__":
    main()
