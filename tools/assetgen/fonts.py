"""Copy the game's two fonts from Debian's font packages and pick their pixel sizes."""
import json
import os
import shutil

from PIL import ImageFont

# name -> (Debian package, font file, licence file in that package's docs)
# The help text is drawn three times, 2 px right and 3 px up each pass: only a face whose strokes
# are wider than that overlaps into one word with an edge; League Spartan Black's are, at the
# size the quiz column allows (Lato's heaviest are not). The level caption needs a V, a 1 and a 0
# that no one misreads: Bebas Neue's plain capitals and lining figures.
FONTS = {
    "font_bobcat": ("fonts-league-spartan",
                    "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf",
                    "/usr/share/doc/fonts-league-spartan/copyright"),
    # The statistics screens' lines and labels: the text face, small.
    "font_small": ("fonts-league-spartan",
                   "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf",
                   "/usr/share/doc/fonts-league-spartan/copyright"),
    "font_wood": ("fonts-bebas-neue", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",
                  "/usr/share/doc/fonts-bebas-neue/copyright"),
}


def otf_to_ttf(src, dst):
    """Writes a CFF-outline font as TrueType outlines (same glyphs, quadratic curves), so every
    font the game ships is one format; a format change only, which the OFL permits."""
    from fontTools.pens.cu2quPen import Cu2QuPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import TTFont, newTable

    font = TTFont(src, recalcTimestamp=False)
    order = font.getGlyphOrder()
    glyphs = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(None)
        glyphs[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    font["maxp"].tableVersion = 0x00010000
    for attr in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                 "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                 "maxComponentElements"):
        setattr(font["maxp"], attr, 0)
    font["maxp"].maxZones = 1
    font["maxp"].maxComponentDepth = 0
    font["head"].indexToLocFormat = 0
    font["head"].glyphDataFormat = 0
    font["post"].formatType = 2.0
    font["post"].extraNames = []
    font["post"].mapping = {}
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    font.sfntVersion = "\x00\x01\x00\x00"
    font.save(dst, reorderTables=True)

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
SMALL_SIZE = 16          # the statistics screens' lines and labels, readable at 800x480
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
        stem = os.path.splitext(os.path.basename(src))[0]
        base = stem + ".ttf"
        dst = os.path.join(fdir, base)
        if src.endswith(".otf"):
            otf_to_ttf(src, dst)
        else:
            shutil.copyfile(src, dst)
        shutil.copyfile(lic, os.path.join(fdir, stem + ".LICENSE.txt"))
        size = (pick_bobcat_size(dst) if name == "font_bobcat"
                else SMALL_SIZE if name == "font_small" else pick_wood_size(dst))
        table[name] = {"file": base, "size": size}
    with open(os.path.join(fdir, "fonts.json"), "w", newline="\n") as fh:
        json.dump(table, fh, indent=2)
        fh.write("\n")
    return table
