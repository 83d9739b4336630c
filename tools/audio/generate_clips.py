#!/usr/bin/env python3
"""Synthesises Skyline Heroes' own sounds into resources/ (python3 and its standard library only).

    tools/audio/generate_clips.py            # writes every clip; same bytes on every run
    tools/audio/generate_clips.py --list     # names, lengths and where they go

Music loops are rendered into a circular buffer exactly one loop long: a note or a drum that rings
past the end is added back at the start, and the echo runs round the buffer too, so the last sample
leads into the first as smoothly as any two neighbours and the loop has no click. One-shots end in
silence. Every clip is normalised to a fixed peak.

Also writes the notification resources: the chime (WAV, and MP3 when ffmpeg is installed, since the
notification names "Notification.mp3") and the large icon "Icon.png".
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import wave
import zlib
from array import array

SR = 32000          # samples per second: plenty for these timbres, half the size of 44.1 kHz stereo
TABLE_SIZE = 4096
MUSIC_PEAK = 0.89   # -1 dBFS
SFX_PEAK = 0.71     # -3 dBFS: one-shots sit under the music's peak

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
AUDIO_DIR = os.path.join(ROOT, "resources", "Audio")
NOTIFY_DIR = os.path.join(ROOT, "resources", "Platform", "Native", "Notifications")

NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6,
              "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def hz(name):
    """'A4' -> 440.0; 'C#5', 'Bb3' also work."""
    pitch, octave = name[:-1], int(name[-1])
    midi = 12 * (octave + 1) + NOTE_INDEX[pitch]
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def make_table(harmonics):
    table = array("f", [0.0]) * TABLE_SIZE
    for i in range(TABLE_SIZE):
        x = 2.0 * math.pi * i / TABLE_SIZE
        table[i] = sum(a * math.sin(n * x) for n, a in harmonics)
    peak = max(abs(v) for v in table)
    for i in range(TABLE_SIZE):
        table[i] /= peak
    return table


TIMBRES = {
    # A mellow saw: every harmonic, falling a little faster than 1/n.
    "lead": make_table([(n, 1.0 / n ** 1.25) for n in range(1, 9)]),
    # Bright, hollow: odd harmonics first, for the fast gameplay lead.
    "brass": make_table([(1, 1.0), (2, 0.35), (3, 0.5), (4, 0.18), (5, 0.3), (6, 0.08), (7, 0.15)]),
    "bell": make_table([(1, 1.0), (2, 0.45), (3, 0.22), (4, 0.28), (6, 0.12), (8, 0.05)]),
    "bass": make_table([(1, 1.0), (2, 0.5), (3, 0.18), (4, 0.08)]),
    "pad": make_table([(1, 1.0), (2, 0.12), (3, 0.1), (5, 0.03)]),
}


class Track:
    """A mono buffer. Circular tracks wrap what rings past the end back to the start."""

    def __init__(self, seconds, circular):
        self.length = int(round(seconds * SR))
        self.data = array("f", [0.0]) * self.length
        self.circular = circular

    def add(self, index, value):
        if self.circular:
            self.data[index % self.length] += value
        elif 0 <= index < self.length:
            self.data[index] += value


def tone(track, start, duration, freq, amp, timbre="lead", attack=0.01, decay=0.3, sustain=0.6, release=0.15,
         vibrato=0.0, bend=0.0):
    """One note: an ADSR envelope over a wavetable voice. `bend` glides the pitch by that many
    semitones over the note; `vibrato` (in semitones) fades in after a moment."""
    table = TIMBRES[timbre]
    mask = TABLE_SIZE - 1
    total = duration + release
    n = int(total * SR)
    first = int(round(start * SR))
    inc0 = freq * TABLE_SIZE / SR
    phase = 0.0
    sus_level = sustain
    for i in range(n):
        t = i / SR
        if t < attack:
            env = t / attack
        elif t < duration:
            env = sus_level + (1.0 - sus_level) * math.exp(-(t - attack) / decay)
        else:
            held = sus_level + (1.0 - sus_level) * math.exp(-(duration - attack) / decay) if duration > attack else 1.0
            env = held * (1.0 - (t - duration) / release) ** 2
        semis = 0.0
        if vibrato:
            semis += vibrato * min(1.0, t / 0.25) * math.sin(2.0 * math.pi * 5.2 * t)
        if bend:
            semis += bend * min(1.0, t / duration)
        inc = inc0 * (2.0 ** (semis / 12.0)) if semis else inc0
        track.add(first + i, table[int(phase) & mask] * env * amp)
        phase += inc


def kick(track, start, amp=1.0):
    first = int(round(start * SR))
    phase = 0.0
    for i in range(int(0.38 * SR)):
        t = i / SR
        f = 44.0 + 95.0 * math.exp(-t * 28.0)
        phase += 2.0 * math.pi * f / SR
        value = math.sin(phase) * math.exp(-t * 8.5)
        if t < 0.004:
            value += 0.35 * (1.0 - t / 0.004) * math.sin(2.0 * math.pi * 1800.0 * t)
        track.add(first + i, value * amp)


def snare(track, start, amp=1.0, rng=None):
    first = int(round(start * SR))
    previous = 0.0
    for i in range(int(0.24 * SR)):
        t = i / SR
        noise = rng.uniform(-1.0, 1.0)
        bright = noise - 0.55 * previous  # a gentle high-pass: the snare's wires
        previous = noise
        body = math.sin(2.0 * math.pi * 185.0 * t) * math.exp(-t * 28.0)
        track.add(first + i, amp * (0.55 * bright * math.exp(-t * 17.0) + 0.5 * body))


def hat(track, start, amp=1.0, open_=False, rng=None):
    first = int(round(start * SR))
    length = 0.22 if open_ else 0.045
    rate = 14.0 if open_ else 70.0
    previous = 0.0
    for i in range(int(length * SR)):
        t = i / SR
        noise = rng.uniform(-1.0, 1.0)
        track.add(first + i, amp * (noise - previous) * 0.5 * math.exp(-t * rate))
        previous = noise


def crash(track, start, amp=1.0, seconds=1.6, rng=None):
    first = int(round(start * SR))
    previous = 0.0
    for i in range(int(seconds * SR)):
        t = i / SR
        noise = rng.uniform(-1.0, 1.0)
        track.add(first + i, amp * (noise - 0.8 * previous) * 0.45 * math.exp(-t * 3.0 / seconds * 1.8))
        previous = noise


def echo(track, delay_seconds, feedback, mix):
    """A feedback echo. On a circular track it runs round the buffer until it has settled, so the
    echoes of the last bar sound over the first one as they would in an endless loop."""
    d = int(round(delay_seconds * SR))
    src = track.data
    n = track.length
    wet = array("f", [0.0]) * n
    laps = 4 if track.circular else 1
    for _ in range(laps):
        for i in range(n):
            j = i - d
            if track.circular or j >= 0:
                wet[i] = src[j % n] + feedback * wet[j % n]
    for i in range(n):
        src[i] += mix * wet[i]


def lowpass(track, cutoff):
    """A one-pole low-pass; on a circular track it runs two laps so the start carries the end's state."""
    a = math.exp(-2.0 * math.pi * cutoff / SR)
    data = track.data
    y = 0.0
    laps = 2 if track.circular else 1
    for lap in range(laps):
        for i in range(track.length):
            y = (1.0 - a) * data[i] + a * y
            if lap == laps - 1:
                data[i] = y


