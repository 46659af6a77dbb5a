#!/usr/bin/python3
"""The menu music for the browser build, smaller: made again from the asset generator's own
synthesis (not from the shipped file, so nothing is encoded twice), at 24 kHz (the music holds
nothing above 12 kHz: its energy there is about -88 dB) and Vorbis quality 3 instead of 4. The
desktop keeps assets/sounds/intro.ogg as it is. Same stream serial, so the same bytes each run.

    web_music.py OUT.ogg
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "assetgen"))
import sounds  # noqa: E402

RATE = 24000
QUALITY = "3"


def main():
    out = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        wav, low = os.path.join(tmp, "in.wav"), os.path.join(tmp, "low.wav")
        loop = sounds.to_loudness(sounds.intro_loop(), circular=True)
        # Three turns of the loop resampled and the middle one kept: the filter sees the loop's
        # own end before its start, so the seam stays seamless.
        sounds.write_wav(wav, np.concatenate([loop, loop, loop]))
        subprocess.run(["sox", wav, "-r", str(RATE), low, "rate", "-v"], check=True)
        with wave.open(low, "rb") as w:
            frames = np.frombuffer(w.readframes(w.getnframes()), "<i2").reshape(-1, 2)
        n = len(loop) * RATE // sounds.SR
        with wave.open(low, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(frames[n:2 * n].tobytes())
        subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-s", str(sounds.OGG_SERIAL_BASE), "-o",
                        out, low], check=True)


if __name__ == "__main__":
    main()
