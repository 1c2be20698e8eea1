#!/usr/bin/env python3
"""Spoken forms of the narration: what the pinyin voice reads for each line.

  spoken.py [--assets DIR]   (through tools/media/spoken.sh, which installs the converter)
      Writes assets/narration/SET.spoken.json beside every SET.json:
        {"lines": {NAME: {"text": ..., "spoken": ..., "auto": ...}}}
      "auto" is the converter's reading of "text"; "spoken" is what the voice reads. A line
      whose text is unchanged and whose "spoken" differs from its "auto" was corrected by hand
      and is kept; every other line gets the converter's reading again.
  spoken.py --check [--assets DIR]
      Fails when a line has no spoken form for its current text.

The converter (spoken/hanzi.mjs, npm package pinyin-pro) reads characters word by word, with the
tone changes of 一 and 不; this module adds the rest: a third tone before a third tone is read as
a second, 儿 after a word is read as its erhua ending, Latin letters are read as the sounds they
teach, j/q/x/y + ü is written with u, and punctuation becomes the pauses espeak-ng knows.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import unicodedata

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import speech  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONVERTER = os.path.join(HERE, "spoken", "hanzi.mjs")
SUFFIX = ".spoken.json"

_MARKS = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}
_COMBINING = {v: k for k, v in _MARKS.items()}
# A pause mark for each punctuation character; anything else that is no letter is dropped.
_PAUSES = {"，": ",", "、": ",", "；": ",", "：": ",", "—": ",", ",": ",", ";": ",", ":": ",",
           "。": ".", "…": ".", ".": ".", "！": "!", "!": "!", "？": "?", "?": "?"}
_STRENGTH = {",": 1, ".": 2, "!": 3, "?": 3}
# A vowel letter alone is read as the vowel in the first tone.
_VOWEL_SOUND = {"a": "ā", "o": "ō", "e": "ē", "i": "ī", "u": "ū", "ü": "ǖ", "v": "ǖ"}
# 儿 that is a word of its own or starts one, never an erhua ending.
_ER_WORDS = ("儿子", "儿童", "儿歌", "女儿", "婴儿", "幼儿", "孤儿", "儿女")
_LATIN = re.compile(r"^[a-zü]+[1-5]?$")


class SpokenError(Exception):
    pass


# ---- syllables ----

def split_tone(syllable):
    """('ma', 3) for 'mǎ'; tone 0 is neutral. ü stays ü."""
    decomposed = unicodedata.normalize("NFD", syllable)
    tone, base = 0, []
    for ch in decomposed:
        if ch in _MARKS:
            tone = _MARKS[ch]
        else:
            base.append(ch)
    return unicodedata.normalize("NFC", "".join(base)), tone


def mark_tone(base, tone):
    """'mǎ' for ('ma', 3): the mark on a or e, on the o of ou, else on the last vowel."""
    base = base.replace("v", "ü")
    if not tone:
        return base
    vowels = [i for i, ch in enumerate(base) if ch in "aeiouü"]
    if not vowels:
        raise SpokenError("no vowel in " + repr(base))
    at = next((i for i, ch in enumerate(base) if ch in "ae"), None)
    if at is None:
        at = base.index("o") if "ou" in base else vowels[-1]
    return unicodedata.normalize("NFC", base[:at + 1] + _COMBINING[tone] + base[at + 1:])


def voice_spelling(base):
    """The spelling espeak-ng reads right: ü written u after j, q, x, y (it reads v as ü only
    after l and n)."""
    return re.sub(r"^([jqxy])[üv]", r"\1u", base.replace("v", "ü"))


def letter_sound(word):
    """The tone-marked reading of a Latin word in a line: a pinyin syllable as written (tone
    marks or a tone number), a bare vowel in the first tone, any other letter as its letter
    sound (b as bō)."""
    word = unicodedata.normalize("NFC", word.lower())
    base, tone = split_tone(word)
    if base[-1:].isdigit():
        base, tone = base[:-1], int(base[-1]) % 5
    elif not tone:
        if base in _VOWEL_SOUND:
            return _VOWEL_SOUND[base]
        syllable = speech.letter_syllable(base.replace("ü", "v"))
        if syllable is None:
            raise SpokenError("no letter sound for " + repr(word))
        base, tone = syllable[:-1], int(syllable[-1])
    if not _LATIN.match(base):
        raise SpokenError("not a pinyin syllable: " + repr(word))
    return mark_tone(voice_spelling(base), tone)


def third_tone_sandhi(syllables, taught=()):
    """In a run of third tones without a pause, every one but the last is read as a second; a
    letter sound (its place in taught) keeps the tone it teaches."""
    out = list(syllables)
    for i in range(len(out) - 1):
        base, tone = split_tone(out[i])
        if tone == 3 and i not in taught and split_tone(out[i + 1])[1] == 3:
            out[i] = mark_tone(base, 2)
    return out


# ---- lines ----

def tokens(chars, text):
    """[('syl', reading, char) | ('latin', word) | ('pause', mark)] from the converter's
    [char, reading] list of text."""
    out, latin = [], ""

    def flush():
        nonlocal latin
        if latin:
            out.append(("latin", latin))
            latin = ""

    for i, (ch, reading) in enumerate(chars):
        if reading:
            flush()
            if ch == "儿" and out and out[-1][0] == "syl" and not _er_word(text, chars, i):
                out[-1] = ("syl", _erhua(out[-1][1]), out[-1][2] + ch)
            else:
                out.append(("syl", reading, ch))
        elif ch.isalnum():
            latin += ch
        else:
            flush()
            if ch in _PAUSES:
                out.append(("pause", _PAUSES[ch]))
    flush()
    return out


def _er_word(text, chars, i):
    context = "".join(c for c, _ in chars[max(0, i - 1):i + 2])
    return any(w in context for w in _ER_WORDS)


def _erhua(syllable):
    base, tone = split_tone(syllable)
    return mark_tone(base + "r", tone)


def spoken_form(chars, text):
    """The line as the pinyin voice reads it: syllables apart, pauses after them."""
    phrases, phrase, letters, pause = [], [], set(), ""
    for kind, value, *_ in tokens(chars, text):
        if kind == "pause":
            if phrase or phrases:
                pause = value if _STRENGTH[value] >= _STRENGTH.get(pause, 0) else pause
            continue
        if pause and phrase:
            phrases.append((phrase, letters, pause))
            phrase, letters = [], set()
        pause = ""
        if kind != "syl":
            letters.add(len(phrase))
        phrase.append(value if kind == "syl" else letter_sound(value))
    if phrase:
        phrases.append((phrase, letters, pause or "."))
    if not phrases:
        raise SpokenError("nothing to say in " + repr(text))
    return " ".join(" ".join(third_tone_sandhi(p, t)) + mark for p, t, mark in phrases)


def convert(texts):
    """The converter's [char, reading] lists for texts (one node run for all)."""
    try:
        run = subprocess.run(["node", CONVERTER], input=json.dumps(texts, ensure_ascii=False),
                             capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        raise SpokenError("the converter failed ({}): run tools/media/spoken.sh, which installs it".format(
            getattr(e, "stderr", "") or e))
    return json.loads(run.stdout)


# ---- files ----

def narration_files(assets):
    """The files holding narration lines: the sets of assets/narration and the lesson files of
    assets/lessons (a set named after the file)."""
    paths = sorted(glob.glob(os.path.join(assets, "narration", "*.json")))
    paths += sorted(glob.glob(os.path.join(assets, "lessons", "*.json")))
    return [p for p in paths if not p.endswith(SUFFIX) and os.path.basename(p) != "versions.json"]


def narration_sets(assets):
    """{set path: {line: text}} of every narration file."""
    sets = {}
    for path in narration_files(assets):
        with open(path, encoding="utf-8") as f:
            sets[path] = json.load(f).get("lines", {})
    return sets


def spoken_path(set_path):
    return set_path[:-len(".json")] + SUFFIX


def load_spoken(set_path):
    path = spoken_path(set_path)
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f).get("lines", {})


