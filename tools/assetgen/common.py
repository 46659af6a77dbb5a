"""Shared drawing helpers: cairo surfaces <-> numpy, vector text, blur, PNG output.

Everything here must be deterministic: float64 maths only, fixed PNG settings,
no metadata, no timestamps.
"""
import math
import os

import cairo
import numpy as np
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))

# Palette shared by every picture so the set reads as one style.
INK = (0.035, 0.018, 0.02)        # near-black with a red cast
PLATE_TOP = (0.17, 0.075, 0.08)
PLATE_BOT = (0.06, 0.025, 0.03)
BLOOD_DARK = (0.33, 0.02, 0.04)
BLOOD = (0.62, 0.04, 0.07)
BLOOD_BRIGHT = (0.88, 0.10, 0.12)
BONE = (0.91, 0.86, 0.76)
BONE_SHADE = (0.62, 0.56, 0.46)
BONE_DARK = (0.36, 0.32, 0.26)
MOON = (0.78, 0.80, 0.84)
STEEL = (0.70, 0.72, 0.76)

# Fonts used to draw lettering into the pictures (same files the game ships).
FONT_FILES = {
    "lato_black": "/usr/share/fonts/truetype/lato/Lato-Black.ttf",
    "lato_bold": "/usr/share/fonts/truetype/lato/Lato-Bold.ttf",
    "gamaliel": "/usr/share/fonts/truetype/gamaliel/Gamaliel.ttf",
    "bebas": "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",
}


# ---------------------------------------------------------------- surfaces

def surface(w, h):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))


def context(surf):
    ctx = cairo.Context(surf)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    return ctx