def mix(length_track, parts):
    out = length_track
    for track, gain in parts:
        d = track.data
        o = out.data
        for i in range(out.length):
            o[i] += gain * d[i]
    return out


def fade_tail(track, seconds=0.02):
    n = int(seconds * SR)
    for i in range(min(n, track.length)):
        track.data[track.length - 1 - i] *= i / n


def normalise(track, peak):
    top = max(abs(v) for v in track.data) or 1.0
    scale = peak / top
    for i in range(track.length):
        track.data[i] *= scale


def write_wav(track, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in track.data))
    if sys.byteorder != "little":
        frames.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(frames.tobytes())


# ---- Music ---------------------------------------------------------------------------------------------

def song(bpm, bars, melody, bass, chords, drums, lead, seed, lead_echo):
    """Renders a loop of `bars` 4/4 bars. melody/bass: (note or None, beats) in order; chords: one
    triad (note names) per bar; drums(beat, hits) adds the drum hits of one bar."""
    beat = 60.0 / bpm
    seconds = bars * 4 * beat
    rng = random.Random(seed)
    lead_t = Track(seconds, True)
    at = 0.0
    for note, beats in melody:
        if note:
            tone(lead_t, at * beat, beats * beat * 0.92, hz(note), 0.5, lead["timbre"], attack=lead["attack"],
                 decay=lead["decay"], sustain=lead["sustain"], release=0.12, vibrato=0.12 if beats >= 1 else 0.0)
        at += beats
    assert abs(at - bars * 4) < 1e-6, f"melody has {at} beats, not {bars * 4}"
    lowpass(lead_t, lead["cutoff"])
    echo(lead_t, beat * lead_echo, 0.32, 0.35)

    bass_t = Track(seconds, True)
    at = 0.0
    for note, beats in bass:
        if note:
            tone(bass_t, at * beat, beats * beat * 0.8, hz(note), 0.8, "bass", attack=0.005, decay=0.18,
                 sustain=0.45, release=0.06)
        at += beats
    assert abs(at - bars * 4) < 1e-6, f"bass has {at} beats, not {bars * 4}"
    lowpass(bass_t, 900.0)

    pad_t = Track(seconds, True)
    arp_t = Track(seconds, True)
    for bar, triad in enumerate(chords):
        for note in triad:
            tone(pad_t, bar * 4 * beat, 4 * beat, hz(note), 0.22, "pad", attack=0.35, decay=1.5, sustain=0.7,
                 release=0.5)
        # A bell arpeggio of the chord an octave up, in eighths.
        up = [n[:-1] + str(int(n[-1]) + 1) for n in triad]
        pattern = [up[0], up[1], up[2], up[1], up[0], up[2], up[1], up[2]]
        for k, note in enumerate(pattern):
            tone(arp_t, (bar * 4 + k * 0.5) * beat, 0.4 * beat, hz(note), 0.16, "bell", attack=0.003, decay=0.12,
                 sustain=0.1, release=0.2)
    lowpass(pad_t, 2200.0)
    echo(arp_t, beat * 0.75, 0.3, 0.4)

    drum_t = Track(seconds, True)
    for bar in range(bars):
        drums(drum_t, bar, bar * 4 * beat, beat, rng)

    out = Track(seconds, True)
    mix(out, [(lead_t, 1.0), (bass_t, 0.9), (pad_t, 0.8), (arp_t, 0.7), (drum_t, 0.75)])
    normalise(out, MUSIC_PEAK)
    return out


