#!/usr/bin/python3
"""Writes the game's whole assets tree: sprites + manifest, fonts, sounds, ads, icons.

    /usr/bin/python3 tools/assetgen/generate.py [--out DIR] [--only PART[,PART]]

Same inputs, same bytes: every random source is seeded, PNGs carry no
metadata, OGGs use a fixed stream serial.
"""
import argparse
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import warnings  # noqa: E402

warnings.filterwarnings("ignore")
import logging  # noqa: E402

logging.getLogger("fontTools").setLevel(logging.ERROR)

from common import REPO, save_png, sheet  # noqa: E402

MAX_TEXTURE = 4096
# Large strips the game shows one frame at a time are stored one file a frame, so the game
# decodes and keeps only the frames it draws.
ONE_FILE_A_FRAME = {"gamebg", "bgfade"}


def sprite_table():
    """(name, frames, columns, scale) for every picture the game draws."""
    import awards
    import backgrounds
    import buttons
    import fades
    import hud

    table = []
    for letter in "ABCD":
        table.append(("spr_" + letter, buttons.answer_letter_frames(letter), None, None))
    table.append(("spr_TRUE2", buttons.true_false_frames("TRUE"), None, None))
    table.append(("spr_FALSE2", buttons.true_false_frames("FALSE"), None, None))
    table.append(("spr_cheat", [buttons.cheat_frame()], None, None))
    table.append(("bgfade", fades.bgfade_frames(), 10, fades.BGFADE_SCALE))
    table.append(("fadeout", fades.fadeout_frames(), 4, fades.FADEOUT_SCALE))
    table.append(("gamebg", backgrounds.gamebg_frames(), 4, None))
    table.append(("menubg", [backgrounds.menubg_frame()], None, None))
    table.append(("spr_title", [hud.title_frame()], None, None))
    table.append(("white_box", [hud.white_box_frame()], None, None))
    table.append(("spr_level", hud.level_frames(), 5, None))
    table.append(("spr_levelmeter", hud.levelmeter_frames(), None, None))
    table.append(("spr_levelmetertop", hud.heart_frames(), 8, None))
    table.append(("spr_right", hud.counter_frames(), 10, None))
    table.append(("spr_thumbsup", hud.flash_frames("right"), 6, None))
    table.append(("spr_thumbsdown", hud.flash_frames("wrong"), 6, None))
    table.append(("blood_drop", hud.drop_frames(), None, None))
    for name, draw, glow in awards.AWARDS:
        table.append((name, awards.award_frames(draw, glow), None, None))
    for name, label in (("btn_start", "START"), ("btn_highscores", "HIGH SCORES"), ("btn_exit", "EXIT"),
                        ("btn_website", "WEBSITE"), ("btn_mainmenu", "MAIN MENU"),
                        ("ad_continue_to_game", "CONTINUE"), ("continue_to_scores", "CONTINUE"),
                        ("btn_share", "SHARE"), ("btn_play", "PLAY")):
        table.append((name, [buttons.control_frame(label)], None, None))
    # The half-width controls: the menu's beside START and HIGH SCORES, the score screen's REPORT.
    for name, label in (("btn_daily", "DAILY"), ("btn_stats", "STATS"), ("btn_sets", "SETS"),
                        ("btn_help", "HELP"), ("btn_report", "REPORT"),
                        ("btn_sets_prev", "PREVIOUS"), ("btn_sets_next", "NEXT")):
        table.append((name, [buttons.control_frame(label, w=130)], None, None))
    table.append(("spr_mark", hud.mark_frames(), None, None))
    table.append(("spr_report_flag", [buttons.report_flag_frame()], None, None))
    table.append(("spr_set_switch", buttons.set_switch_frames(), None, None))
    # The sets screen's last row in a browser: a set of your own, picked from the device.
    table.append(("btn_import_set", [buttons.control_frame("ADD", w=84, h=44)], None, None))
    table.append(("btn_testing", [buttons.reset_control_frame()], None, None))
    table.append(("btn_music", buttons.sound_switch_frames("music"), None, None))
    table.append(("btn_effects", buttons.sound_switch_frames("effects"), None, None))
    return table


def build_sprites(out):
    sdir = os.path.join(out, "sprites")
    os.makedirs(sdir, exist_ok=True)
    manifest = {}
    for name, frames, columns, scale in sprite_table():
        h, w = frames[0].shape[:2]
        if name in ONE_FILE_A_FRAME:
            files = [f"{name}_{i:02d}.png" for i in range(len(frames))]
            for f, file in zip(frames, files):
                save_png(sheet([f]), os.path.join(sdir, file))
            entry = {"files": files, "frames": len(frames), "width": w, "height": h, "origin": [0, 0]}
        else:
            img = sheet(frames, columns)
            if img.shape[0] > MAX_TEXTURE or img.shape[1] > MAX_TEXTURE:
                raise SystemExit(f"{name}: sheet {img.shape[1]}x{img.shape[0]} exceeds {MAX_TEXTURE}px")
            save_png(img, os.path.join(sdir, name + ".png"))
            entry = {"file": name + ".png", "frames": len(frames), "width": w, "height": h, "origin": [0, 0]}
            if columns and columns < len(frames):
                entry["columns"] = columns
        if scale:
            entry["scale"] = scale
        manifest[name] = entry
    with open(os.path.join(sdir, "manifest.json"), "w", newline="\n") as fh:
        json.dump(manifest, fh, indent=2)
        fh.write("\n")


def build_fonts(out):
    import fonts
    fonts.build(out)


def build_sounds(out):
    import sounds
    sounds.build(out)


def build_ads(out):
    import ads
    ads.build(out)


def build_icons(out):
    import icons
    icons.build(out)


PARTS = {"sprites": build_sprites, "fonts": build_fonts, "sounds": build_sounds, "ads": build_ads,
         "icons": build_icons}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(REPO, "assets"), help="assets directory to write (default: repo assets/)")
    ap.add_argument("--only", default="", help="comma-separated subset of: " + ",".join(PARTS))
    ap.add_argument("-q", "--quiet", action="store_true")
    args = ap.parse_args(argv)
    parts = [p for p in args.only.split(",") if p] or list(PARTS)
    for p in parts:
        if p not in PARTS:
            ap.error("unknown part " + p)
    os.makedirs(args.out, exist_ok=True)
    for p in parts:
        t = time.time()
        PARTS[p](args.out)
        if not args.quiet:
            print(f"{p}: {time.time() - t:.1f}s", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
