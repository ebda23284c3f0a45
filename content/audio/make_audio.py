#!/usr/bin/env python3
"""Writes the game's sounds and music: one OGG Vorbis file per clip path, next to this script.

Everything is synthesised here from oscillators, noise and envelopes (no recordings, no samples).
Run it after changing a sound: `python3 content/audio/make_audio.py` (needs Debian's vorbis-tools
for `oggenc`); the OGG files are committed. `python3 content/audio/make_audio.py NAME...` writes only
the clips whose path contains one of the names.

Each clip's length here is the length the game states for it; the sweep test checks that they agree.
Music tracks are whole bars at their tempo, and the notes that ring past the end are folded back onto
the start, so a track loops without a seam.
"""
import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave
from operator import add

ROOT = os.path.dirname(os.path.abspath(__file__))
RATE = 22050
TAU = 2.0 * math.pi


# --- building blocks ------------------------------------------------------------------------

def n_samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def mix_into(buf, part, at=0.0, gain=1.0, wrap=False):
    """Adds `part` into `buf` from `at` seconds; past the end it is cut, or folded to the start."""
    start = n_samples(at)
    if gain != 1.0:
        part = [s * gain for s in part]
    n = len(buf)
    pos = 0
    while pos < len(part):
        s = (start + pos) % n if wrap else start + pos
        if s >= n:
            break
        take = min(len(part) - pos, n - s)
        buf[s:s + take] = list(map(add, buf[s:s + take], part[pos:pos + take]))
        pos += take
        if not wrap:
            break


def env_adsr(length, attack, decay, sustain, release):
    """An envelope of `length` samples: rise, fall to the sustain level, hold, and fade out."""
    n = length
    a, d, r = n_samples(attack), n_samples(decay), n_samples(release)
    out = []
    for i in range(n):
        if i < a:
            v = i / max(1, a)
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        else:
            v = sustain
        if i >= n - r:
            v *= max(0.0, (n - i) / max(1, r))
        out.append(v)
    return out


def exp_decay(length, tau):
    k = math.exp(-1.0 / max(1e-6, tau * RATE))
    out, v = [], 1.0
    for _ in range(length):
        out.append(v)
        v *= k
    return out


def tone(freq, seconds, partials=((1, 1.0),), vibrato=0.0, vib_rate=5.0, glide_to=None, phase=0.0):
    """Additive tone; `glide_to` slides the pitch to that frequency over the length."""
    n = n_samples(seconds)
    out = [0.0] * n
    for mult, amp in partials:
        ph = phase
        for i in range(n):
            t = i / RATE
            f = freq if glide_to is None else freq * (glide_to / freq) ** (i / max(1, n))
            if vibrato:
                f *= 1.0 + vibrato * math.sin(TAU * vib_rate * t)
            ph += TAU * f * mult / RATE
            out[i] += amp * math.sin(ph)
    return out


def saw(freq, seconds, glide_to=None, harmonics=8):
    return tone(freq, seconds, [(k, (1.0 / k) * (-1) ** (k + 1)) for k in range(1, harmonics + 1)],
                glide_to=glide_to)


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def lowpass(x, cutoff):
    """One-pole low-pass; `cutoff` in Hz, or a list of one cutoff per sample (sweeps)."""
    out, y = [], 0.0
    if isinstance(cutoff, (int, float)):
        a = 1.0 - math.exp(-TAU * cutoff / RATE)
        for s in x:
            y += a * (s - y)
            out.append(y)
    else:
        for s, c in zip(x, cutoff):
            y += (1.0 - math.exp(-TAU * c / RATE)) * (s - y)
            out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [s - l for s, l in zip(x, low)]


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def shape(x, env):
    return [s * e for s, e in zip(x, env)]


def pluck(freq, seconds, rng, damping=0.996, bright=0.5):
    """A plucked string (Karplus-Strong)."""
    n = n_samples(seconds)
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    line = lowpass(line, 1000 + 6000 * bright)
    out = []
    i = 0
    for _ in range(n):
        j = i % period
        nxt = line[(i + 1) % period]
        v = line[j]
        out.append(v)
        line[j] = damping * 0.5 * (v + nxt)
        i += 1
    return out


