"""Application icon: one vector description rendered to PNG (cairo) and written as SVG text."""
import math
import os

import cairo

from common import context, rounded_rect, save_png, surface

VIEW = 256.0
CX, CY, S = 128.0, 122.0, 168.0


def _p(u, v):
    return (round(CX + u * S, 3), round(CY + v * S, 3))


# Shapes in a 256x256 box. Fills: ("rgb", r, g, b[, a]), ("linear", x0, y0, x1, y1, stops),
# ("radial", cx, cy, r, stops); stops are (offset, (r, g, b, a)).
def shapes():
    skull = [("M", _p(-0.30, 0.18)), ("C", _p(-0.46, 0.02), _p(-0.46, -0.42), _p(0, -0.44)),
             ("C", _p(0.46, -0.42), _p(0.46, 0.02), _p(0.30, 0.18)), ("L", _p(0.22, 0.40)),
             ("C", _p(0.10, 0.47), _p(-0.10, 0.47), _p(-0.22, 0.40)), ("Z",)]
    nose = [("M", _p(0, 0.07)), ("L", _p(-0.055, 0.17)), ("L", _p(0.055, 0.17)), ("Z",)]
    drip = [("M", _p(0.125, 0.0)), ("L", _p(0.195, 0.0)),
            ("C", _p(0.185, 0.06), _p(0.18, 0.12), _p(0.183, 0.17)),
            ("C", _p(0.19, 0.215), _p(0.13, 0.215), _p(0.137, 0.17)),
            ("C", _p(0.14, 0.12), _p(0.135, 0.06), _p(0.125, 0.0)), ("Z",)]
    teeth = [("M", _p(-0.17, 0.30)), ("L", _p(0.17, 0.30))]
    for k in range(-2, 3):
        teeth += [("M", _p(k * 0.075, 0.26)), ("L", _p(k * 0.075, 0.42))]
    bone = (0.91, 0.86, 0.76, 1.0)
    ink = (0.035, 0.018, 0.02, 1.0)
    return [
        ("rrect", (8, 8, 240, 240, 44), ("linear", 0, 8, 0, 248, [(0, (0.2, 0.03, 0.05, 1)), (1, (0.04, 0.01, 0.015, 1))]), None, 0),
        ("rrect", (8, 8, 240, 240, 44), ("radial", 128, 110, 150, [(0, (0.75, 0.06, 0.08, 0.75)), (1, (0.3, 0.0, 0.02, 0.0))]), None, 0),
        ("rrect", (12, 12, 232, 232, 40), None, bone, 6),
        ("path", skull, ("radial", 118, 80, 120, [(0, (1.0, 0.97, 0.9, 1)), (0.6, bone), (1, (0.62, 0.56, 0.46, 1))]), ink, 7),
        ("ellipse", (*_p(-0.16, -0.06), 0.11 * S, 0.095 * S, -0.25), ("rgb", 0.06, 0.0, 0.01), None, 0),
        ("ellipse", (*_p(0.16, -0.06), 0.11 * S, 0.095 * S, 0.25), ("rgb", 0.06, 0.0, 0.01), None, 0),
        ("path", nose, ("rgb", 0.06, 0.0, 0.01), None, 0),
        ("path", teeth, None, ink, 4),
        ("path", drip, ("linear", 0, 110, 0, 180, [(0, (0.9, 0.1, 0.12, 1)), (1, (0.5, 0.02, 0.05, 1))]), None, 0),
        ("ellipse", (*_p(-0.15, -0.06), 0.03 * S, 0.03 * S, 0.0), ("rgb", 0.88, 0.1, 0.12), None, 0),
        ("ellipse", (*_p(0.15, -0.06), 0.03 * S, 0.03 * S, 0.0), ("rgb", 0.88, 0.1, 0.12), None, 0),
    ]


# ---------------------------------------------------------------- cairo

def _cairo_fill(f):
    kind = f[0]
    if kind == "rgb":
        return cairo.SolidPattern(*f[1:4], f[4] if len(f) > 4 else 1.0)
    if kind == "linear":
        g = cairo.LinearGradient(*f[1:5])
        stops = f[5]
    else:
        g = cairo.RadialGradient(f[1], f[2], 0, f[1], f[2], f[3])
        stops = f[4]
    for off, c in stops:
        g.add_color_stop_rgba(off, *c)
    return g


