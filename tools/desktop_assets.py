#!/usr/bin/python3
"""The desktop build's asset folder: the assets as they are (linked), except the pictures the
first frame draws, which become QOI files (SDL_image reads them at a fraction of a PNG's decoding
work, for a little more disk), with the sprite manifest naming them.

    desktop_assets.py SOURCE_ASSETS OUT_DIR PICTURE.png...

QOI is written here from the format's description (qoiformat.org): lossless, the same pixels.
"""
import json
import os
import struct
import sys

from PIL import Image

QOI_END = b"\0" * 7 + b"\1"


def qoi_bytes(image):
    """The picture as QOI, four channels (RGBA, as SDL_image decodes a PNG)."""
    rgba = image.convert("RGBA")
    w, h = rgba.size
    data = rgba.tobytes()
    out = bytearray(b"qoif" + struct.pack(">IIBB", w, h, 4, 0))
    index = [None] * 64
    pr, pg, pb, pa = 0, 0, 0, 255
    run = 0
    n = w * h
    for i in range(n):
        r, g, b, a = data[4 * i:4 * i + 4]
        if (r, g, b, a) == (pr, pg, pb, pa):
            run += 1
            if run == 62 or i == n - 1:
                out.append(0xC0 | (run - 1))
                run = 0
            continue
        if run:
            out.append(0xC0 | (run - 1))
            run = 0
        px = (r, g, b, a)
        k = (r * 3 + g * 5 + b * 7 + a * 11) % 64
        if index[k] == px:
            out.append(k)
        else:
            index[k] = px
            if a == pa:
                dr = ((r - pr + 128) & 255) - 128
                dg = ((g - pg + 128) & 255) - 128
                db = ((b - pb + 128) & 255) - 128
                dr_dg, db_dg = dr - dg, db - dg
                if -2 <= dr <= 1 and -2 <= dg <= 1 and -2 <= db <= 1:
                    out.append(0x40 | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2))
                elif -32 <= dg <= 31 and -8 <= dr_dg <= 7 and -8 <= db_dg <= 7:
                    out += bytes((0x80 | (dg + 32), (dr_dg + 8) << 4 | (db_dg + 8)))
                else:
                    out += bytes((0xFE, r, g, b))
            else:
                out += bytes((0xFF, r, g, b, a))
        pr, pg, pb, pa = r, g, b, a
    out += QOI_END
    return bytes(out)


def qoi_pixels(blob):
    """Decodes QOI (for the self-check): (width, height, RGBA bytes)."""
    w, h = struct.unpack(">II", blob[4:12])
    out = bytearray()
    index = [(0, 0, 0, 0)] * 64
    px = (0, 0, 0, 255)
    p = 14
    while len(out) < w * h * 4:
        b0 = blob[p]
        p += 1
        if b0 == 0xFE:
            px = (blob[p], blob[p + 1], blob[p + 2], px[3])
            p += 3
        elif b0 == 0xFF:
            px = tuple(blob[p:p + 4])
            p += 4
        elif b0 >> 6 == 0:
            px = index[b0]
        elif b0 >> 6 == 1:
            px = ((px[0] + (b0 >> 4 & 3) - 2) & 255, (px[1] + (b0 >> 2 & 3) - 2) & 255,
                  (px[2] + (b0 & 3) - 2) & 255, px[3])
        elif b0 >> 6 == 2:
            b1 = blob[p]
            p += 1
            dg = (b0 & 63) - 32
            px = ((px[0] + dg + (b1 >> 4) - 8) & 255, (px[1] + dg) & 255,
                  (px[2] + dg + (b1 & 15) - 8) & 255, px[3])
        else:
            out += bytes(px) * ((b0 & 63) + 1)
            index[(px[0] * 3 + px[1] * 5 + px[2] * 7 + px[3] * 11) % 64] = px
            continue
        index[(px[0] * 3 + px[1] * 5 + px[2] * 7 + px[3] * 11) % 64] = px
        out += bytes(px)
    return w, h, bytes(out[:w * h * 4])


def link(src, dst):
    if os.path.islink(dst) and os.readlink(dst) == src:
        return
    if os.path.lexists(dst):
        os.remove(dst)
    os.symlink(src, dst)


def write_if_changed(path, blob):
    try:
        with open(path, "rb") as f:
            if f.read() == blob:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(blob)
    os.replace(tmp, path)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    src, out = os.path.abspath(sys.argv[1]), sys.argv[2]
    wanted = set(sys.argv[3:])
    sprites = os.path.join(out, "sprites")
    os.makedirs(sprites, exist_ok=True)
    for name in os.listdir(src):
        if name != "sprites":
            link(os.path.join(src, name), os.path.join(out, name))
    with open(os.path.join(src, "sprites", "manifest.json")) as f:
        manifest = json.load(f)
    converted = {}
    for name in sorted(os.listdir(os.path.join(src, "sprites"))):
        path = os.path.join(src, "sprites", name)
        if name in wanted:
            with Image.open(path) as im:
                blob = qoi_bytes(im)
                w, h, pixels = qoi_pixels(blob)
                if (w, h) != im.size or pixels != im.convert("RGBA").tobytes():
                    raise SystemExit(f"desktop_assets: QOI of {name} does not round-trip")
            qoi = name[:-len(".png")] + ".qoi"
            write_if_changed(os.path.join(sprites, qoi), blob)
            converted[name] = qoi
        elif name != "manifest.json":
            link(path, os.path.join(sprites, name))
    missing = wanted - set(converted)
    if missing:
        raise SystemExit(f"desktop_assets: no such picture: {', '.join(sorted(missing))}")
    for entry in manifest.values():
        if "file" in entry:
            entry["file"] = converted.get(entry["file"], entry["file"])
        if "files" in entry:
            entry["files"] = [converted.get(f, f) for f in entry["files"]]
    write_if_changed(os.path.join(sprites, "manifest.json"),
                     (json.dumps(manifest, indent=1) + "\n").encode())
    # Nothing left over from an earlier list.
    for name in os.listdir(sprites):
        if name.endswith(".qoi") and name not in converted.values():
            os.remove(os.path.join(sprites, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