def sweep(length, f0, f1):
    return [f0 * (f1 / f0) ** (i / max(1, length)) for i in range(length)]


def pad_to(x, seconds):
    n = n_samples(seconds)
    return (x + [0.0] * n)[:n]


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    n = len(x)
    a, b = n_samples(fade_in), n_samples(fade_out)
    out = list(x)
    for i in range(min(a, n)):
        out[i] *= i / max(1, a)
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / max(1, b)
    return out


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# --- instruments ----------------------------------------------------------------------------

def bell(freq, seconds, decay=0.5):
    n = n_samples(seconds)
    body = tone(freq, seconds, [(1, 1.0), (2.76, 0.45), (5.4, 0.25), (8.9, 0.12)])
    return shape(body, exp_decay(n, decay))


def chime_chord(notes, seconds, decay=0.6, spread=0.06):
    out = silence(seconds)
    for k, m in enumerate(notes):
        mix_into(out, bell(midi(m), seconds - k * spread, decay), at=k * spread, gain=0.5)
    return out


def brass(freq, seconds, attack=0.04):
    n = n_samples(seconds)
    body = saw(freq, seconds, harmonics=10)
    body = lowpass(body, 1800)
    return shape(body, env_adsr(n, attack, 0.1, 0.75, min(0.15, seconds * 0.4)))


def thud(seconds, rng, f0=120, f1=40, weight=1.0, grit=0.4):
    n = n_samples(seconds)
    body = tone(f0, seconds, glide_to=f1)
    dirt = lowpass(noise(seconds, rng), 600)
    mixed = [weight * b + grit * d for b, d in zip(body, dirt)]
    return shape(mixed, exp_decay(n, seconds * 0.22))


def whoosh(seconds, rng, f0=300, f1=2500, level=1.0):
    n = n_samples(seconds)
    body = lowpass(noise(seconds, rng), sweep(n, f0, f1))
    env = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    return [level * s * e for s, e in zip(body, env)]


def twang(freq, seconds, rng):
    return shape(pluck(freq, seconds, rng, damping=0.993, bright=0.9), exp_decay(n_samples(seconds), 0.18))


def clang(seconds, rng, base=520):
    n = n_samples(seconds)
    body = tone(base, seconds, [(1, 1.0), (2.41, 0.7), (3.87, 0.5), (5.13, 0.35), (7.3, 0.2)])
    hit = highpass(noise(0.03, rng), 2000) + [0.0] * (n - n_samples(0.03))
    return shape([b + 0.8 * h for b, h in zip(body, hit)], exp_decay(n, seconds * 0.25))


def grunt(seconds, rng, f0=150, f1=90):
    """A low vocal cry: a buzzing source through two fixed formants."""
    n = n_samples(seconds)
    src = saw(f0, seconds, glide_to=f1, harmonics=14)
    f1b = bandpass(src, 500, 900)
    f2b = bandpass(src, 1000, 1400)
    breath = bandpass(noise(seconds, rng), 400, 2000)
    mixed = [a + 0.5 * b + 0.15 * c for a, b, c in zip(f1b, f2b, breath)]
    return shape(mixed, env_adsr(n, 0.02, 0.1, 0.7, seconds * 0.5))


def creak(seconds, rng, f0=55, f1=80):
    """Wood under strain: a slow train of clicks through a resonance."""
    n = n_samples(seconds)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n + 8 * math.sin(TAU * 1.3 * i / RATE)
        phase += f / RATE
        if phase >= 1.0:
            phase -= 1.0
            out[i] = rng.uniform(0.6, 1.0)
    body = bandpass(out, 300, 1400)
    return shape(body, env_adsr(n, 0.05, 0.1, 0.9, seconds * 0.3))


def kick(seconds=0.35):
    n = n_samples(seconds)
    return shape(tone(110, seconds, glide_to=40), exp_decay(n, 0.12))


def snare(rng, seconds=0.22):
    n = n_samples(seconds)
    body = tone(190, seconds)
    rattle = highpass(noise(seconds, rng), 1200)
    return shape([0.4 * b + 0.7 * r for b, r in zip(body, rattle)], exp_decay(n, 0.06))