def menus_drums(track, bar, start, beat, rng):
    kick(track, start, 0.9)
    kick(track, start + 2 * beat, 0.8)
    if bar % 2 == 1:
        kick(track, start + 2.5 * beat, 0.5)
    snare(track, start + beat, 0.45, rng)
    snare(track, start + 3 * beat, 0.45, rng)
    for k in range(8):
        hat(track, start + k * 0.5 * beat, 0.35 if k % 2 == 0 else 0.22, rng=rng)
    if bar == 7:  # a small fill leads back into the first bar
        snare(track, start + 3.5 * beat, 0.3, rng)
        snare(track, start + 3.75 * beat, 0.35, rng)


def gameplay_drums(track, bar, start, beat, rng):
    for k in range(4):
        kick(track, start + k * beat, 1.0)
    snare(track, start + beat, 0.6, rng)
    snare(track, start + 3 * beat, 0.6, rng)
    for k in range(16):
        accent = 0.34 if k % 4 == 2 else (0.22 if k % 2 == 0 else 0.14)
        hat(track, start + k * 0.25 * beat, accent, open_=(k == 14), rng=rng)
    if bar % 4 == 3:
        for k, t in enumerate((3.25, 3.5, 3.75)):
            snare(track, start + t * beat, 0.3 + 0.1 * k, rng)


