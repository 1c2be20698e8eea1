"""Music and effects from note lists: a small MIDI writer, FluidSynth with the General MIDI
sound font, then FFmpeg for level and encoding.

A melody file (assets/music/NAME.json):
  {"title": ..., "source": ..., "tempo": 96,            quarter notes a minute
   "seconds": [60, 90],                                   the whole tune repeats to land in this range
   "tracks": [{"program": 10, "velocity": 90, "notes": "C4:1 C4:1 G4:1 R:1 C3+E3+G3:2 ..."}]}
A note is a pitch (C4, F#4, Bb3), several joined by "+" for a chord, or R for a rest, then ":"
and its length in beats. A track with "drums": true plays on the percussion channel, where a
pitch names a drum (GM key numbers, e.g. 76 for the high wood block, may be given as numbers).
An effect file may give "synth" (an FFmpeg lavfi source graph) instead of tracks.
"""
import json
import math
import os
import re
import struct
import subprocess

import speech
from speech import encode_args

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TICKS = 480
GAIN = 0.6
RENDER_RATE = 44100
# Music plays at 0.6 (the background player's volume): -25 LUFS there sounds 11 LU under speech.
MUSIC_LOUDNESS = {"I": -25.0, "TP": -2.0, "LRA": 11.0}
# Effects no louder than speech, their true peak held like speech's (measured after the downmix).
EFFECT_LUFS = -20.0
# An effect ends where its ring-out falls under -45 dB, with a short fade.
EFFECT_TRIM = "areverse,silenceremove=start_periods=1:start_threshold=-45dB,afade=t=in:d=0.05,areverse"
TAIL_BEATS = 2  # let the last notes ring out

_NOTE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(token):
    if token.isdigit():
        return int(token)
    m = _NOTE.match(token)
    if not m:
        raise ValueError("bad note " + repr(token))
    n = _STEPS[m.group(1).upper()] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + n


def parse_notes(text):
    """[(pitches, beats)], an empty pitch list being a rest."""
    out = []
    for word in text.split():
        head, sep, beats = word.partition(":")
        if not sep:
            raise ValueError("note without a length: " + repr(word))
        pitches = [] if head.upper() == "R" else [pitch(p) for p in head.split("+")]
        out.append((pitches, float(beats)))
    return out


def track_beats(track):
    return sum(b for _, b in parse_notes(track["notes"]))


def tune_passes(melody):
    """How often the tune plays, and the resulting length in seconds."""
    beats = max(track_beats(t) for t in melody["tracks"])
    one = beats * 60.0 / melody["tempo"]
    lo, hi = melody.get("seconds", [0, 3600])
    passes = max(1, math.ceil(lo / one))
    total = passes * one
    if total > hi:
        raise ValueError("{}: {} passes of {:.1f} s do not fit in {}-{} s".format(
            melody.get("title", "tune"), passes, one, lo, hi))
    return passes, total


def _var(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body


def midi_bytes(melody):
    passes, _ = tune_passes(melody)
    tempo_us = int(round(60_000_000 / melody["tempo"]))
    tracks = [_var(0) + b"\xff\x51\x03" + tempo_us.to_bytes(3, "big") + _var(0) + b"\xff\x2f\x00"]
    channel = 0
    for t in melody["tracks"]:
        ch = 9 if t.get("drums") else channel
        if not t.get("drums"):
            channel += 1 if channel != 8 else 2
        vel = int(t.get("velocity", 90))
        events = []  # (tick, order, bytes): note-offs before note-ons at one tick
        if not t.get("drums"):
            events.append((0, 0, bytes([0xC0 | ch, int(t.get("program", 0))])))
        if "volume" in t:
            events.append((0, 0, bytes([0xB0 | ch, 7, int(t["volume"])])))
        tick = 0
        notes = parse_notes(t["notes"])
        for _ in range(passes):
            for pitches, beats in notes:
                length = int(round(beats * TICKS))
                for p in pitches:
                    events.append((tick, 2, bytes([0x90 | ch, p, vel])))
                    # Release a little early so repeated notes sound apart.
                    events.append((tick + max(1, length - TICKS // 16), 1, bytes([0x80 | ch, p, 0])))
                tick += length
        end = tick + int(float(melody.get("tail", TAIL_BEATS)) * TICKS)
        events.sort(key=lambda e: (e[0], e[1]))
        body = b""
        now = 0
        for at, _, data in events:
            body += _var(at - now) + data
            now = at
        body += _var(end - now) + b"\xff\x2f\x00"
        tracks.append(body)
    header = struct.pack(">HHH", 1, len(tracks), TICKS)
    return _chunk(b"MThd", header) + b"".join(_chunk(b"MTrk", t) for t in tracks)


def fluidsynth_args():
    return ["fluidsynth", "-ni", "-q", "-g", str(GAIN), "-r", str(RENDER_RATE)]


def level_and_encode(wav, ogg, effect):
    if effect:
        speech.level_and_encode(wav, ogg, EFFECT_LUFS, pre=EFFECT_TRIM)
    else:
        speech.normalise_and_encode(wav, ogg, levels=MUSIC_LOUDNESS, pre=None)


def sound_recipe(definition, effect, versions):
    return {"kind": "effect" if effect else "music", "definition": definition, "font": SOUND_FONT,
            "fluidsynth": fluidsynth_args(), "music_loudness": MUSIC_LOUDNESS, "effect_lufs": EFFECT_LUFS, "effect_trim": EFFECT_TRIM,
            "true_peak": speech.TRUE_PEAK_DB, "limit": speech.LIMIT_DB, "loop": speech.LOOP_SECONDS,
            "encode": encode_args(), "midi": 2, "level": 3, "tools": versions}


def render_sound(definition, effect, tmp):
    wav = os.path.join(tmp, "sound.wav")
    ogg = os.path.join(tmp, "sound.ogg")
    if "synth" in definition:
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        definition["synth"], wav], check=True)
    else:
        mid = os.path.join(tmp, "tune.mid")
        with open(mid, "wb") as f:
            f.write(midi_bytes(definition))
        subprocess.run(fluidsynth_args() + ["-F", wav, SOUND_FONT, mid], check=True, capture_output=True)
    level_and_encode(wav, ogg, effect)
    return ogg


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)
