#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Generate Kavelo's two sound effects as 16-bit PCM mono 44100 Hz wave files.

    python3 tools/make_sounds.py [outdir]

outdir defaults to app/resources in the repository that holds this script.
Output is deterministic: the same bytes are written on every run.

  click.wav    ~30 ms: a soft-attack, fast-decaying band-passed noise tick
               with a little high sine body (placing / rotating a piece).
  restart.wav  ~0.75 s: a two-note bell chime, B5 rising to E6 (new game).

Only the standard library is used (wave, struct, math).
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
PEAK_DBFS = -3.0


def lcg_noise(count, seed=0x4B41):
    """Deterministic white noise in [-1, 1) from a 32-bit linear congruential generator."""
    state = seed
    out = []
    for _ in range(count):
        state = (1664525 * state + 1013904223) & 0xFFFFFFFF
        out.append((state >> 8) / float(1 << 23) - 1.0)
    return out


def band_pass(samples, centre_hz, q):
    """RBJ constant-peak-gain band-pass biquad (no DC gain by construction)."""
    w0 = 2.0 * math.pi * centre_hz / RATE
    alpha = math.sin(w0) / (2.0 * q)
    a0 = 1.0 + alpha
    b0, b1, b2 = alpha / a0, 0.0, -alpha / a0
    a1, a2 = -2.0 * math.cos(w0) / a0, (1.0 - alpha) / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def fade_out(samples, seconds):
    """Raised-cosine fade to exact zero over the last `seconds`."""
    n = min(len(samples), int(seconds * RATE))
    start = len(samples) - n
    for i in range(n):
        g = 0.5 * (1.0 + math.cos(math.pi * (i + 1) / n))
        samples[start + i] *= g
    return samples


def remove_dc(samples, envelope):
    """Subtract the mean in the shape of the envelope, so the ends stay at zero."""
    env_sum = sum(envelope)
    if env_sum == 0.0:
        return samples
    k = sum(samples) / env_sum
    return [s - k * e for s, e in zip(samples, envelope)]


def normalise(samples, dbfs=PEAK_DBFS):
    peak = max(abs(s) for s in samples)
    gain = (10.0 ** (dbfs / 20.0)) / peak if peak > 0.0 else 0.0
    return [s * gain for s in samples]


def click():
    duration = 0.030
    n = int(duration * RATE)
    attack = 0.0008  # soft attack: no step at the start
    env = []
    for i in range(n):
        t = i / RATE
        a = 0.5 * (1.0 - math.cos(math.pi * t / attack)) if t < attack else 1.0
        env.append(a * math.exp(-t / 0.0045))
    noise = band_pass(lcg_noise(n), 3200.0, 1.6)
    body = [0.9 * math.sin(2.0 * math.pi * 2350.0 * i / RATE) * math.exp(-i / RATE / 0.003)
            for i in range(n)]
    mixed = [(0.8 * nz + b) * e for nz, b, e in zip(noise, body, env)]
    mixed = remove_dc(mixed, env)
    return normalise(fade_out(mixed, 0.006))


def bell(freq, start, total_samples, out, level=1.0):
    """Add a soft bell-like tone to `out` starting at `start` seconds."""
    # (frequency ratio, amplitude, decay time constant in seconds)
    partials = (
        (1.0, 1.00, 0.32),
        (2.0, 0.32, 0.18),
        (3.0, 0.10, 0.10),
        (4.2, 0.05, 0.05),
    )
    attack = 0.006
    first = int(start * RATE)
    for i in range(first, total_samples):
        t = (i - first) / RATE
        a = 0.5 * (1.0 - math.cos(math.pi * t / attack)) if t < attack else 1.0
        s = 0.0
        for ratio, amp, tau in partials:
            s += amp * math.exp(-t / tau) * math.sin(2.0 * math.pi * freq * ratio * t)
        out[i] += level * a * s


def restart():
    duration = 0.75
    n = int(duration * RATE)
    out = [0.0] * n
    bell(987.77, 0.000, n, out, level=0.85)   # B5
    bell(1318.51, 0.130, n, out, level=1.00)  # E6, a rising fourth
    return normalise(fade_out(out, 0.12))


def write_wav(path, samples):
    frames = b"".join(
        struct.pack("<h", max(-32767, min(32767, int(round(s * 32767.0)))))
        for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main(argv):
    if len(argv) > 2:
        sys.stderr.write("usage: make_sounds.py [outdir]\n")
        return 2
    if len(argv) == 2:
        outdir = argv[1]
    else:
        repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        outdir = os.path.join(repo, "app", "resources")
    os.makedirs(outdir, exist_ok=True)
    for name, make in (("click.wav", click), ("restart.wav", restart)):
        path = os.path.join(outdir, name)
        samples = make()
        write_wav(path, samples)
        print("%s: %.3f s, %d samples" % (path, len(samples) / RATE, len(samples)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
