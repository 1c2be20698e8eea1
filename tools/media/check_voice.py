#!/usr/bin/env python3
"""Checks what the voice says and how loud it says it.

  check_voice.py lines [--assets DIR]
      Every narration line has a spoken form for its current text; the spoken form gives each
      character one syllable (an erhua 儿 shares the one before it), a reading the character has
      in Unihan (kMandarin, kHanyuPinyin, kXHC1983, kTGHZ2013; tone changes of 一, 不 and of a
      third tone before a third, and neutral tones allowed); and espeak-ng reads it without
      switching to another language.
  check_voice.py levels DIR...
      Every .ogg under the folders: speech within 1 LU of the speech target (measured looped)
      with its true peak under the limit; effects no louder than speech; music at the
      background player's volume at least 10 LU under speech; every true peak under the limit.

Prints one line per fault and exits 1 when there is any.
"""
import argparse
import bz2
import glob
import math
import os
import re
import subprocess
import sys
import unicodedata
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import music  # noqa: E402
import speech  # noqa: E402
import spoken  # noqa: E402

UNIHAN = "/usr/share/unicode/Unihan_Readings.txt.bz2"
_FIELDS = ("kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013")
MUSIC_VOLUME = 0.6  # the background player's AudioSource volume
MUSIC_UNDER_SPEECH_LU = 10.0
LEVEL_TOLERANCE_LU = 1.0
SPEECH_PREFIXES = ("narration/", "letters/", "framwork/Micro/", "pinyin_data/", "setting/")


def unihan_readings(path=UNIHAN):
    """{char: {(base, tone)}} from the Unihan readings file."""
    readings = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or parts[1] not in _FIELDS:
                continue
            char = chr(int(parts[0][2:], 16))
            for item in parts[2].split():
                for r in item.split(":")[-1].split(","):
                    readings.setdefault(char, set()).add(spoken.split_tone(r))
    return readings


def allowed(char, base, tone, readings):
    """Whether the voice may say (base, tone) for char."""
    own = readings.get(char, set())
    if not any(b == base for b, _ in own):
        return False
    tones = {t for b, t in own if b == base}
    if tone == 0 or tone in tones:
        return True
    if tone == 2 and 3 in tones:  # third tone before a third
        return True
    return char in "一不"  # yí, yì, bú


def line_faults(text, said, readings):
    """What is wrong with said as the reading of text."""
    syllables = [w for w in re.split(r"[\s,.!?]+", said) if w]
    faults = []
    i = 0
    pos = 0
    chars = list(text)
    while pos < len(chars):
        ch = chars[pos]
        if "\u4e00" <= ch <= "\u9fff":
            if i >= len(syllables):
                return faults + ["no syllable for " + ch]
            base, tone = spoken.split_tone(syllables[i])
            if ch == "儿" and pos > 0 and i > 0 and spoken.split_tone(syllables[i - 1])[0].endswith("r") \
                    and not allowed(ch, base, tone, readings):
                pos += 1  # erhua: said with the syllable before
                continue
            erhua_base = base[:-1] if base.endswith("r") and pos + 1 < len(chars) and chars[pos + 1] == "儿" else None
            if not allowed(ch, base, tone, readings) and not (erhua_base and allowed(ch, erhua_base, tone, readings)):
                faults.append("{} read {}".format(ch, syllables[i]))
            i += 1
            pos += 1
        elif ch.isalnum():
            end = pos
            while end < len(chars) and chars[end].isalnum() and not "\u4e00" <= chars[end] <= "\u9fff":
                end += 1
            word = "".join(chars[pos:end])
            if i >= len(syllables):
                return faults + ["no syllable for " + word]
            try:
                want = spoken.letter_sound(word)
            except spoken.SpokenError as e:
                want = str(e)
            if syllables[i] != want:
                faults.append("{} read {} (its sound is {})".format(word, syllables[i], want))
            i += 1
            pos = end
        else:
            pos += 1
    if i != len(syllables):
        faults.append("{} syllables for {} readings".format(len(syllables), i))
    return faults


def other_language(said):
    """espeak-ng's language switches in its phonemes for said, e.g. "(en)"."""
    out = subprocess.run(["espeak-ng", "-q", "-x", "-v", speech.VOICE_PINYIN, speech.voice_text(said)],
                         capture_output=True, text=True, check=True).stdout
    return sorted(set(re.findall(r"\(([a-z-]+)\)", out)))


def check_lines(assets):
    readings = unihan_readings()
    faults, jobs = [], []
    for path, lines in spoken.narration_sets(assets).items():
        try:
            said = spoken.spoken_lines(path, lines)
        except spoken.SpokenError as e:
            faults.append(str(e))
            continue
        for name, text in lines.items():
            where = "{}: {}".format(os.path.basename(path), name)
            faults += ["{}: {}".format(where, f) for f in line_faults(text, said[name], readings)]
            jobs.append((where, said[name]))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for (where, said), langs in zip(jobs, pool.map(lambda j: other_language(j[1]), jobs)):
            if langs:
                faults.append("{}: espeak-ng switches to {} in {!r}".format(where, ", ".join(langs), said))
    print("check_voice: {} lines checked".format(len(jobs)))
    return faults


def role(rel):
    rel = rel.replace(os.sep, "/")
    if "framwork/music/" in rel:
        return "music"
    if "Sound_effect/" in rel:
        return "effect"
    return "speech" if rel.startswith(SPEECH_PREFIXES) else "effect"


def clip_faults(rel, path):
    i, tp = speech.loudness(path)
    kind = role(rel)
    out = []
    if tp > speech.TRUE_PEAK_DB:
        out.append("{}: true peak {:.1f} dBTP over {:.1f}".format(rel, tp, speech.TRUE_PEAK_DB))
    if kind == "speech" and not abs(i - speech.SPEECH_LUFS) <= LEVEL_TOLERANCE_LU:
        out.append("{}: speech at {:.1f} LUFS, not {:.0f} ± {:.0f}".format(rel, i, speech.SPEECH_LUFS,
                                                                           LEVEL_TOLERANCE_LU))
    if kind == "effect" and i > speech.SPEECH_LUFS + 0.5:
        out.append("{}: effect at {:.1f} LUFS, louder than speech".format(rel, i))
    played = i + 20 * math.log10(MUSIC_VOLUME)
    if kind == "music" and played > speech.SPEECH_LUFS - MUSIC_UNDER_SPEECH_LU:
        out.append("{}: music plays at {:.1f} LUFS, less than {:.0f} LU under speech".format(
            rel, played, MUSIC_UNDER_SPEECH_LU))
    return out


def check_levels(folders):
    clips = []
    for folder in folders:
        for path in sorted(glob.glob(os.path.join(folder, "**", "*.ogg"), recursive=True)):
            clips.append((os.path.relpath(path, folder), path))
    if not clips:
        return ["no clips under " + ", ".join(folders)]
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        faults = [f for fs in pool.map(lambda c: clip_faults(*c), clips) for f in fs]
    print("check_voice: {} clips measured".format(len(clips)))
    return faults


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)
    s = sub.add_parser("lines")
    s.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    s = sub.add_parser("levels")
    s.add_argument("folders", nargs="+")
    args = p.parse_args()
    faults = check_lines(args.assets) if args.cmd == "lines" else check_levels(args.folders)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