def hat(rng, seconds=0.06):
    n = n_samples(seconds)
    return shape(highpass(noise(seconds, rng), 5000), exp_decay(n, 0.015))


def frame_drum(rng, seconds=0.5):
    n = n_samples(seconds)
    body = tone(80, seconds, glide_to=60)
    skin = lowpass(noise(seconds, rng), 900)
    return shape([0.8 * b + 0.4 * s for b, s in zip(body, skin)], exp_decay(n, 0.14))


def soft_pad(freq, seconds):
    n = n_samples(seconds)
    body = tone(freq, seconds, [(1, 1.0), (2, 0.3), (3, 0.15), (1.003, 0.6)], vibrato=0.003, vib_rate=4.5)
    return shape(body, env_adsr(n, min(0.4, seconds * 0.3), 0.2, 0.8, min(0.6, seconds * 0.4)))


def flute(freq, seconds):
    n = n_samples(seconds)
    body = tone(freq, seconds, [(1, 1.0), (2, 0.25), (3, 0.08)], vibrato=0.006, vib_rate=5.5)
    return shape(body, env_adsr(n, 0.05, 0.08, 0.8, min(0.12, seconds * 0.4)))


# --- the clips ------------------------------------------------------------------------------
# Each maker gets a seeded random stream and returns samples; the table pairs it with its length.

def click(seconds, f, rng):
    n = n_samples(seconds)
    body = tone(f, seconds, [(1, 1.0), (2.0, 0.3)], glide_to=f * 0.7)
    tick = highpass(noise(0.006, rng), 3000) + [0.0] * (n - n_samples(0.006))
    return shape([b + 0.6 * t for b, t in zip(body, tick)], exp_decay(n, 0.035))


def coins(seconds, rng, count=5):
    out = silence(seconds)
    for k in range(count):
        at = k * seconds * 0.12 + rng.uniform(0, 0.02)
        mix_into(out, bell(rng.uniform(1800, 2600), min(0.4, seconds - at), 0.08), at=at, gain=0.5)
    return out


def fanfare(notes, step, seconds, rng, minor=False):
    out = silence(seconds)
    for k, m in enumerate(notes[:-1]):
        mix_into(out, brass(midi(m), step * 1.1), at=k * step, gain=0.5)
    last_at = (len(notes) - 1) * step
    hold = seconds - last_at
    root = notes[-1]
    chord = [root, root + (3 if minor else 4), root + 7]
    for m in chord:
        mix_into(out, brass(midi(m), hold - 0.02, attack=0.06), at=last_at, gain=0.35)
    mix_into(out, frame_drum(rng, 0.6), at=last_at, gain=0.6)
    return out


def sparkle(seconds, rng, low=1500, high=3500, count=14):
    out = silence(seconds)
    for _ in range(count):
        at = rng.uniform(0, seconds * 0.7)
        mix_into(out, bell(rng.uniform(low, high), min(0.5, seconds - at), 0.1), at=at, gain=0.25)
    return out


def ui(name):
    return "Sounds/UI/" + name


def battle(name):
    return "Sounds/Battle/" + name


def archery(name):
    return "Sounds/Challenge/" + name


CLIPS = {}


def clip(path, seconds, level=0.85):
    def register(fn):
        CLIPS[path] = (seconds, fn, level)
        return fn
    return register


# Interface sounds.
@clip(ui("ClickDefault"), 0.2)
def _(s, rng): return click(s, 1400, rng)


@clip(ui("ClickClose"), 0.2)
def _(s, rng): return click(s, 900, rng)


@clip(ui("ClickBuy"), 0.5)
def _(s, rng):
    out = click(s, 1200, rng)
    mix_into(out, coins(s - 0.05, rng, 3), at=0.05, gain=0.8)
    return out


@clip(ui("Win_1"), 3.0)
def _(s, rng): return fanfare([60, 64, 67, 72, 67, 72], 0.28, s, rng)


@clip(ui("Win_2"), 3.2)
def _(s, rng): return fanfare([62, 66, 69, 74, 76, 74], 0.3, s, rng)


