"""Music and stings, synthesised with numpy and encoded with oggenc.

intro   - a 48 s loop (16 bars of 3/4 at 60 bpm): drone, pad, music box, reverb.
          Everything is laid out modulo the loop length (tails wrap to the start,
          reverb is a circular convolution, oscillators have whole cycles per
          loop), so the end flows into the start with no seam.
intro1-5 - start jingles; lose1-5 - game-over stings. 1-3 s, short fades.
All at one integrated loudness (TARGET_LUFS), so no sting is quieter than the music.
"""
import math
import os
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100
PEAK = 10 ** (-1.0 / 20.0)          # -1 dBFS
OGG_QUALITY = "4"
OGG_SERIAL_BASE = 0x48540000         # fixed stream serials: same bytes every run

LOOP_BPM = 60
LOOP_BARS = 16
BEATS_PER_BAR = 3
LOOP_SECONDS = LOOP_BARS * BEATS_PER_BAR * 60.0 / LOOP_BPM   # 48 s


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def t_axis(n):
    return np.arange(n, dtype=np.float64) / SR


def lowpass(x, cutoff, order=2):
    """Zero-phase low-pass done in the FFT domain; circular, which the loop wants anyway."""
    X = np.fft.rfft(x, axis=0)
    f = np.fft.rfftfreq(x.shape[0], 1.0 / SR)
    h = 1.0 / (1.0 + (f / cutoff) ** (2 * order))
    if x.ndim == 2:
        h = h[:, None]
    return np.fft.irfft(X * h, n=x.shape[0], axis=0)


def bandpass_noise(n, lo, hi, rng):
    X = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1.0 / SR)
    h = 1.0 / (1.0 + (lo / np.maximum(f, 1e-3)) ** 4) / (1.0 + (f / hi) ** 4)
    y = np.fft.irfft(X * h, n=n)
    return y / (np.max(np.abs(y)) + 1e-12)


# ---------------------------------------------------------------- voices

def music_box(freq, dur=2.6, vel=1.0):
    """Struck metal tine: bright attack, inharmonic partials, long decay of the fundamental."""
    n = int(dur * SR)
    t = t_axis(n)
    partials = ((1.0, 1.0, 1.6), (3.0, 0.28, 5.0), (5.4, 0.12, 9.0), (8.9, 0.05, 14.0))
    y = np.zeros(n)
    for ratio, amp, dec in partials:
        f = freq * ratio
        if f < SR / 2.2:
            y += amp * np.sin(2 * math.pi * f * t) * np.exp(-dec * t)
    att = np.minimum(1.0, t / 0.003)
    return y * att * vel


def piano(freq, dur=3.0, vel=1.0):
    n = int(dur * SR)
    t = t_axis(n)
    y = np.zeros(n)
    for k in range(1, 8):
        f = freq * k * (1 + 0.0004 * k * k)
        if f > SR / 2.2:
            break
        y += (0.9 / k ** 1.3) * np.sin(2 * math.pi * f * t + 0.3 * k) * np.exp(-(0.9 + 0.55 * k) * t)
    att = np.minimum(1.0, t / 0.004)
    return y * att * vel


def bell(freq, dur=3.0, vel=1.0):
    n = int(dur * SR)
    t = t_axis(n)
    y = np.zeros(n)
    for ratio, amp, dec in ((0.5, 0.6, 0.7), (1.0, 1.0, 1.0), (1.19, 0.5, 1.6), (1.56, 0.35, 2.0),
                            (2.0, 0.45, 2.2), (2.74, 0.25, 3.0), (3.0, 0.2, 3.5), (4.07, 0.12, 5.0)):
        y += amp * np.sin(2 * math.pi * freq * ratio * t) * np.exp(-dec * t)
    return y * np.minimum(1.0, t / 0.002) * vel


def organ(freqs, dur, attack=0.08, release=0.4):
    n = int(dur * SR)
    t = t_axis(n)
    y = np.zeros(n)
    for f in freqs:
        for k, a in ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.18), (6, 0.08)):
            y += a * np.sin(2 * math.pi * f * k * t)
    env = np.minimum(1.0, t / attack) * np.clip((dur - t) / release, 0, 1)
    return y * env / len(freqs)


