#!/usr/bin/python3
"""Checks on the committed assets tree: frame plans, transitions, darkness, fonts, sounds.

    /usr/bin/python3 tools/assetgen/test_assets.py [-v]      (ASSETS=dir to check another tree)
"""
import json
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ASSETS = os.environ.get("ASSETS") or os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

import backgrounds  # noqa: E402
import fonts  # noqa: E402
import sounds  # noqa: E402

# name -> (frames, drawn width, drawn height); frames None = "a few" (checked as a range).
EXPECTED = {
    **{f"spr_{c}": (10, 136, 80) for c in "ABCD"},
    "spr_TRUE2": (10, 200, 80), "spr_FALSE2": (10, 200, 80), "spr_cheat": (1, 96, 96),
    "bgfade": (29, 800, 480), "fadeout": (16, 800, 480), "gamebg": (12, 800, 480), "menubg": (1, 800, 480),
    "spr_title": (1, 640, 140), "white_box": (1, 630, 290), "spr_level": (10, 96, 96),
    "spr_levelmeter": (10, 48, 240), "spr_levelmetertop": (16, 64, 64), "spr_right": (100, 96, 64),
    "spr_thumbsup": (24, 128, 128), "spr_thumbsdown": (24, 128, 128), "blood_drop": (4, 24, 40),
    **{n: (2, 80, 80) for n in ("spr_award_knife", "spr_award_hatchet", "spr_award_bullets", "spr_award_gun",
                                "spr_syringe", "spr_award_noose", "spr_wrench", "spr_screwdriver", "spr_trophy")},
    **{n: (1, 260, 64) for n in ("btn_start", "btn_highscores", "btn_exit", "btn_website",
                                 "btn_mainmenu", "ad_continue_to_game", "continue_to_scores",
                                 "btn_share", "btn_play")},
    "btn_daily": (1, 130, 64),
    "btn_stats": (1, 130, 64),
    "btn_sets": (1, 130, 64),
    "btn_help": (1, 130, 64),
    "btn_report": (1, 130, 64),
    "btn_sets_prev": (1, 130, 64),
    "btn_sets_next": (1, 130, 64),
    "spr_report_flag": (1, 48, 40),
    "spr_set_switch": (3, 84, 44),
    "btn_import_set": (1, 84, 44),
    "spr_mark": (2, 48, 48),
    "btn_testing": (1, 64, 64),
    "btn_music": (2, 64, 64),
    "btn_effects": (2, 64, 64),
}


def load_manifest():
    with open(os.path.join(ASSETS, "sprites", "manifest.json")) as fh:
        return json.load(fh)