@clip(ui("Lose_1"), 3.0)
def _(s, rng): return fanfare([67, 65, 63, 60], 0.45, s, rng, minor=True)


@clip(ui("Lose_2"), 2.8)
def _(s, rng): return fanfare([64, 62, 60, 57], 0.42, s, rng, minor=True)


@clip(ui("StartInvasion"), 2.5)
def _(s, rng):
    out = silence(s)
    for k, (m, d) in enumerate([(55, 0.35), (55, 0.2), (62, 1.4)]):
        mix_into(out, brass(midi(m), d), at=[0, 0.4, 0.65][k], gain=0.6)
        mix_into(out, brass(midi(m - 12), d), at=[0, 0.4, 0.65][k], gain=0.3)
    for k in range(4):
        mix_into(out, frame_drum(rng), at=0.65 + k * 0.4, gain=0.7 - k * 0.12)
    return out


@clip(ui("LevelUp"), 1.6)
def _(s, rng):
    out = silence(s)
    for k, m in enumerate([67, 71, 74, 79, 83]):
        mix_into(out, bell(midi(m), s - k * 0.09, 0.35), at=k * 0.09, gain=0.45)
    return out


@clip(ui("CharacterUnlock"), 2.0)
def _(s, rng):
    out = chime_chord([60, 64, 67, 72, 76], s, decay=0.7, spread=0.08)
    mix_into(out, whoosh(0.8, rng, 400, 4000, 0.5), at=0.0)
    mix_into(out, sparkle(s - 0.5, rng), at=0.5)
    return out


@clip(ui("WindowOpen"), 0.4)
def _(s, rng): return whoosh(s, rng, 500, 3500, 1.0)


@clip(ui("CrystalsWon"), 1.2)
def _(s, rng):
    out = sparkle(s, rng, 2000, 4200, 16)
    mix_into(out, chime_chord([76, 79, 84], s - 0.1, decay=0.4), at=0.1, gain=0.8)
    return out


@clip(ui("Congratulations"), 2.2)
def _(s, rng): return fanfare([65, 69, 72, 77], 0.22, s, rng)


@clip(ui("CollectEgg"), 0.5)
def _(s, rng):
    n = n_samples(s)
    return shape(tone(400, s, glide_to=900), exp_decay(n, 0.08))


@clip(ui("OpenChest"), 1.5)
def _(s, rng):
    out = pad_to(creak(0.5, rng, 40, 70), s)
    mix_into(out, thud(0.3, rng, 160, 60), at=0.45, gain=0.8)
    mix_into(out, sparkle(s - 0.55, rng, 1800, 3800, 12), at=0.55)
    return out


@clip(ui("Crystals"), 0.8)
def _(s, rng): return sparkle(s, rng, 2200, 4500, 8)


@clip(ui("ClaimOfferPack"), 1.2)
def _(s, rng):
    out = coins(s, rng, 7)
    mix_into(out, chime_chord([72, 76, 79], s - 0.3, decay=0.35), at=0.3, gain=0.7)
    return out


@clip(ui("DailyStampFX"), 0.8)
def _(s, rng):
    out = pad_to(thud(0.35, rng, 200, 70, grit=0.8), s)
    mix_into(out, bell(midi(84), s - 0.1, 0.2), at=0.1, gain=0.3)
    return out


@clip(ui("DailyGiftChestFX"), 1.5)
def _(s, rng):
    out = chime_chord([67, 71, 74, 79], s, decay=0.5)
    mix_into(out, sparkle(s - 0.2, rng), at=0.2)
    return out


@clip(ui("WeeklyChallengeChestFX"), 1.5)
def _(s, rng):
    out = fanfare([62, 66, 69], 0.16, s, rng)
    mix_into(out, sparkle(s - 0.4, rng), at=0.4)
    return out


@clip(ui("CardMerge"), 1.4)
def _(s, rng):
    out = whoosh(0.9, rng, 300, 5000, 0.8) + [0.0] * n_samples(s - 0.9)
    mix_into(out, chime_chord([64, 68, 71, 76, 80], s - 0.7, decay=0.4, spread=0.04), at=0.7)
    return pad_to(out, s)