def glide(f0, f1, dur, vib=5.5, depth=0.012, harmonics=((1, 1.0), (2, 0.2), (3, 0.08))):
    n = int(dur * SR)
    t = t_axis(n)
    f = f0 * (f1 / f0) ** (t / dur) * (1 + depth * np.sin(2 * math.pi * vib * t) * np.minimum(1, t / 0.4))
    ph = 2 * math.pi * np.cumsum(f) / SR
    y = np.zeros(n)
    for k, a in harmonics:
        y += a * np.sin(k * ph)
    return y


def heartbeat(n_beats, interval, dur=None):
    beat_len = int(0.25 * SR)
    t = t_axis(beat_len)
    thump = np.sin(2 * math.pi * 48 * t) * np.exp(-18 * t) + 0.5 * np.sin(2 * math.pi * 90 * t) * np.exp(-30 * t)
    total = int((dur or (n_beats * interval + 0.3)) * SR)
    y = np.zeros(total)
    for b in range(n_beats):
        for off, amp in ((0.0, 1.0), (0.22, 0.7)):
            s = int((b * interval + off) * SR)
            e = min(total, s + beat_len)
            if s < total:
                y[s:e] += amp * thump[: e - s]
    return y


# ---------------------------------------------------------------- mixing helpers

def place(buf, sig, t0, gain=1.0, pan=0.0, wrap=False):
    """Add mono sig into a stereo buffer at t0 seconds; wrap=True folds overflow to the start."""
    n = buf.shape[0]
    s = int(round(t0 * SR))
    gl = gain * math.cos((pan + 1) * math.pi / 4)
    gr = gain * math.sin((pan + 1) * math.pi / 4)
    idx = np.arange(sig.shape[0]) + s
    if wrap:
        idx %= n   # sig is shorter than the loop, so indices stay unique
        buf[idx, 0] += sig * gl
        buf[idx, 1] += sig * gr
    else:
        keep = idx < n
        buf[idx[keep], 0] += sig[keep] * gl
        buf[idx[keep], 1] += sig[keep] * gr


def reverb_ir(seconds, rng, decay=2.2, bright=5000.0):
    n = int(seconds * SR)
    t = t_axis(n)
    ir = np.zeros((n, 2))
    for ch in range(2):
        noise = rng.standard_normal(n) * np.exp(-t * 6.9 / decay)
        ir[:, ch] = lowpass(noise, bright, 1)
    ir[: int(0.012 * SR)] = 0.0      # a little pre-delay
    return ir / np.sqrt(np.sum(ir ** 2, axis=0, keepdims=True))


def convolve(x, ir, circular=False):
    """Stereo convolution by FFT; circular keeps the signal's length and wraps the tail."""
    if circular:
        n = x.shape[0]
        irp = np.zeros((n, 2))
        m = min(n, ir.shape[0])
        irp[:m] = ir[:m]
        return np.fft.irfft(np.fft.rfft(x, axis=0) * np.fft.rfft(irp, axis=0), n=n, axis=0)
    n = x.shape[0] + ir.shape[0] - 1
    size = 1 << (n - 1).bit_length()
    y = np.fft.irfft(np.fft.rfft(x, size, axis=0) * np.fft.rfft(ir, size, axis=0), n=size, axis=0)
    return y[:n]


def finish(y, fade_in=0.005, fade_out=0.25, length=None):
    """Trim, fade the ends to silence and peak-normalise to -1 dBFS."""
    if length is not None:
        y = y[: int(length * SR)]
    n = y.shape[0]
    t = t_axis(n)
    env = np.minimum(1.0, t / fade_in) if fade_in > 0 else np.ones(n)
    if fade_out > 0:
        r = np.clip((n - 1 - np.arange(n)) / (fade_out * SR), 0, 1)
        env = env * r * r * (3 - 2 * r)
    y = y * env[:, None]
    return y * (PEAK / np.max(np.abs(y)))


# ---------------------------------------------------------------- the loop