def menus_music():
    melody = [
        ("E5", 1), ("G5", 0.5), ("C6", 1.5), ("B5", 0.5), ("G5", 0.5),
        ("D6", 1.5), ("B5", 0.5), ("G5", 1), ("A5", 0.5), ("B5", 0.5),
        ("C6", 1), ("A5", 0.5), ("E5", 0.5), ("A5", 1.5), ("G5", 0.5),
        ("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1),
        ("G5", 1), ("E5", 0.5), ("G5", 0.5), ("C6", 1), ("E6", 1),
        ("D6", 1.5), ("C6", 0.5), ("B5", 1), ("G5", 1),
        ("A5", 1), ("C6", 0.5), ("A5", 0.5), ("F5", 1), ("A5", 1),
        ("B5", 1), ("D6", 1), ("G5", 1.5), (None, 0.5),
    ]
    roots = ["C3", "G2", "A2", "F2", "C3", "G2", "F2", "G2"]
    fifths = ["G3", "D3", "E3", "C3", "G3", "D3", "C3", "D3"]
    bass = []
    for root, fifth in zip(roots, fifths):
        octave = root[:-1] + str(int(root[-1]) + 1)
        bass += [(root, 1), (root, 0.5), (fifth, 0.5), (octave, 1), (fifth, 1)]
    chords = [["C4", "E4", "G4"], ["B3", "D4", "G4"], ["C4", "E4", "A4"], ["C4", "F4", "A4"],
              ["C4", "E4", "G4"], ["B3", "D4", "G4"], ["C4", "F4", "A4"], ["B3", "D4", "G4"]]
    lead = {"timbre": "lead", "attack": 0.02, "decay": 0.35, "sustain": 0.55, "cutoff": 3800.0}
    return song(104, 8, melody, bass, chords, menus_drums, lead, seed=11, lead_echo=0.75)


def gameplay_music():
    melody = [
        ("A4", 0.5), ("C5", 0.5), ("E5", 0.5), ("A5", 1), ("G5", 0.5), ("E5", 1),
        ("F5", 0.75), ("E5", 0.75), ("C5", 0.5), ("A4", 1), ("C5", 1),
        ("E5", 0.5), ("G5", 0.5), ("C6", 1), ("B5", 0.5), ("G5", 0.5), ("E5", 1),
        ("D5", 0.75), ("G5", 0.75), ("B5", 0.5), ("D6", 1), ("B5", 1),
        ("A5", 0.5), ("G5", 0.5), ("A5", 0.5), ("C6", 1), ("B5", 0.5), ("A5", 1),
        ("F5", 0.5), ("A5", 0.5), ("C6", 1), ("A5", 0.5), ("F5", 0.5), ("C5", 1),
        ("D5", 0.5), ("G5", 0.5), ("B5", 1), ("D6", 0.5), ("B5", 0.5), ("G5", 1),
        ("G#5", 1), ("B5", 1), ("E6", 1), ("D6", 0.5), ("B5", 0.5),
    ]
    roots = ["A1", "F1", "C2", "G1", "A1", "F1", "G1", "E1"]
    bass = []
    for root in roots:
        up = root[:-1] + str(int(root[-1]) + 1)
        bass += [(root, 0.5), (up, 0.5), (root, 0.5), (up, 0.25), (up, 0.25),
                 (root, 0.5), (up, 0.5), (None, 0.25), (root, 0.25), (up, 0.5)]
    chords = [["A3", "C4", "E4"], ["A3", "C4", "F4"], ["G3", "C4", "E4"], ["G3", "B3", "D4"],
              ["A3", "C4", "E4"], ["A3", "C4", "F4"], ["G3", "B3", "D4"], ["G#3", "B3", "E4"]]
    lead = {"timbre": "brass", "attack": 0.008, "decay": 0.2, "sustain": 0.5, "cutoff": 4500.0}
    return song(128, 8, melody, bass, chords, gameplay_drums, lead, seed=23, lead_echo=0.75)


# ---- One-shots -----------------------------------------------------------------------------------------

def splash_sting():
    t = Track(2.8, False)
    rng = random.Random(5)
    for k, note in enumerate(["C4", "E4", "G4", "C5", "E5", "G5"]):
        tone(t, k * 0.07, 0.25, hz(note), 0.35, "bell", attack=0.003, decay=0.15, sustain=0.2, release=0.2)
    hit = 0.45
    for note in ["C3", "G3", "C4", "E4", "G4", "C5"]:
        tone(t, hit, 1.5, hz(note), 0.28, "lead", attack=0.01, decay=0.6, sustain=0.35, release=0.8, vibrato=0.08)
    tone(t, hit, 1.6, hz("C2"), 0.6, "bass", attack=0.005, decay=0.5, sustain=0.3, release=0.6)
    kick(t, hit, 1.0)
    crash(t, hit, 0.5, 2.0, rng)
    lowpass(t, 6000.0)
    fade_tail(t)
    normalise(t, SFX_PEAK)
    return t


def level_complete():
    t = Track(3.2, False)
    rng = random.Random(7)
    for k, note in enumerate(["G4", "C5", "E5", "G5"]):
        tone(t, k * 0.13, 0.2, hz(note), 0.5, "brass", attack=0.005, decay=0.15, sustain=0.5, release=0.08)
    hit = 0.55
    tone(t, hit, 1.6, hz("C6"), 0.45, "brass", attack=0.01, decay=0.8, sustain=0.5, release=0.9, vibrato=0.15)
    for note in ["C4", "E4", "G4", "C5"]:
        tone(t, hit, 1.8, hz(note), 0.25, "pad", attack=0.05, decay=1.0, sustain=0.5, release=0.8)
    tone(t, hit, 1.8, hz("C2"), 0.6, "bass", attack=0.005, decay=0.6, sustain=0.3, release=0.7)
    kick(t, hit, 1.0)
    crash(t, hit, 0.45, 2.2, rng)
    for k in range(4):
        snare(t, 0.1 + k * 0.11, 0.2 + 0.05 * k, rng)
    lowpass(t, 7000.0)
    fade_tail(t)
    normalise(t, SFX_PEAK)
    return t


def level_failed():
    t = Track(2.6, False)
    for k, note in enumerate(["G4", "F#4", "F4"]):
        tone(t, k * 0.32, 0.28, hz(note), 0.5, "lead", attack=0.01, decay=0.3, sustain=0.6, release=0.08)
    tone(t, 0.96, 1.1, hz("E4"), 0.5, "lead", attack=0.01, decay=0.6, sustain=0.6, release=0.4, vibrato=0.35,
         bend=-1.0)
    for k, note in enumerate(["G2", "F#2", "F2", "E2"]):
        tone(t, k * 0.32, 0.3 if k < 3 else 1.2, hz(note), 0.5, "bass", attack=0.005, decay=0.3, sustain=0.4,
             release=0.3)
    lowpass(t, 3000.0)
    fade_tail(t)
    normalise(t, SFX_PEAK)
    return t


def button_press():
    t = Track(0.07, False)
    first = 0
    for i in range(t.length):
        s = i / SR
        value = math.sin(2.0 * math.pi * 1750.0 * s) * math.exp(-s * 90.0)
        value += 0.4 * math.sin(2.0 * math.pi * 3500.0 * s) * math.exp(-s * 160.0)
        t.add(first + i, value)
    fade_tail(t, 0.01)
    normalise(t, SFX_PEAK)
    return t


def count_down():
    t = Track(0.16, False)
    for i in range(t.length):
        s = i / SR
        value = math.sin(2.0 * math.pi * 1046.5 * s) * math.exp(-s * 32.0)
        value += 0.5 * math.sin(2.0 * math.pi * 2637.0 * s) * math.exp(-s * 60.0)
        t.add(i, value)
    fade_tail(t, 0.015)
    normalise(t, SFX_PEAK)
    return t


def purchase_chime():
    t = Track(1.1, False)
    tone(t, 0.0, 0.08, hz("B5"), 0.6, "bell", attack=0.002, decay=0.06, sustain=0.3, release=0.05)
    tone(t, 0.085, 0.6, hz("E6"), 0.6, "bell", attack=0.002, decay=0.25, sustain=0.15, release=0.35)
    tone(t, 0.085, 0.6, hz("E7"), 0.12, "pad", attack=0.002, decay=0.12, sustain=0.05, release=0.3)
    fade_tail(t)
    normalise(t, SFX_PEAK)
    return t


def notification_chime():
    t = Track(1.3, False)
    tone(t, 0.0, 0.35, hz("G5"), 0.5, "bell", attack=0.003, decay=0.25, sustain=0.2, release=0.3)
    tone(t, 0.18, 0.6, hz("D6"), 0.5, "bell", attack=0.003, decay=0.35, sustain=0.2, release=0.4)
    fade_tail(t)
    normalise(t, SFX_PEAK)
    return t


# ---- The notification icon -------------------------------------------------------------------------------

def write_icon(path, size=128):
    """A round badge: a gold star on a blue disc, as an RGBA PNG."""
    def star_inside(x, y, cx, cy, r_out, r_in):
        angle = math.atan2(y - cy, x - cx) + math.pi / 2
        dist = math.hypot(x - cx, y - cy)
        sector = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
        edge = r_in + (r_out - r_in) * abs(1.0 - 2.0 * sector)
        return dist <= edge

    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d > size * 0.48:
                row += bytes((0, 0, 0, 0))
            elif star_inside(x, y, c, c, size * 0.36, size * 0.15):
                row += bytes((255, 208, 64, 255))
            else:
                shade = int(150 - 60 * d / (size * 0.48))
                row += bytes((30, 70, shade + 80, 255))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


CLIPS = [
    ("SplashScreen", splash_sting, AUDIO_DIR),
    ("MenusMusic", menus_music, AUDIO_DIR),
    ("GamePlayMusic", gameplay_music, AUDIO_DIR),
    ("LevelComplete", level_complete, AUDIO_DIR),
    ("LevelFailed", level_failed, AUDIO_DIR),
    ("CountDown", count_down, AUDIO_DIR),
    ("ButtonPress", button_press, AUDIO_DIR),
    ("VirtualItemPurchase", purchase_chime, AUDIO_DIR),
    ("Notification", notification_chime, NOTIFY_DIR),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true", help="print what would be written and stop")
    parser.add_argument("--only", help="write only this clip")
    args = parser.parse_args()
    for name, build, folder in CLIPS:
        if args.only and name != args.only:
            continue
        path = os.path.join(folder, name + ".wav")
        if args.list:
            print(os.path.relpath(path, ROOT))
            continue
        track = build()
        write_wav(track, path)
        print(f"{os.path.relpath(path, ROOT)}: {track.length / SR:.3f} s")
    if args.list or (args.only and args.only != "Notification"):
        return
    icon = os.path.join(NOTIFY_DIR, "Icon.png")
    write_icon(icon)
    print(os.path.relpath(icon, ROOT))
    mp3 = os.path.join(NOTIFY_DIR, "Notification.mp3")
    if shutil.which("ffmpeg"):
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", os.path.join(NOTIFY_DIR, "Notification.wav"),
                        "-codec:a", "libmp3lame", "-b:a", "96k", "-map_metadata", "-1", "-fflags", "+bitexact",
                        "-flags:a", "+bitexact", mp3], check=True)
        print(os.path.relpath(mp3, ROOT))
    else:
        print("ffmpeg is not installed: Notification.mp3 was left as it was", file=sys.stderr)


if __name__ == "__main__":
    main()