@clip("Sounds/Logo", 1.5)
def _(s, rng): return chime_chord([57, 64, 69, 73, 76], s, decay=0.6, spread=0.1)


# The battle: defences, soldiers, the gate and the general's powers.
@clip(battle("TowerShoot_0"), 0.5)
def _(s, rng):
    out = twang(110, s, rng)
    mix_into(out, whoosh(0.3, rng, 800, 3000, 0.5), at=0.03)
    return out


@clip(battle("TowerShoot_1"), 0.5)
def _(s, rng):
    out = twang(98, s, rng)
    mix_into(out, whoosh(0.3, rng, 700, 2600, 0.5), at=0.03)
    return out


@clip(battle("BoulderHit_0"), 0.5)
def _(s, rng): return thud(s, rng, 110, 35, grit=0.7)


@clip(battle("BoulderHit_1"), 0.5)
def _(s, rng): return thud(s, rng, 95, 30, grit=0.8)


@clip(battle("CatapultShoot"), 0.5)
def _(s, rng):
    out = thud(s, rng, 140, 50, weight=0.6, grit=0.5)
    mix_into(out, whoosh(0.4, rng, 200, 1500, 0.7), at=0.05)
    return out


@clip(battle("CatapultReload"), 0.5)
def _(s, rng):
    out = silence(s)
    for k in range(5):
        mix_into(out, click(0.05, 700 + 40 * k, rng), at=k * 0.09, gain=0.7)
    return out


@clip(battle("WallArrow_0"), 0.5)
def _(s, rng):
    out = twang(196, 0.3, rng) + silence(s - 0.3)
    mix_into(out, whoosh(0.35, rng, 1200, 4000, 0.6), at=0.02)
    return out


@clip(battle("WallArrow_1"), 0.5)
def _(s, rng):
    out = twang(175, 0.3, rng) + silence(s - 0.3)
    mix_into(out, whoosh(0.35, rng, 1000, 3600, 0.6), at=0.02)
    return out


@clip(battle("PowerBoulderStart"), 0.5)
def _(s, rng):
    out = pad_to(lowpass(noise(s, rng), sweep(n_samples(s), 120, 900)), s)
    return shape(out, env_adsr(len(out), 0.15, 0.1, 0.9, 0.2))


@clip(battle("PowerBoulderHit"), 0.5)
def _(s, rng): return thud(s, rng, 80, 25, weight=1.0, grit=1.0)


@clip(battle("PowerArrowHit_0"), 0.5)
def _(s, rng): return pad_to(thud(0.15, rng, 600, 250, grit=0.5), s)


@clip(battle("PowerArrowHit_1"), 0.5)
def _(s, rng): return pad_to(thud(0.15, rng, 520, 220, grit=0.6), s)


@clip(battle("Melee_0"), 0.5)
def _(s, rng): return clang(s, rng, 520)


@clip(battle("Melee_1"), 0.5)
def _(s, rng): return clang(s, rng, 610)


@clip(battle("Throw_0"), 0.5)
def _(s, rng): return whoosh(s, rng, 600, 2200, 0.9)


@clip(battle("Die_0"), 0.5)
def _(s, rng): return grunt(s, rng, 170, 95)


@clip(battle("Die_1"), 0.5)
def _(s, rng): return grunt(s, rng, 140, 80)


@clip(battle("SiegeHit_0"), 0.5)
def _(s, rng):
    out = thud(s, rng, 90, 35, grit=0.9)
    mix_into(out, clang(0.3, rng, 300), at=0.0, gain=0.3)
    return out


@clip(battle("GateOpen"), 1.5)
def _(s, rng):
    out = creak(s - 0.3, rng, 35, 60) + silence(0.3)
    mix_into(out, thud(0.3, rng, 100, 50), at=s - 0.3, gain=0.7)
    return out


@clip(battle("GateDestroy"), 1.5)
def _(s, rng):
    out = thud(s, rng, 70, 25, grit=1.2)
    for k in range(6):
        mix_into(out, thud(0.25, rng, rng.uniform(150, 300), 60, grit=1.0), at=0.1 + k * 0.15 + rng.uniform(0, 0.05),
                 gain=0.5)
    return out


