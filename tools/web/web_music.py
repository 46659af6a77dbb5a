#!/usr/bin/python3
"""A sound of the game for the browser build, smaller: made again from the asset generator's own
synthesis (not from the shipped file, so nothing is encoded twice) at Vorbis quality 3 instead
of 4, and at 24 kHz where the sound holds nothing above 11 kHz (its level there under -80 dB;
most do: the menu music's is about -88 dB). The desktop keeps assets/sounds/ as they are. The
same stream serials as the generator's, so the same bytes each run.

    web_music.py NAME OUT.ogg        (NAME: intro, intro1 ... intro5, lose1 ... lose5)
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assetgen"))
import sounds  # noqa: E402

LOW_RATE = 24000
QUIET_ABOVE = 11000  # Hz
QUIET_DB = -80.0
QUALITY = "3"


def made(name):
    """The sound as the generator makes it, its stream serial, and whether it loops."""
    if name == "intro":
        return sounds.to_loudness(sounds.intro_loop(), circular=True), sounds.OGG_SERIAL_BASE, True
    for i, (shot, fn) in enumerate(sounds.ONESHOTS):
        if shot == name:
            return (sounds.to_loudness(fn(np.random.default_rng(7000 + i))),
                    sounds.OGG_SERIAL_BASE + 1 + i, False)
    sys.exit(f"web_music: no sound named {name}")


def level_above(wav, hz):
    out = subprocess.run(["sox", wav, "-n", "sinc", f"{hz}", "remix", "-", "stats"],
                         check=True, capture_output=True, text=True).stderr
    line = next(x for x in out.splitlines() if x.startswith("RMS lev dB"))
    value = line.split()[-1]
    return -200.0 if value in ("-inf", "-nan") else float(value)


def main():
    name, out = sys.argv[1], sys.argv[2]
    y, serial, loops = made(name)
    with tempfile.TemporaryDirectory() as tmp:
        wav, low = os.path.join(tmp, "in.wav"), os.path.join(tmp, "low.wav")
        sounds.write_wav(wav, y)
        src = wav
        if level_above(wav, QUIET_ABOVE) < QUIET_DB:
            # A loop is resampled three turns long and the middle one kept: the filter sees
            # the loop's own end before its start, so the seam stays seamless.
            turns = 3 if loops else 1
            sounds.write_wav(wav, np.concatenate([y] * turns))
            # Repeatable: sox's dither otherwise draws new noise each run.
            subprocess.run(["sox", "-R", wav, "-r", str(LOW_RATE), low, "rate", "-v"],
                           check=True)
            if loops:
                with wave.open(low, "rb") as w:
                    frames = np.frombuffer(w.readframes(w.getnframes()), "<i2").reshape(-1, 2)
                n = len(y) * LOW_RATE // sounds.SR
                with wave.open(low, "wb") as w:
                    w.setnchannels(2)
                    w.setsampwidth(2)
                    w.setframerate(LOW_RATE)
                    w.writeframes(frames[n:2 * n].tobytes())
            src = low
        subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-s", str(serial), "-o", out, src],
                       check=True)


if __name__ == "__main__":
    main()