def spoken_lines(set_path, lines):
    """{line: spoken} for the lines of one set; SpokenError naming the first line whose text has
    no spoken form."""
    stored = load_spoken(set_path)
    out = {}
    for name, text in lines.items():
        entry = stored.get(name)
        if not entry or entry.get("text") != text or not entry.get("spoken"):
            raise SpokenError("{}: line {} has no spoken form for its text; run tools/media/spoken.sh".format(
                spoken_path(set_path), name))
        out[name] = entry["spoken"]
    return out


def merged(entry, text, auto):
    """The entry for a line: a hand correction of an unchanged text is kept, anything else
    takes the converter's reading."""
    entry = entry or {}
    corrected = entry.get("text") == text and entry.get("spoken") not in (None, "", entry.get("auto"))
    return {"text": text, "spoken": entry["spoken"] if corrected else auto, "auto": auto}


def update(assets):
    sets = narration_sets(assets)
    order = [(path, name, text) for path, lines in sets.items() for name, text in lines.items()]
    readings = convert([text for _, _, text in order])
    fresh = {}
    for (path, name, text), chars in zip(order, readings):
        try:
            fresh.setdefault(path, {})[name] = spoken_form(chars, text)
        except SpokenError as e:
            raise SpokenError("{}: {}: {}".format(path, name, e))
    kept = 0
    for path, lines in sets.items():
        stored = load_spoken(path)
        out = {}
        for name, text in lines.items():
            out[name] = merged(stored.get(name), text, fresh[path][name])
            kept += out[name]["spoken"] != out[name]["auto"]
        with open(spoken_path(path), "w", encoding="utf-8") as f:
            f.write(json.dumps({"lines": out}, ensure_ascii=False, indent=1) + "\n")
    print("spoken: {} lines in {} sets, {} corrected by hand kept".format(len(order), len(sets), kept))


def check(assets):
    for path, lines in narration_sets(assets).items():
        spoken_lines(path, lines)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--assets", default=os.path.join(HERE, "..", "..", "assets"))
    p.add_argument("--check", action="store_true")
    args = p.parse_args()
    try:
        check(args.assets) if args.check else update(args.assets)
    except SpokenError as e:
        print("spoken: error: {}".format(e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