@clip(battle("WarCry"), 1.8)
def _(s, rng):
    out = silence(s)
    for k in range(6):
        f = rng.uniform(130, 190)
        mix_into(out, grunt(s - 0.1, rng, f, f * 1.25), at=rng.uniform(0, 0.1), gain=0.4)
    return out


# The archery scene.
@clip(archery("BowDraw"), 0.6)
def _(s, rng): return creak(s, rng, 60, 140)


@clip(archery("BowFull"), 0.5)
def _(s, rng): return creak(s, rng, 150, 170)


@clip(archery("ArrowFire_0"), 0.5)
def _(s, rng):
    out = twang(220, 0.3, rng) + silence(s - 0.3)
    mix_into(out, whoosh(0.45, rng, 1500, 4500, 0.6), at=0.02)
    return out


@clip(archery("ArrowFire_1"), 0.5)
def _(s, rng):
    out = twang(247, 0.3, rng) + silence(s - 0.3)
    mix_into(out, whoosh(0.45, rng, 1300, 4200, 0.6), at=0.02)
    return out


@clip(archery("HitWood"), 0.4)
def _(s, rng):
    n = n_samples(s)
    body = tone(420, s, [(1, 1.0), (2.3, 0.5), (3.9, 0.2)])
    return shape([b + 0.3 * x for b, x in zip(body, lowpass(noise(s, rng), 3000))], exp_decay(n, 0.05))


@clip(archery("HitFlesh_0"), 0.4)
def _(s, rng): return thud(s, rng, 180, 80, weight=0.8, grit=0.9)


@clip(archery("HitFlesh_1"), 0.4)
def _(s, rng): return thud(s, rng, 160, 70, weight=0.8, grit=1.0)


@clip(archery("HitSomething_0"), 0.4)
def _(s, rng): return thud(s, rng, 300, 120, weight=0.7, grit=0.6)


@clip(archery("HitSomething_1"), 0.4)
def _(s, rng): return thud(s, rng, 260, 110, weight=0.7, grit=0.7)


@clip(archery("EnemyDeath_0"), 0.7)
def _(s, rng): return grunt(s, rng, 180, 90)


@clip(archery("EnemyDeath_1"), 0.7)
def _(s, rng): return grunt(s, rng, 150, 75)


# --- music ------------------------------------------------------------------------------------

