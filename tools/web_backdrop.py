#!/usr/bin/python3
"""The smallest WebP of a full-screen backdrop for the browser build whose difference from the
PNG cannot be seen where the game shows it: butteraugli's distance (its largest local
difference; 1.0 is where a difference starts to be noticed) at most LIMIT, with both pictures
scaled to the size a phone shows the game at (844 x 390 CSS px: 650 x 390). Tries lossy WebP,
then near-lossless; prints what it chose and its distance, or "none" (and writes nothing) when
no candidate passes, so the lossless file stays.

    web_backdrop.py SRC.png OUT.webp
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

LIMIT = 1.0
SHOWN = (650, 390)  # the 800 x 480 picture letterboxed into a phone's 844 x 390 CSS px
CANDIDATES = ([["-q", str(q), "-sharp_yuv"] for q in (80, 90, 95, 100)] +
              [["-lossless", "-near_lossless", str(n)] for n in (0, 20, 40, 60)])


def shown(src, dst):
    Image.open(src).convert("RGB").resize(SHOWN, Image.LANCZOS).save(dst)


def distance(a, b):
    out = subprocess.run(["butteraugli", a, b], check=True, capture_output=True, text=True)
    return float(out.stdout.split()[0])


def main():
    src, out = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        ref, got = os.path.join(tmp, "ref.png"), os.path.join(tmp, "got.png")
        webp, back = os.path.join(tmp, "a.webp"), os.path.join(tmp, "a.png")
        shown(src, ref)
        best = None
        for opts in CANDIDATES:
            subprocess.run(["cwebp", "-quiet", *opts, "-m", "6", "-metadata", "none", src, "-o",
                            webp], check=True)
            size = os.path.getsize(webp)
            if best is not None and size >= best[0]:
                continue
            subprocess.run(["dwebp", "-quiet", webp, "-o", back], check=True)
            shown(back, got)
            d = distance(ref, got)
            if d <= LIMIT:
                os.replace(webp, out)
                best = (size, " ".join(opts), d)
        print("none" if best is None else f"{best[1]}: {best[0]} bytes, butteraugli {best[2]:.2f}")


if __name__ == "__main__":
    main()