def to_array(surf):
    """Cairo ARGB32 (premultiplied, BGRA in memory) -> float64 premultiplied RGBA."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride)
    px = buf[:, : w * 4].reshape(h, w, 4)
    out = np.empty((h, w, 4), dtype=np.float64)
    out[..., 0] = px[..., 2]
    out[..., 1] = px[..., 1]
    out[..., 2] = px[..., 0]
    out[..., 3] = px[..., 3]
    return out / 255.0


def from_array(arr):
    """float64 premultiplied RGBA -> new cairo surface."""
    h, w = arr.shape[:2]
    surf = surface(w, h)
    stride = surf.get_stride()
    q = np.clip(np.rint(arr * 255.0), 0, 255).astype(np.uint8)
    q[..., :3] = np.minimum(q[..., :3], q[..., 3:4])
    data = np.zeros((h, stride), dtype=np.uint8)
    px = data[:, : w * 4].reshape(h, w, 4)
    px[..., 0] = q[..., 2]
    px[..., 1] = q[..., 1]
    px[..., 2] = q[..., 0]
    px[..., 3] = q[..., 3]
    surf.get_data()[:] = data.tobytes()
    surf.mark_dirty()
    return surf


def over(dst, src):
    """Porter-Duff OVER on premultiplied arrays."""
    return src + dst * (1.0 - src[..., 3:4])


def gaussian_kernel(sigma):
    r = max(1, int(math.ceil(sigma * 3.0)))
    k = np.array([math.exp(-(i * i) / (2.0 * sigma * sigma)) for i in range(-r, r + 1)])
    # Rounded so tiny libm differences between machines cannot leak into pixels.
    k = np.round(k / k.sum(), 12)
    return k / k.sum()


def blur_array(arr, sigma):
    if sigma <= 0:
        return arr.copy()
    k = gaussian_kernel(sigma)
    r = len(k) // 2
    a = np.pad(arr, ((r, r), (r, r)) + ((0, 0),) * (arr.ndim - 2), mode="constant")
    out = np.zeros_like(a)
    for i, kv in enumerate(k):
        out[:, r:-r] += kv * a[:, i: i + a.shape[1] - 2 * r]
    a = out
    out = np.zeros_like(a)
    for i, kv in enumerate(k):
        out[r:-r, :] += kv * a[i: i + a.shape[0] - 2 * r, :]
    return out[r:-r, r:-r]


def blur(surf, sigma):
    return from_array(blur_array(to_array(surf), sigma))


def glow(draw_fn, w, h, sigma, color, alpha=1.0, spread=1.0):
    """Blurred coloured copy of whatever draw_fn(ctx) fills, as a surface."""
    s = surface(w, h)
    c = context(s)
    c.set_source_rgba(color[0], color[1], color[2], 1.0)
    draw_fn(c)
    arr = blur_array(to_array(s), sigma)
    arr = np.clip(arr * spread, 0, 1) * alpha
    arr[..., :3] = np.minimum(arr[..., :3], arr[..., 3:4])
    return from_array(arr)


def paint_surface(ctx, surf, x=0, y=0, alpha=1.0):
    ctx.save()
    ctx.set_source_surface(surf, x, y)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


# ---------------------------------------------------------------- paths

def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *(tuple(col) + ((1.0,) if len(col) == 3 else ())))
    return g


def radial(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *(tuple(col) + ((1.0,) if len(col) == 3 else ())))
    return g


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def check_path(ctx, cx, cy, s, progress=1.0):
    """Check mark polyline centred on (cx, cy), s = overall size; drawn up to `progress`."""
    pts = [(cx - 0.42 * s, cy + 0.02 * s), (cx - 0.12 * s, cy + 0.32 * s), (cx + 0.45 * s, cy - 0.34 * s)]
    segs = [math.dist(pts[0], pts[1]), math.dist(pts[1], pts[2])]
    total = sum(segs) * max(0.0, min(1.0, progress))
    ctx.move_to(*pts[0])
    for (a, b), ln in zip(zip(pts, pts[1:]), segs):
        if total <= 0:
            break
        t = min(1.0, total / ln)
        ctx.line_to(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        total -= ln


def cross_path(ctx, cx, cy, s):
    d = 0.36 * s
    ctx.move_to(cx - d, cy - d)
    ctx.line_to(cx + d, cy + d)
    ctx.move_to(cx + d, cy - d)
    ctx.line_to(cx - d, cy + d)


# ---------------------------------------------------------------- vector text

class _CairoPen(BasePen):
    def __init__(self, glyphset, ctx, x, y, scale):
        super().__init__(glyphset)
        self.ctx, self.x, self.y, self.s = ctx, x, y, scale
        self._last = (0.0, 0.0)

    def _p(self, pt):
        return self.x + pt[0] * self.s, self.y - pt[1] * self.s

    def _moveTo(self, pt):
        self.ctx.move_to(*self._p(pt))
        self._last = pt

    def _lineTo(self, pt):
        self.ctx.line_to(*self._p(pt))
        self._last = pt

    def _curveToOne(self, p1, p2, p3):
        self.ctx.curve_to(*self._p(p1), *self._p(p2), *self._p(p3))
        self._last = p3

    def _qCurveToOne(self, p1, p2):
        p0 = self._last
        c1 = (p0[0] + 2.0 / 3.0 * (p1[0] - p0[0]), p0[1] + 2.0 / 3.0 * (p1[1] - p0[1]))
        c2 = (p2[0] + 2.0 / 3.0 * (p1[0] - p2[0]), p2[1] + 2.0 / 3.0 * (p1[1] - p2[1]))
        self._curveToOne(c1, c2, p2)

    def _closePath(self):
        self.ctx.close_path()


class VFont:
    """A TrueType font read with fontTools so lettering is drawn as real vector paths."""

    _cache = {}

    @classmethod
    def get(cls, key):
        if key not in cls._cache:
            cls._cache[key] = cls(FONT_FILES[key])
        return cls._cache[key]

    def __init__(self, path):
        self.tt = TTFont(path, lazy=False)
        self.gs = self.tt.getGlyphSet()
        self.cmap = self.tt.getBestCmap()
        self.upm = self.tt["head"].unitsPerEm
        self.hmtx = self.tt["hmtx"]
        os2 = self.tt["OS/2"]
        self.cap = getattr(os2, "sCapHeight", 0) or int(self.upm * 0.7)
        self.kern = self._read_kerning()

    def _read_kerning(self):
        pairs = {}
        if "GPOS" not in self.tt:
            return pairs
        gpos = self.tt["GPOS"].table
        if not gpos.LookupList:
            return pairs
        kern_lookups = set()
        for fr in gpos.FeatureList.FeatureRecord:
            if fr.FeatureTag == "kern":
                kern_lookups.update(fr.Feature.LookupListIndex)
        for li in sorted(kern_lookups):
            lookup = gpos.LookupList.Lookup[li]
            for st in lookup.SubTable:
                if lookup.LookupType == 9:
                    st = st.ExtSubTable
                if getattr(st, "LookupType", 2) != 2 and lookup.LookupType not in (2, 9):
                    continue
                if not hasattr(st, "Format"):
                    continue
                cov = st.Coverage.glyphs
                if st.Format == 1:
                    for i, first in enumerate(cov):
                        for rec in st.PairSet[i].PairValueRecord:
                            v = rec.Value1
                            adv = getattr(v, "XAdvance", 0) if v else 0
                            pairs.setdefault((first, rec.SecondGlyph), adv)
                elif st.Format == 2:
                    cd1 = st.ClassDef1.classDefs
                    cd2 = st.ClassDef2.classDefs
                    seconds = {}
                    for g, c in cd2.items():
                        seconds.setdefault(c, []).append(g)
                    for first in cov:
                        c1 = cd1.get(first, 0)
                        row = st.Class1Record[c1].Class2Record
                        for c2, rec in enumerate(row):
                            v = rec.Value1
                            adv = getattr(v, "XAdvance", 0) if v else 0
                            if adv and c2 in seconds:
                                for g in seconds[c2]:
                                    pairs.setdefault((first, g), adv)
        return pairs

    def glyphs(self, text):
        return [self.cmap.get(ord(ch), ".notdef") for ch in text]

    def layout(self, text, size, tracking=0.0):
        """[(glyph, x)] at font size `size` px plus total advance width."""
        s = size / self.upm
        names = self.glyphs(text)
        out, x = [], 0.0
        for i, g in enumerate(names):
            out.append((g, x))
            x += self.hmtx[g][0] * s + tracking
            if i + 1 < len(names):
                x += self.kern.get((g, names[i + 1]), 0) * s
        return out, x - (tracking if names else 0.0)

    def width(self, text, size, tracking=0.0):
        return self.layout(text, size, tracking)[1]

    def text_path(self, ctx, text, x, y, size, tracking=0.0):
        """Append the outline of `text` with its baseline starting at (x, y)."""
        s = size / self.upm
        placed, _ = self.layout(text, size, tracking)
        for g, gx in placed:
            pen = _CairoPen(self.gs, ctx, x + gx, y, s)
            self.gs[g].draw(pen)

    def centered_path(self, ctx, text, cx, cy, size, tracking=0.0):
        """Outline of `text` centred horizontally on cx with its cap height centred on cy."""
        w = self.width(text, size, tracking)
        capk = self.cap / self.upm * size
        self.text_path(ctx, text, cx - w / 2.0, cy + capk / 2.0, size, tracking)

    def fit_size(self, text, max_w, max_size, tracking_em=0.0):
        size = max_size
        while size > 4 and self.width(text, size, tracking_em * size) > max_w:
            size -= 0.5
        return size


def stroke_text(ctx, font, text, cx, cy, size, fill, outline=None, outline_w=0.0, tracking=0.0):
    """Centred lettering: outline stroked under the fill so the fill keeps its full weight."""
    ctx.new_path()
    font.centered_path(ctx, text, cx, cy, size, tracking)
    path = ctx.copy_path()
    if outline is not None and outline_w > 0:
        ctx.set_source_rgba(*(tuple(outline) + ((1.0,) if len(outline) == 3 else ())))
        ctx.set_line_width(outline_w * 2)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
        ctx.append_path(path)
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        ctx.set_source_rgba(*(tuple(fill) + ((1.0,) if len(fill) == 3 else ())))
    ctx.fill()


# ---------------------------------------------------------------- noise

def value_noise(h, w, cell, rng, octaves=4, persistence=0.5, cell_y=None, wrap_x=False):
    """Smooth fractal value noise in [0, 1], float64, from bilinear-upsampled random grids.

    cell is the horizontal feature size in px (cell_y the vertical one, default equal);
    wrap_x makes the field tile horizontally.
    """
    total = np.zeros((h, w))
    amp, norm = 1.0, 0.0
    cx = float(cell)
    cy = float(cell_y if cell_y is not None else cell)
    for _ in range(octaves):
        gh, gw = int(math.ceil(h / cy)) + 2, int(math.ceil(w / cx)) + 2
        grid = rng.random((gh, gw))
        if wrap_x:
            gw = max(1, int(round(w / cx)))
            grid = grid[:, :gw]
            grid = np.concatenate([grid, grid[:, :2]], axis=1)
            sx = gw / float(w)
        else:
            sx = 1.0 / cx
        ys = np.arange(h) / cy
        xs = np.arange(w) * sx
        y0 = np.floor(ys).astype(int)
        x0 = np.floor(xs).astype(int)
        fy = ys - y0
        fx = xs - x0
        fy = fy * fy * (3 - 2 * fy)
        fx = fx * fx * (3 - 2 * fx)
        a = grid[y0][:, x0]
        b = grid[y0][:, x0 + 1]
        c = grid[y0 + 1][:, x0]
        d = grid[y0 + 1][:, x0 + 1]
        top = a + (b - a) * fx[None, :]
        bot = c + (d - c) * fx[None, :]
        total += amp * (top + (bot - top) * fy[:, None])
        norm += amp
        amp *= persistence
        cx = max(1.0, cx / 2.0)
        cy = max(1.0, cy / 2.0)
    return total / norm


def array_from_value(h, w, rgb, alpha):
    """Premultiplied RGBA array of one colour with a per-pixel alpha map."""
    out = np.empty((h, w, 4))
    for i in range(3):
        out[..., i] = rgb[i] * alpha
    out[..., 3] = alpha
    return out


# ---------------------------------------------------------------- output

def to_rgba8(arr):
    """Premultiplied float -> straight RGBA uint8."""
    a = np.clip(arr[..., 3], 0, 1)
    rgb = np.zeros(arr.shape[:2] + (3,))
    nz = a > 0
    for i in range(3):
        ch = rgb[..., i]
        ch[nz] = np.clip(arr[..., i][nz] / a[nz], 0, 1)
    out = np.empty(arr.shape[:2] + (4,), dtype=np.uint8)
    out[..., :3] = np.rint(rgb * 255.0).astype(np.uint8)
    out[..., 3] = np.rint(a * 255.0).astype(np.uint8)
    out[..., :3][out[..., 3] == 0] = 0
    return out


def save_png(img, path):
    """Write RGBA PNG with fixed settings and no metadata chunks."""
    if isinstance(img, cairo.ImageSurface):
        img = to_array(img)
    if isinstance(img, np.ndarray) and img.dtype != np.uint8:
        img = to_rgba8(img)
    if isinstance(img, np.ndarray):
        img = Image.fromarray(img, "RGBA")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format="PNG", optimize=False, compress_level=9)


def sheet(frames, columns=None):
    """Lay frames (float arrays, same size) left to right, wrapping after `columns`."""
    n = len(frames)
    h, w = frames[0].shape[:2]
    cols = columns or n
    rows = (n + cols - 1) // cols
    out = np.zeros((rows * h, cols * w, 4))
    for i, f in enumerate(frames):
        r, c = divmod(i, cols)
        out[r * h:(r + 1) * h, c * w:(c + 1) * w] = f
    return out
