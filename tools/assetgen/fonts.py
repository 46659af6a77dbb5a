"""Copy the game's two fonts from Debian's font packages and pick their pixel sizes."""
import json
import os
import shutil

from PIL import ImageFont

# name -> (Debian package, font file, licence file in that package's docs)
FONTS = {
    "font_bobcat": ("fonts-lato", "/usr/share/fonts/truetype/lato/Lato-Bold.ttf",
                    "/usr/share/doc/fonts-lato/copyright"),
    "font_small": ("fonts-lato", "/usr/share/fonts/truetype/lato/Lato-Bold.ttf",
                   "/usr/share/doc/fonts-lato/copyright"),
    "font_wood": ("fonts-gamaliel", "/usr/share/fonts/truetype/gamaliel/Gamaliel.ttf",
                  "/usr/share/doc/fonts-gamaliel/copyright"),
}

# Quiz lines are wrapped at 42 characters (36 on the narrow layouts); these are
# deliberately wide ones: capitals, m/w and few narrow letters.
WIDE_LINES = [
    "Who played Michael Myers in Halloween 2018",
    "What was the name of the Overlook's owner?",
    "Which Wes Craven movie has Freddy Krueger?",
    "How many Warlock movies were made by 1999?",
    "Which MOVIE made Norman Bates a WWII hero?",
    "Who wore the mask in Dawn of the Mummy, W?",
]
assert all(len(line) == 42 for line in WIDE_LINES)
WIDE_LINES_36 = [line[:36] for line in WIDE_LINES]
LINE_PITCH = 40          # the game draws quiz lines 40 px apart
MAX_W_42, MAX_W_36 = 600, 520
SMALL_SIZE = 17          # labels and lines of the statistics screens, readable at 800x480
WOOD_TARGET_CAP = 40     # "LEVEL 7" caption: cap height about 40 px (font size ~56-64)


def _widths(path, size, lines):
    f = ImageFont.truetype(path, size)
    return max(f.getlength(line) for line in lines), sum(f.getmetrics())


def pick_bobcat_size(path):
    """Largest size whose widest sample lines fit and whose line height stays under the pitch."""
    best = None
    for size in range(16, 41):
        w42, lh = _widths(path, size, WIDE_LINES)
        w36, _ = _widths(path, size, WIDE_LINES_36)
        if w42 <= MAX_W_42 and w36 <= MAX_W_36 and lh < LINE_PITCH:
            best = size
    if best is None:
        raise RuntimeError("no usable size for " + path)
    return best


def pick_wood_size(path):
    """Size in 48..64 whose capital height is closest to the caption target."""
    best, err = None, None
    for size in range(48, 65):
        f = ImageFont.truetype(path, size)
        box = f.getbbox("LEVEL")
        cap = box[3] - box[1]
        e = abs(cap - WOOD_TARGET_CAP)
        if err is None or e < err:
            best, err = size, e
    return best


def build(out_dir):
    fdir = os.path.join(out_dir, "fonts")
    os.makedirs(fdir, exist_ok=True)
    table = {}
    for name, (pkg, src, lic) in FONTS.items():
        if not os.path.exists(src):
            raise SystemExit(f"missing {src}: apt-get install {pkg}")
        base = os.path.basename(src)
        shutil.copyfile(src, os.path.join(fdir, base))
        shutil.copyfile(lic, os.path.join(fdir, os.path.splitext(base)[0] + ".LICENSE.txt"))
        size = (pick_bobcat_size(src) if name == "font_bobcat"
                else SMALL_SIZE if name == "font_small" else pick_wood_size(src))
        table[name] = {"file": base, "size": size}
    with open(os.path.join(fdir, "fonts.json"), "w", newline="\n") as fh:
        json.dump(table, fh, indent=2)
        fh.write("\n")
    return table
