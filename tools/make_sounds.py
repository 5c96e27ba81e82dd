#!/usr/bin/env python3
"""Writes data/Sounds/*.wav: the engine's sound effects and its music loop.

Every file is 16-bit PCM, mono, made from sines and seeded noise, its loudest
sample at half of full scale (the engine's mix counts on that headroom). A
user may replace any of them with a WAV of their own: 8- or 16-bit PCM, mono
or stereo, any rate.

  step.wav            a footstep: a short scuff of filtered noise
  jump.wav            a rising whoosh
  land.wav            a thud: a low decaying tone under noise
  hit.wav             a box knocking on something: a damped knock
  platform.wav        a quiet hum that loops without a seam (whole cycles)
  console_open.wav    a blip rising
  console_close.wav   a blip falling
  screenshot.wav      a camera shutter: two clicks
  music.wav           eight seconds of soft chords that loop
  pickup.wav          a bright two-note chime rising
  checkpoint.wav      a soft bell: a decaying tone and its fifth
  finish.wav          a rising arpeggio of four notes
  jumppad.wav         a springy upward sweep
  teleport.wav        a shimmering sweep down, tremolo

Usage: python3 tools/make_sounds.py [FOLDER]   (standard library only)
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 44100
MUSIC_RATE = 22050
PEAK = 0.5


def envelope(t, attack, decay):
    """Rises linearly over `attack` seconds, then decays exponentially."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def lowpassed_noise(rng, count, smoothing):
    """White noise through a one-pole low-pass: 0 < smoothing < 1, higher is duller."""
    out, state = [], 0.0
    for _ in range(count):
        state = smoothing * state + (1.0 - smoothing) * rng.uniform(-1.0, 1.0)
        out.append(state)
    return out


def step(rng):
    n = int(0.09 * RATE)
    noise = lowpassed_noise(rng, n, 0.85)
    return [noise[i] * envelope(i / RATE, 0.004, 0.025) for i in range(n)]


def jump(rng):
    n = int(0.18 * RATE)
    out, phase = [], 0.0
    noise = lowpassed_noise(rng, n, 0.6)
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (220 + 900 * t) / RATE
        out.append((0.6 * math.sin(phase) + 0.4 * noise[i]) * envelope(t, 0.02, 0.06))
    return out


def land(rng):
    n = int(0.3 * RATE)
    noise = lowpassed_noise(rng, n, 0.9)
    return [(math.sin(2 * math.pi * 70 * i / RATE) + 0.7 * noise[i]) * envelope(i / RATE, 0.003, 0.07)
            for i in range(n)]


def hit(rng):
    n = int(0.16 * RATE)
    noise = lowpassed_noise(rng, n, 0.5)
    return [(0.8 * math.sin(2 * math.pi * 310 * i / RATE) + 0.5 * math.sin(2 * math.pi * 747 * i / RATE)
             + 0.6 * noise[i]) * envelope(i / RATE, 0.001, 0.03) for i in range(n)]


def platform(rng):
    # Two seconds hold whole cycles of 55, 110 and 0.5 Hz: the loop has no seam.
    n = 2 * RATE
    return [(math.sin(2 * math.pi * 55 * i / RATE) + 0.4 * math.sin(2 * math.pi * 110 * i / RATE))
            * (0.8 + 0.2 * math.sin(2 * math.pi * 0.5 * i / RATE)) for i in range(n)]


def blip(start, end):
    def make(rng):
        n = int(0.1 * RATE)
        out, phase = [], 0.0
        for i in range(n):
            t = i / RATE
            phase += 2 * math.pi * (start + (end - start) * t / 0.1) / RATE
            out.append(math.sin(phase) * envelope(t, 0.005, 0.03))
        return out
    return make


def screenshot(rng):
    n = int(0.15 * RATE)
    noise = lowpassed_noise(rng, n, 0.2)
    return [noise[i] * (envelope(i / RATE, 0.001, 0.008) + 0.8 * envelope(max(0.0, i / RATE - 0.07), 0.001, 0.01)
                        * (i / RATE >= 0.07)) for i in range(n)]


def music(rng):
    # Four chords of two seconds, each note a soft sine with a slow swell.
    chords = [(220.0, 277.18, 329.63), (196.0, 246.94, 293.66), (174.61, 220.0, 261.63), (196.0, 246.94, 329.63)]
    out = []
    for chord in chords:
        n = 2 * MUSIC_RATE
        for i in range(n):
            t = i / MUSIC_RATE
            swell = math.sin(math.pi * t / 2.0) ** 2
            out.append(swell * sum(math.sin(2 * math.pi * f * t) for f in chord))
    return out


def notes(frequencies, length, decay):
    """Sines one after another, each `length` seconds with its own decay."""
    out = []
    for f in frequencies:
        n = int(length * RATE)
        for i in range(n):
            t = i / RATE
            out.append((math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)) * envelope(t, 0.003, decay))
    return out


def pickup(rng):
    return notes((880.0, 1318.5), 0.09, 0.05)


def checkpoint(rng):
    n = int(0.6 * RATE)
    return [(math.sin(2 * math.pi * 660 * i / RATE) + 0.5 * math.sin(2 * math.pi * 990 * i / RATE))
            * envelope(i / RATE, 0.004, 0.2) for i in range(n)]


def finish(rng):
    return notes((523.25, 659.25, 783.99, 1046.5), 0.14, 0.12)


def sweep(start, end, length, wobble):
    def make(rng):
        n = int(length * RATE)
        out, phase = [], 0.0
        for i in range(n):
            t = i / RATE
            phase += 2 * math.pi * (start + (end - start) * t / length) / RATE
            tremolo = 1.0 - wobble * (0.5 + 0.5 * math.sin(2 * math.pi * 24 * t))
            out.append(math.sin(phase) * tremolo * envelope(t, 0.005, length / 3))
        return out
    return make


SOUNDS = {
    "step.wav": (step, RATE),
    "jump.wav": (jump, RATE),
    "land.wav": (land, RATE),
    "hit.wav": (hit, RATE),
    "platform.wav": (platform, RATE),
    "console_open.wav": (blip(600, 900), RATE),
    "console_close.wav": (blip(900, 600), RATE),
    "screenshot.wav": (screenshot, RATE),
    "music.wav": (music, MUSIC_RATE),
    "pickup.wav": (pickup, RATE),
    "checkpoint.wav": (checkpoint, RATE),
    "finish.wav": (finish, RATE),
    "jumppad.wav": (sweep(180, 720, 0.25, 0.0), RATE),
    "teleport.wav": (sweep(1400, 300, 0.4, 0.6), RATE),
}


def write(path, samples, rate):
    loudest = max(abs(s) for s in samples) or 1.0
    scale = PEAK * 32767 / loudest
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", round(s * scale)) for s in samples))


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "Sounds")
    folder.mkdir(parents=True, exist_ok=True)
    for name, (make, rate) in SOUNDS.items():
        write(folder / name, make(random.Random(name)), rate)
        print(folder / name)


if __name__ == "__main__":
    main()