def frames(name):
    """Frames of a sprite as uint8 RGBA arrays at their stored size."""
    e = load_manifest()[name]
    if "files" in e:
        out = []
        for file in e["files"]:
            with Image.open(os.path.join(ASSETS, "sprites", file)) as im:
                out.append(np.asarray(im.convert("RGBA")))
        return out
    with Image.open(os.path.join(ASSETS, "sprites", e["file"])) as im:
        img = np.asarray(im.convert("RGBA"))
    w, h, cols = e["width"], e["height"], e.get("columns", e["frames"])
    return [img[(i // cols) * h:(i // cols + 1) * h, (i % cols) * w:(i % cols + 1) * w] for i in range(e["frames"])]


def info(path):
    with Image.open(path) as im:
        return im.size, im.mode


def decode(path):
    """Decoded samples, shape (n, channels)."""
    ch = int(subprocess.run(["soxi", "-c", path], check=True, capture_output=True, text=True).stdout)
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-"],
                         check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype="<f4").reshape(-1, ch)


class Sprites(unittest.TestCase):
    def test_manifest_frame_plans_match_the_sheets(self):
        m = load_manifest()
        self.assertEqual(set(m), set(EXPECTED))
        for name, (n, dw, dh) in EXPECTED.items():
            with self.subTest(name=name):
                e = m[name]
                self.assertEqual(e["origin"], [0, 0])
                s = e.get("scale", 1)
                self.assertIsInstance(s, int)
                self.assertEqual((e["frames"], e["width"] * s, e["height"] * s), (n, dw, dh))
                if "files" in e:
                    self.assertEqual(e["files"], [f"{name}_{i:02d}.png" for i in range(n)])
                    for file in e["files"]:
                        self.assertEqual(info(os.path.join(ASSETS, "sprites", file)),
                                         ((e["width"], e["height"]), "RGBA"))
                    continue
                self.assertEqual(e["file"], name + ".png")
                size, mode = info(os.path.join(ASSETS, "sprites", e["file"]))
                self.assertEqual(mode, "RGBA")
                cols = e.get("columns", n)
                rows = -(-n // cols)
                self.assertEqual(size, (cols * e["width"], rows * e["height"]))
                self.assertLessEqual(max(size), 4096)

    def test_bgfade_clear_full_clear(self):
        a = [f[..., 3].astype(int) for f in frames("bgfade")]
        self.assertEqual(a[0].max(), 0)
        self.assertEqual(a[28].max(), 0)
        self.assertEqual(a[14].min(), 255)
        self.assertEqual(a[15].min(), 255)
        cover = [x.mean() for x in a]
        self.assertTrue(all(cover[i] < cover[i + 1] for i in range(14)), cover)
        self.assertTrue(all(cover[i] > cover[i + 1] for i in range(15, 28)), cover)

    def test_fadeout_is_even_black(self):
        for i, f in enumerate(frames("fadeout")):
            self.assertEqual(f[..., 3].min(), f[..., 3].max())
            self.assertEqual(int(f[0, 0, 3]), round(255 * i / 15))
            self.assertEqual(int(f[..., :3].max()), 0)

    def test_reveal_frames_glow_red_and_true_false_differ_in_shape(self):
        for name in ("spr_A", "spr_B", "spr_C", "spr_D", "spr_TRUE2", "spr_FALSE2"):
            fr = [f.astype(float) / 255 for f in frames(name)]

            def redness(f):
                return float((f[..., 0] * f[..., 3]).mean() - (f[..., 1] * f[..., 3]).mean())
            with self.subTest(name=name):
                self.assertGreater(min(redness(f) for f in fr[5:]), redness(fr[0]) + 0.08)
                self.assertGreater(np.abs(fr[9] - fr[0]).mean(), 0.05)
        t, f = frames("spr_TRUE2")[0], frames("spr_FALSE2")[0]
        icon = (slice(15, 65), slice(15, 65))
        diff = np.abs(t[icon][..., :3].astype(int) - f[icon][..., :3].astype(int)).mean()
        self.assertGreater(diff, 20)

    def test_backgrounds_dark_behind_text_and_all_different(self):
        bgs = [f.astype(float) / 255 for f in frames("gamebg")]
        for i, b in enumerate(bgs):
            with self.subTest(frame=i):
                self.assertEqual(b[..., 3].min(), 1.0)
                self.assertLessEqual(backgrounds.text_region_p99(b), backgrounds.TEXT_P99_MAX + 0.01)
        for i in range(len(bgs)):
            for j in range(i + 1, len(bgs)):
                self.assertGreater(np.abs(bgs[i] - bgs[j]).mean(), 0.01, (i, j))

    def test_award_pictures_are_whole_and_their_glows_soft(self):
        for name in EXPECTED:
            if EXPECTED[name] != (2, 80, 80):
                continue
            dim, lit = (f[..., 3].astype(int) for f in frames(name))
            with self.subTest(name=name):
                for a in (dim, lit):
                    self.assertEqual(max(a[0].max(), a[-1].max(), a[:, 0].max(), a[:, -1].max()), 0)
                # Outside the object (the unlit frame's silhouette and rim) only glow is left:
                # its steepest part is the rise right next to the object (about 45 a pixel);
                # a glow cut off by a box steps by 80 or more.
                glow = np.where(dim == 0, lit, -1)
                steps = [np.abs(np.diff(glow, axis=ax)) for ax in (0, 1)]
                both = [(glow[1:] >= 0) & (glow[:-1] >= 0), (glow[:, 1:] >= 0) & (glow[:, :-1] >= 0)]
                worst = max(int(st[m].max()) for st, m in zip(steps, both))
                self.assertLessEqual(worst, 48)
                self.assertGreater(int(lit[dim == 0].max()), 60)  # there is a glow

    def test_counter_frames_are_all_distinct(self):
        fr = frames("spr_right")
        digests = {f.tobytes() for f in fr}
        self.assertEqual(len(digests), 100)


class Fonts(unittest.TestCase):
    def test_fonts_fit_the_layout(self):
        with open(os.path.join(ASSETS, "fonts", "fonts.json")) as fh:
            table = json.load(fh)
        self.assertEqual(set(table), {"font_bobcat", "font_small", "font_wood"})
        for name, e in table.items():
            path = os.path.join(ASSETS, "fonts", e["file"])
            self.assertTrue(e["file"].endswith(".ttf"))
            self.assertTrue(os.path.exists(os.path.splitext(path)[0] + ".LICENSE.txt"))
            ImageFont.truetype(path, e["size"])
        bob = ImageFont.truetype(os.path.join(ASSETS, "fonts", table["font_bobcat"]["file"]),
                                 table["font_bobcat"]["size"])
        self.assertLessEqual(max(bob.getlength(s) for s in fonts.WIDE_LINES), fonts.MAX_W_42)
        self.assertLessEqual(max(bob.getlength(s) for s in fonts.WIDE_LINES_36), fonts.MAX_W_36)
        self.assertLess(sum(bob.getmetrics()), fonts.LINE_PITCH)
        self.assertTrue(48 <= table["font_wood"]["size"] <= 64)


class Sounds(unittest.TestCase):
    NAMES = ["intro"] + [f"intro{i}" for i in range(1, 6)] + [f"lose{i}" for i in range(1, 6)]

    def test_lengths_rate_peaks_and_quiet_edges(self):
        clips = {}
        for name in self.NAMES:
            path = os.path.join(ASSETS, "sounds", name + ".ogg")
            rate = subprocess.run(["soxi", "-r", path], check=True, capture_output=True, text=True).stdout.strip()
            x = decode(path)
            clips[name] = x
            with self.subTest(name=name):
                self.assertEqual(rate, "44100")
                secs = len(x) / 44100.0
                if name == "intro":
                    self.assertTrue(30 <= secs <= 90, secs)
                else:
                    self.assertTrue(1 <= secs <= 3, secs)
                    # Starts and ends at silence: no click on either edge.
                    self.assertLess(np.abs(x[:8]).max(), 0.02)
                    self.assertLess(np.abs(x[-8:]).max(), 0.02)
                self.assertTrue(0.8 <= np.abs(x).max() <= 1.0, np.abs(x).max())
        # The loop seam is no bigger a step than the music makes elsewhere.
        x = clips["intro"]
        steps = np.abs(np.diff(x))
        self.assertLessEqual(np.abs(x[0] - x[-1]).max(), np.percentile(steps, 99.9))
        shorts = [clips[n] for n in self.NAMES[1:]]
        for i in range(len(shorts)):
            for j in range(i + 1, len(shorts)):
                n = min(len(shorts[i]), len(shorts[j]))
                self.assertGreater(np.abs(shorts[i][:n] - shorts[j][:n]).mean(), 0.01)


    def test_every_sting_is_as_loud_as_the_music(self):
        def lufs(name):
            return sounds.loudness(decode(os.path.join(ASSETS, "sounds", name + ".ogg")))
        music = lufs("intro")
        for name in self.NAMES[1:]:
            with self.subTest(name=name):
                self.assertLessEqual(abs(lufs(name) - music), 1.0)

    def test_loudness_meter_reads_a_reference_tone(self):
        # The meter's calibration: a 997 Hz sine at -20 dBFS reads -23.0 LUFS in one channel,
        # 3 dB more in two.
        t = np.arange(3 * 44100) / 44100.0
        tone = 10 ** (-20 / 20) * np.sin(2 * np.pi * 997 * t)
        self.assertAlmostEqual(sounds.loudness(np.stack([tone, tone], axis=1)), -20.0, delta=0.1)
        self.assertAlmostEqual(sounds.loudness(np.stack([tone, 0 * tone], axis=1)), -23.0, delta=0.1)


class Other(unittest.TestCase):
    def test_banner_and_icon_sizes(self):
        for w, h in ((320, 50), (320, 100), (468, 60), (728, 90), (300, 250)):
            self.assertEqual(info(os.path.join(ASSETS, "ads", f"banner_{w}x{h}.png")), ((w, h), "RGBA"))
        for s in (48, 128, 256):
            self.assertEqual(info(os.path.join(ASSETS, "icons", f"icon_{s}.png")), ((s, s), "RGBA"))
        root = ET.parse(os.path.join(ASSETS, "icons", "icon.svg")).getroot()
        self.assertEqual(root.get("viewBox"), "0 0 256 256")
        self.assertGreater(len(list(root.iter())), 10)


if __name__ == "__main__":
    unittest.main()