MELODY = [  # (bar, beat, midi, beats) in A minor, bars 0..15
    (0, 0, 76, 2), (0, 2, 72, 1), (1, 0, 71, 1), (1, 1, 72, 1), (1, 2, 69, 1),
    (2, 0, 69, 2), (2, 2, 72, 1), (3, 0, 77, 2), (3, 2, 76, 1),
    (4, 0, 74, 2), (4, 2, 77, 1), (5, 0, 76, 1), (5, 1, 74, 1), (5, 2, 72, 1),
    (6, 0, 71, 2), (6, 2, 68, 1), (7, 0, 64, 3),
    (8, 0, 81, 2), (8, 2, 76, 1), (9, 0, 72, 2), (9, 2, 76, 1),
    (10, 0, 77, 1), (10, 1, 76, 1), (10, 2, 72, 1), (11, 0, 69, 3),
    (12, 0, 74, 1), (12, 1, 77, 1), (12, 2, 81, 1), (13, 0, 80, 2), (13, 2, 76, 1),
    (14, 0, 71, 1), (14, 1, 74, 1), (14, 2, 72, 1), (15, 0, 71, 2), (15, 2, 68, 1),
]
CHORDS = [(57, 60, 64), (53, 57, 60), (50, 53, 57), (52, 56, 59)]   # Am F Dm E, two bars each


def loop_freq(f, seconds):
    """Nearest frequency with a whole number of cycles in the loop."""
    return round(f * seconds) / seconds