def music_track(seconds, bpm, key, scale, progression, rng, drums="", lead="flute", bass_steps=(0, 2),
                pad_gain=0.18, lead_gain=0.22, lead_density=0.6):
    """Bars of a chord progression: a pad, a bass on the given beats, a lead walking the scale, drums."""
    beat = 60.0 / bpm
    bar = 4 * beat
    bars = int(round(seconds / bar))
    out = silence(seconds)
    cache = {}

    def note(kind, m, length):
        k = (kind, m, round(length, 4))
        if k not in cache:
            f = midi(m)
            if kind == "pad":
                cache[k] = soft_pad(f, length)
            elif kind == "bass":
                cache[k] = shape(pluck(f, length, random.Random(m), damping=0.998, bright=0.2),
                                 env_adsr(n_samples(length), 0.005, 0.05, 1.0, 0.05))
            elif kind == "flute":
                cache[k] = flute(f, length)
            elif kind == "pluck":
                cache[k] = shape(pluck(f, length, random.Random(m * 7), damping=0.995, bright=0.6),
                                 env_adsr(n_samples(length), 0.002, 0.05, 1.0, 0.05))
            else:
                cache[k] = brass(f, length)
        return cache[k]

    drum_parts = {"k": kick(), "s": snare(rng), "h": hat(rng), "f": frame_drum(rng)}
    degree = 0
    for b in range(bars):
        t0 = b * bar
        chord_root = progression[b % len(progression)]
        triad = [scale[(chord_root + i) % len(scale)] + 12 * ((chord_root + i) // len(scale)) for i in (0, 2, 4)]
        for m in triad:
            mix_into(out, note("pad", key + m, bar * 1.05), at=t0, gain=pad_gain, wrap=True)
        for step in bass_steps:
            mix_into(out, note("bass", key - 12 + triad[0], beat * 1.5), at=t0 + step * beat, gain=0.35, wrap=True)
        # The lead: eighth-note grid, steps of the scale near the chord, rests now and then.
        e = beat / 2
        for i in range(8):
            if rng.random() > lead_density:
                continue
            degree += rng.choice([-2, -1, -1, 0, 1, 1, 2])
            degree = max(0, min(9, degree))
            if i == 0:
                degree = chord_root + 7 if chord_root + 7 <= 9 else chord_root
            m = key + 12 + scale[degree % len(scale)] + 12 * (degree // len(scale))
            length = e * rng.choice([1, 1, 2, 2, 3])
            mix_into(out, note(lead, m, length), at=t0 + i * e, gain=lead_gain, wrap=True)
        for i, hit in enumerate(drums):
            if hit in drum_parts:
                mix_into(out, drum_parts[hit], at=t0 + i * beat / 4, gain=0.45, wrap=True)
    return out


MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]


def music(path, seconds):
    return clip("Sounds/Music/" + path, seconds, level=0.6)


@music("Upgrade", 30.0)
def _(s, rng):
    return music_track(s, 96, 62, MAJOR, [0, 4, 5, 3], rng, drums="", lead="pluck", bass_steps=(0, 2),
                       lead_density=0.55)


@music("Map", 30.0)
def _(s, rng):
    return music_track(s, 80, 57, DORIAN, [0, 3, 0, 6, 4], rng, drums="f" + "." * 7 + "f" + "." * 7,
                       lead="flute", lead_density=0.45)


@music("Invasion", 32.0)
def _(s, rng):
    return music_track(s, 120, 52, MINOR, [0, 5, 6, 4], rng, drums="k.h.s.h.k.k.s.h.", lead="brass",
                       bass_steps=(0, 1, 2, 3), lead_gain=0.16, lead_density=0.5)


@music("Challenge", 28.8)
def _(s, rng):
    return music_track(s, 100, 55, MAJOR, [0, 3, 4, 0, 5, 3, 4, 4], rng, drums="k.h.s.h.k.h.s.hh", lead="pluck",
                       bass_steps=(0, 1.5, 2, 3), lead_density=0.7)


@music("Wave", 32.0)
def _(s, rng):
    return music_track(s, 150, 48, MINOR, [0, 0, 5, 6, 0, 0, 3, 4], rng, drums="k.hhs.hhk.k.s.hh", lead="brass",
                       bass_steps=(0, 1, 2, 3), lead_gain=0.15, lead_density=0.6)


@music("PreInvasion", 18.0)
def _(s, rng):
    return music_track(s, 80, 50, MINOR, [0, 0, 5, 4], rng, drums="f...f...f.f.f...", lead="flute",
                       bass_steps=(0,), lead_density=0.25)


# --- writing ----------------------------------------------------------------------------------

def normalise(x, level):
    peak = max(1e-9, max(abs(s) for s in x))
    return [s * level / peak for s in x]


def write_clip(path, seconds, maker, level, workdir):
    rng = random.Random(path)
    samples = maker(seconds, rng)
    samples = pad_to(samples, seconds)
    if not path.startswith("Sounds/Music/"):
        samples = fade_edges(samples)
    samples = normalise(samples, level)
    pcm = array.array("h", (max(-32767, min(32767, int(round(s * 32767)))) for s in samples))
    wav_path = os.path.join(workdir, "clip.wav")
    with wave.open(wav_path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    out = os.path.join(ROOT, path + ".ogg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    quality = "2" if path.startswith("Sounds/Music/") else "3"
    subprocess.run(["oggenc", "-Q", "-q", quality, "-s", "1", "--discard-comments", "-o", out, wav_path],
                   check=True)


def main(names):
    with tempfile.TemporaryDirectory() as workdir:
        for path, (seconds, maker, level) in sorted(CLIPS.items()):
            if names and not any(n in path for n in names):
                continue
            write_clip(path, seconds, maker, level, workdir)
            print(f"{path}.ogg  {seconds:g} s")


if __name__ == "__main__":
    main(sys.argv[1:])