def _cairo_shape(ctx, kind, geo):
    if kind == "rrect":
        rounded_rect(ctx, *geo)
    elif kind == "ellipse":
        cx, cy, rx, ry, rot = geo
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(rot)
        ctx.scale(rx, ry)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
    else:
        for cmd in geo:
            if cmd[0] == "M":
                ctx.move_to(*cmd[1])
            elif cmd[0] == "L":
                ctx.line_to(*cmd[1])
            elif cmd[0] == "C":
                ctx.curve_to(*cmd[1], *cmd[2], *cmd[3])
            else:
                ctx.close_path()


def draw(ctx, x=0.0, y=0.0, size=VIEW):
    """Draw the icon into ctx with its top-left at (x, y) and the given size."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(size / VIEW, size / VIEW)
    for kind, geo, fill, stroke, lw in shapes():
        ctx.new_path()
        _cairo_shape(ctx, kind, geo)
        if fill is not None:
            ctx.set_source(_cairo_fill(fill))
            ctx.fill_preserve()
        if stroke is not None:
            ctx.set_source_rgba(*stroke)
            ctx.set_line_width(lw)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.stroke()
        ctx.new_path()
    ctx.restore()


def render_png(size):
    s = surface(size, size)
    ctx = context(s)
    draw(ctx, 0, 0, size)
    return s


# ---------------------------------------------------------------- SVG

def _hex(c):
    return "#%02x%02x%02x" % tuple(int(round(v * 255)) for v in c[:3])


def _svg_paint(f, defs, ident):
    if f[0] == "rgb":
        a = f[4] if len(f) > 4 else 1.0
        return f'fill="{_hex(f[1:4])}"' + (f' fill-opacity="{a:g}"' if a < 1 else "")
    if f[0] == "linear":
        head = f'<linearGradient id="{ident}" gradientUnits="userSpaceOnUse" x1="{f[1]:g}" y1="{f[2]:g}" x2="{f[3]:g}" y2="{f[4]:g}">'
        stops, tail = f[5], "</linearGradient>"
    else:
        head = f'<radialGradient id="{ident}" gradientUnits="userSpaceOnUse" cx="{f[1]:g}" cy="{f[2]:g}" r="{f[3]:g}">'
        stops, tail = f[4], "</radialGradient>"
    body = "".join(f'<stop offset="{o:g}" stop-color="{_hex(c)}" stop-opacity="{c[3]:g}"/>' for o, c in stops)
    defs.append(head + body + tail)
    return f'fill="url(#{ident})"'


def svg_text():
    defs, body = [], []
    for i, (kind, geo, fill, stroke, lw) in enumerate(shapes()):
        paint = _svg_paint(fill, defs, f"g{i}") if fill is not None else 'fill="none"'
        if stroke is not None:
            paint += f' stroke="{_hex(stroke)}" stroke-width="{lw:g}" stroke-linejoin="round" stroke-linecap="round"'
        if kind == "rrect":
            x, y, w, h, r = geo
            body.append(f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" {paint}/>')
        elif kind == "ellipse":
            cx, cy, rx, ry, rot = geo
            body.append(f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" '
                        f'transform="rotate({math.degrees(rot):.3f} {cx:g} {cy:g})" {paint}/>')
        else:
            d = []
            for cmd in geo:
                if cmd[0] == "Z":
                    d.append("Z")
                else:
                    d.append(cmd[0] + " ".join(f"{a:g},{b:g}" for a, b in cmd[1:]))
            body.append(f'<path d="{" ".join(d)}" {paint}/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            '<title>Horror Trivia</title>\n'
            "<defs>" + "".join(defs) + "</defs>\n" + "\n".join(body) + "\n</svg>\n")


def build(out_dir):
    idir = os.path.join(out_dir, "icons")
    os.makedirs(idir, exist_ok=True)
    for size in (48, 128, 256):
        save_png(render_png(size), os.path.join(idir, f"icon_{size}.png"))
    with open(os.path.join(idir, "icon.svg"), "w", newline="\n") as fh:
        fh.write(svg_text())