def intro_loop():
    rng = np.random.default_rng(6660)
    L = LOOP_SECONDS
    n = int(L * SR)
    t = t_axis(n)
    beat = 60.0 / LOOP_BPM
    bar = beat * BEATS_PER_BAR
    dry = np.zeros((n, 2))
    # Drone: low A and E with slow beating and breathing, whole cycles per loop.
    drone = np.zeros(n)
    for f, a in ((55.0, 0.5), (55.3, 0.35), (110.0, 0.3), (82.41, 0.22), (164.8, 0.07)):
        drone += a * np.sin(2 * math.pi * loop_freq(f, L) * t)
    breath = 0.75 + 0.25 * np.sin(2 * math.pi * (4 / L) * t)
    drone *= breath
    dry[:, 0] += 0.16 * drone
    dry[:, 1] += 0.16 * drone
    # Wind: band-passed noise swelling twice per loop (circular by construction).
    wind = np.stack([bandpass_noise(n, 250, 1400, rng), bandpass_noise(n, 250, 1400, rng)], axis=1)
    swell = 0.5 + 0.5 * np.sin(2 * math.pi * (2 / L) * t - 1.0)
    dry += 0.05 * wind * (swell ** 2)[:, None]
    # Pad: soft sine triads following the chords, cross-faded.
    for i in range(LOOP_BARS // 2):
        chord = CHORDS[i % 4]
        t0 = i * 2 * bar
        seg = int(2 * bar * SR) + int(1.5 * SR)
        ts = t_axis(seg)
        env = np.minimum(1.0, ts / 1.2) * np.clip((seg / SR - ts) / 1.5, 0, 1)
        pad = np.zeros(seg)
        for m in chord:
            f = midi_hz(m)
            pad += np.sin(2 * math.pi * f * ts) + 0.3 * np.sin(2 * math.pi * 2 * f * ts + 0.5)
        place(dry, pad * env / 3.0, t0 - 0.5, gain=0.07, pan=0.0, wrap=True)
    # Music box melody, and a low plucked bass note per bar.
    for b, bt, m, ln in MELODY:
        vel = 0.85 + 0.15 * rng.random()
        place(dry, music_box(midi_hz(m), dur=2.0 + ln, vel=vel), b * bar + bt * beat + 0.01 * rng.random(),
              gain=0.22, pan=0.25 * math.sin(m), wrap=True)
    for b in range(LOOP_BARS):
        root = CHORDS[(b // 2) % 4][0] - 12
        place(dry, piano(midi_hz(root), dur=3.5, vel=0.8), b * bar, gain=0.16, pan=-0.2, wrap=True)
        if b % 2 == 1:
            place(dry, piano(midi_hz(root + 7), dur=2.5, vel=0.5), b * bar + 2 * beat, gain=0.12, pan=0.2, wrap=True)
    wet = convolve(dry, reverb_ir(4.0, rng, decay=3.2, bright=3500.0), circular=True)
    y = 0.72 * dry + 0.55 * wet
    y = lowpass(y, 9000.0, 1)
    return y * (PEAK / np.max(np.abs(y)))


# ---------------------------------------------------------------- one-shots

def _buf(seconds):
    return np.zeros((int(seconds * SR), 2))


def _room(dry, rng, amount=0.45, decay=1.6):
    wet = convolve(dry, reverb_ir(decay + 0.5, rng, decay=decay))
    out = np.zeros_like(wet)
    out[: dry.shape[0]] += dry
    return out + amount * wet


def intro1(rng):
    """Music box climbing the A minor chord, with a high shimmer."""
    d = _buf(2.6)
    for i, m in enumerate((69, 72, 76, 81, 84)):
        place(d, music_box(midi_hz(m), 2.0), i * 0.14, gain=0.5, pan=-0.4 + i * 0.2)
    place(d, music_box(midi_hz(93), 1.6, 0.5), 0.75, gain=0.35, pan=0.3)
    return finish(_room(d, rng), fade_out=0.3, length=2.6)


def intro2(rng):
    """Organ: A minor swelling into a dark E major."""
    d = _buf(2.8)
    place(d, organ([midi_hz(m) for m in (45, 57, 60, 64)], 1.3, attack=0.05, release=0.3), 0.0, gain=0.5)
    place(d, organ([midi_hz(m) for m in (40, 56, 59, 64)], 1.5, attack=0.1, release=0.8), 1.2, gain=0.55)
    return finish(_room(d, rng, 0.6, 2.0), fade_out=0.4, length=2.8)


def intro3(rng):
    """Theremin rising a fifth over a soft low hum."""
    d = _buf(2.5)
    place(d, glide(midi_hz(64), midi_hz(71), 2.2, vib=6.0, depth=0.015) * np.minimum(1, t_axis(int(2.2 * SR)) / 0.3),
          0.0, gain=0.5, pan=0.1)
    place(d, np.sin(2 * math.pi * 110 * t_axis(int(2.3 * SR))) * 0.5, 0.0, gain=0.3)
    return finish(_room(d, rng, 0.5), fade_in=0.02, fade_out=0.5, length=2.5)


def intro4(rng):
    """Two strokes of a church bell."""
    d = _buf(2.9)
    place(d, bell(midi_hz(57), 2.8), 0.0, gain=0.5, pan=-0.15)
    place(d, bell(midi_hz(52), 2.0, 0.8), 1.05, gain=0.5, pan=0.15)
    return finish(_room(d, rng, 0.5, 2.2), fade_out=0.6, length=2.9)


def intro5(rng):
    """Heartbeat under a noise swell that lands on a piano chord."""
    d = _buf(2.6)
    place(d, heartbeat(2, 0.55), 0.0, gain=0.9)
    sw = int(1.1 * SR)
    ts = t_axis(sw)
    noise = lowpass(rng.standard_normal(sw), 3000.0, 1)
    place(d, noise * (ts / 1.1) ** 3, 0.05, gain=0.25)
    for m in (45, 57, 60, 64, 69):
        place(d, piano(midi_hz(m), 1.5), 1.15, gain=0.25)
    return finish(_room(d, rng, 0.5), fade_out=0.45, length=2.6)


def lose1(rng):
    """Music box winding down: a slowing chromatic fall, going flat."""
    d = _buf(2.8)
    t0 = 0.0
    for i, m in enumerate((76, 75, 74, 73, 72, 71)):
        place(d, music_box(midi_hz(m) * (1 - 0.004 * i * i), 1.6), t0, gain=0.5, pan=0.3 - i * 0.1)
        t0 += 0.18 + i * 0.06
    return finish(_room(d, rng, 0.6), fade_out=0.4, length=2.8)


def lose2(rng):
    """A low dissonant piano cluster left ringing."""
    d = _buf(2.8)
    for m, g in ((36, 0.5), (37, 0.45), (42, 0.4), (43, 0.4), (48, 0.3), (49, 0.25)):
        place(d, piano(midi_hz(m), 2.8), 0.0, gain=g * 0.6)
    return finish(_room(d, rng, 0.7, 2.2), fade_out=0.6, length=2.8)


def lose3(rng):
    """Three falling moans and a last one that sags and wobbles."""
    d = _buf(2.9)
    harm = ((1, 1.0), (2, 0.45), (3, 0.3), (4, 0.15), (5, 0.08))
    for i, (a, b, ln) in enumerate(((64, 63, 0.45), (63, 62, 0.45), (62, 61, 0.45), (61, 55, 1.3))):
        n = int(ln * SR)
        ts = t_axis(n)
        env = np.minimum(1, ts / 0.04) * np.clip((ln - ts) / 0.15, 0, 1)
        v = glide(midi_hz(a - 12), midi_hz(b - 12), ln, vib=4.5 if i == 3 else 0.1,
                  depth=0.03 if i == 3 else 0.0, harmonics=harm)
        place(d, v * env, i * 0.5, gain=0.4)
    return finish(_room(d, rng, 0.4), fade_out=0.3, length=2.9)


def lose4(rng):
    """Flatline: two slowing monitor beeps, then one long tone dying away."""
    d = _buf(3.0)
    for t0, ln in ((0.0, 0.12), (0.7, 0.12), (1.5, 1.4)):
        n = int(ln * SR)
        ts = t_axis(n)
        env = np.minimum(1, ts / 0.005) * np.clip((ln - ts) / 0.02, 0, 1)
        if ln > 1:
            env = env * np.exp(-ts * 1.2)
        place(d, (np.sin(2 * math.pi * 880 * ts) + 0.15 * np.sin(2 * math.pi * 1760 * ts)) * env, t0, gain=0.3)
    place(d, heartbeat(2, 0.7), 0.02, gain=0.6)
    return finish(_room(d, rng, 0.3), fade_out=0.4, length=3.0)


def lose5(rng):
    """A gong stroke with a falling noise sweep and a low minor chord."""
    d = _buf(3.0)
    place(d, bell(midi_hz(38), 3.0), 0.0, gain=0.45)
    n = int(1.6 * SR)
    ts = t_axis(n)
    sweep = glide(600, 80, 1.6, vib=0.1, depth=0.0, harmonics=((1, 1.0), (1.5, 0.4))) * np.exp(-ts * 1.5)
    place(d, sweep, 0.0, gain=0.2)
    for m in (45, 48, 52):
        place(d, organ([midi_hz(m)], 2.2, attack=0.3, release=1.0), 0.4, gain=0.22)
    return finish(_room(d, rng, 0.6, 2.0), fade_out=0.6, length=3.0)


ONESHOTS = [("intro1", intro1), ("intro2", intro2), ("intro3", intro3), ("intro4", intro4), ("intro5", intro5),
            ("lose1", lose1), ("lose2", lose2), ("lose3", lose3), ("lose4", lose4), ("lose5", lose5)]


# ---------------------------------------------------------------- output

# Every sound is brought to one integrated loudness (ITU-R BS.1770), so a sting is as loud as
# the music it interrupts. Stings with a high peak-to-loudness ratio get there through a smooth
# peak limiter; the loud ones are turned down.
TARGET_LUFS = -11.0
LIMIT_WINDOW = 0.005        # s each side: the limiter's gain moves no faster than this


def _k_weighting_coeffs(rate):
    """The two K-weighting stages (high shelf, high pass) for any sample rate."""
    def shelf():
        g, q, fc = 3.99984385397, 0.7071752369554193, 1681.9744509555319
        k = math.tan(math.pi * fc / rate)
        vh = 10 ** (g / 20)
        vb = vh ** 0.4996667741545416
        a0 = 1 + k / q + k * k
        b = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
        a = [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
        return b, a

    def highpass():
        q, fc = 0.5003270373253953, 38.13547087613982
        k = math.tan(math.pi * fc / rate)
        a0 = 1 + k / q + k * k
        return [1.0, -2.0, 1.0], [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return shelf(), highpass()


def _filter(x, stages, rate, tail=1.0):
    """The cascade of biquads applied through the FFT (zero-padded by `tail` seconds, far
    longer than these filters ring), which is exact and fast enough to call in a search."""
    n = x.shape[0] + int(tail * rate)
    size = 1 << (n - 1).bit_length()
    zs = np.exp(-2j * np.pi * np.fft.rfftfreq(size))
    h = np.ones_like(zs)
    for b, a in stages:
        h *= (b[0] + b[1] * zs + b[2] * zs * zs) / (a[0] + a[1] * zs + a[2] * zs * zs)
    return np.fft.irfft(np.fft.rfft(x, size, axis=0) * h[:, None], n=size, axis=0)[: x.shape[0]]


def loudness(y, rate=SR):
    """Integrated loudness in LUFS: K-weighted, 400 ms blocks at 75% overlap, gated at
    -70 LUFS and 10 LU below the ungated mean."""
    (bs, as_), (bh, ah) = _k_weighting_coeffs(rate)
    z = _filter(np.asarray(y, dtype=float), [(bs, as_), (bh, ah)], rate)
    block, hop = int(0.4 * rate), int(0.1 * rate)
    sq = np.concatenate([np.zeros((1, z.shape[1])), np.cumsum(z * z, axis=0)])
    starts = np.arange(0, z.shape[0] - block + 1, hop)
    if len(starts) == 0:
        starts = np.array([0])
        block = z.shape[0]
    power = ((sq[starts + block] - sq[starts]) / block).sum(axis=1)
    lk = -0.691 + 10 * np.log10(np.maximum(power, 1e-20))
    kept = power[lk > -70]
    rel = -0.691 + 10 * np.log10(kept.mean()) - 10
    kept = power[(lk > -70) & (lk > rel)]
    return float(-0.691 + 10 * np.log10(kept.mean()))


def limit(y, ceiling=PEAK, circular=False):
    """Peak limiter: a gain that is never above what keeps every sample within the ceiling in a
    window around it, then smoothed over that window, so it never overshoots and never clicks."""
    w = int(LIMIT_WINDOW * SR)
    peak = np.max(np.abs(y), axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(peak, 1e-12))
    mode = "wrap" if circular else "edge"
    padded = np.pad(need, (w, w), mode=mode)
    g = np.lib.stride_tricks.sliding_window_view(padded, 2 * w + 1).min(axis=1)
    kernel = np.hanning(2 * w + 3)[1:-1]
    kernel /= kernel.sum()
    g = np.convolve(np.pad(g, (w, w), mode=mode), kernel, mode="valid")
    return y * np.minimum(g, need)[:, None]


def to_loudness(y, target=TARGET_LUFS, circular=False):
    """The same sound at the target loudness: turned down if loud, else raised into the limiter."""
    now = loudness(y)
    if now >= target:
        return y * 10 ** ((target - now) / 20)
    lo, hi = 1.0, 10 ** ((target - now + 12) / 20)
    for _ in range(30):
        mid = math.sqrt(lo * hi)
        if loudness(limit(y * mid, circular=circular)) < target:
            lo = mid
        else:
            hi = mid
        if hi / lo < 1.0005:
            break
    return limit(y * hi, circular=circular)


def write_wav(path, y):
    q = np.clip(np.rint(y * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(q.tobytes())


def encode(y, out_path, serial):
    with tempfile.TemporaryDirectory() as td:
        wav = os.path.join(td, "in.wav")
        write_wav(wav, y)
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-s", str(serial), "-o", out_path, wav], check=True)


def all_sounds():
    yield "intro", to_loudness(intro_loop(), circular=True)
    for i, (name, fn) in enumerate(ONESHOTS):
        yield name, to_loudness(fn(np.random.default_rng(7000 + i)))


def build(out_dir):
    sdir = os.path.join(out_dir, "sounds")
    os.makedirs(sdir, exist_ok=True)
    for i, (name, y) in enumerate(all_sounds()):
        encode(y, os.path.join(sdir, name + ".ogg"), OGG_SERIAL_BASE + i)
