#!/usr/bin/env python3
"""Renders the app's sounds from the texts and note lists in the repository.

  build_media.py content --assets DIR --cache DIR --out DIR [--jobs N]
      Narration of assets/narration/SET.json (every line NAME becomes narration/SET/NAME.ogg) and
      the letter sounds the package scenes name (letters/KEY[TONE], see speech.letter_syllable),
      into OUT, which then holds exactly these files. A recorded clip in the repository under the
      same name (assets/narration/SET/NAME.wav, assets/letters/ba1.ogg, ...) is not rendered: the
      packer takes the recorded one.
  build_media.py builtin --assets DIR --cache DIR [--jobs N]
      The built-in music (assets/music/*.json -> framwork/music/NAME.ogg), effects
      (assets/music/effects/*.json -> framwork/Sound_effect/NAME.ogg) and voice lines
      (assets/narration/builtin.json, lines named by their built-in path) into assets/builtin.
      A built-in file of the same name with another extension is left alone and not rendered.
  build_media.py letters [--all] NAME...
      Prints what each letter sound says.
  build_media.py letter-set --cache DIR --out DIR [--jobs N]
      Renders every letter sound (each key bare and in four tones).

Everything rendered goes through the cache (cache.py): an unchanged recipe renders nothing.
"""
import argparse
import glob
import json
import os
import re
import sys
import time
import unicodedata

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cache as cachemod  # noqa: E402
import music  # noqa: E402
import speech  # noqa: E402
import spoken  # noqa: E402

AUDIO_EXTS = (".wav", ".ogg")
_LINE_NAME = re.compile(r"^[A-Za-z0-9_-]+$")


class MediaError(Exception):
    pass


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise MediaError("{}: {}".format(path, e))


def recorded(base):
    """The recorded file for a path without extension, if the repository holds one."""
    for ext in AUDIO_EXTS:
        if os.path.isfile(base + ext):
            return base + ext
    return None


def scene_strings(value, out):
    """Every string of a scene outside object references."""
    if isinstance(value, dict):
        for k, v in value.items():
            if k != "ref":
                scene_strings(v, out)
    elif isinstance(value, list):
        for v in value:
            scene_strings(v, out)
    elif isinstance(value, str):
        out.append(value)


def narration_lines(assets):
    """{clip path: spoken form} of every narration set but the built-in one."""
    lines = {}
    for path in spoken.narration_files(assets):
        name = os.path.splitext(os.path.basename(path))[0]
        if name == "builtin":
            continue
        data = load_json(path)
        if not isinstance(data.get("lines"), dict):
            raise MediaError(path + ': no "lines" object')
        for line, text in data["lines"].items():
            if not _LINE_NAME.match(line) or not isinstance(text, str) or not text.strip():
                raise MediaError("{}: bad line {!r}".format(path, line))
        for line, said in spoken_forms(path, data["lines"]).items():
            lines["narration/{}/{}".format(name, line)] = said
    return lines


def spoken_forms(path, lines):
    try:
        return spoken.spoken_lines(path, lines)
    except (spoken.SpokenError, OSError, ValueError) as e:
        raise MediaError(str(e))


def lesson_letter_clips(lesson):
    """The letter sounds a lesson file's steps speak: the four tones of each tones step, each
    syllable of a tone round."""
    out = []
    for step in lesson.get("steps", []):
        if isinstance(step, dict) and step.get("kind") == "tones":
            syllable = step.get("syllable", lesson.get("letter", ""))
            out += ["{}{}{}".format(speech.LETTER_PREFIX, syllable, t) for t in range(1, 5)]
        if isinstance(step, dict) and step.get("kind") == "tone_round":
            out += [speech.LETTER_PREFIX + round_syllable(s) for s in step.get("syllables", []) if isinstance(s, str)]
    return out


_TONED = {c: (base, tone) for base, marks in (("a", "āáǎà"), ("e", "ēéěè"), ("i", "īíǐì"), ("o", "ōóǒò"),
                                              ("u", "ūúǔù"), ("v", "ǖǘǚǜ")) for tone, c in enumerate(marks, 1)}


def round_syllable(syllable):
    """The letter sound of a tone round's syllable ("qù" -> "qv4", "yuè" -> "yue4"): v for ü, and for
    the u after j, q, x of a spelled syllable."""
    letters, tone = "", ""
    for c in unicodedata.normalize("NFC", syllable):
        base, t = _TONED.get(c, (c, None))
        letters += base
        tone = str(t) if t else tone
    letters = letters.replace("ü", "v")
    if letters not in speech.WHOLE_SYLLABLES:
        letters = re.sub(r"^([jqx])u", r"\1v", letters)
    return letters + tone


def referenced_letters(assets):
    """{clip path: syllable} of the letter sounds the package scenes and lesson files name."""
    letters = {}
    sources = sorted(glob.glob(os.path.join(assets, "packages", "*", "*.scene.json")))
    sources += [p for p in spoken.narration_files(assets) if os.path.dirname(p).endswith("lessons")]
    for scene in sources:
        data = load_json(scene)
        strings = lesson_letter_clips(data) if "steps" in data else []
        scene_strings(data, strings)
        for s in strings:
            if not s.startswith(speech.LETTER_PREFIX):
                continue
            syllable = speech.letter_syllable(s[len(speech.LETTER_PREFIX):])
            if syllable is None:
                raise MediaError("{}: no such letter sound {!r}".format(scene, s))
            letters[s] = speech.voice_syllable(syllable)
    return letters


def speech_jobs(cache, clips, voice_of, versions):
    """Jobs rendering {path: text}; each returns (path, cache file, made)."""
    def job(path, text):
        voice = voice_of(text)
        file, made = cache.get(speech.speech_recipe(text, voice, versions), ".ogg",
                               lambda tmp: speech.render_speech(text, voice, tmp))
        return path, file, made
    return [lambda p=p, t=t: job(p, t) for p, t in sorted(clips.items())]


def sync_folder(out, produced):
    """Makes OUT hold exactly the produced {relative path: cache file}. Returns files written."""
    written = 0
    for rel, src in produced.items():
        written += cachemod.sync_file(src, os.path.join(out, rel))
    wanted = {os.path.normpath(os.path.join(out, rel)) for rel in produced}
    for root, _, files in os.walk(out):
        for f in files:
            p = os.path.normpath(os.path.join(root, f))
            if p not in wanted:
                os.remove(p)
    return written


def report(what, results, started):
    made = sum(1 for r in results if r[2])
    print("pinyin-media: {}: {} clips, {} rendered, {} from the cache, {:.2f} s".format(
        what, len(results), made, len(results) - made, time.monotonic() - started))


def cmd_content(args):
    started = time.monotonic()
    cache = cachemod.Cache(args.cache)
    versions = cachemod.tool_versions()
    clips = {}
    for path, text in narration_lines(args.assets).items():
        if not recorded(os.path.join(args.assets, path)):
            clips[path] = text
    letter_clips = {p: s for p, s in referenced_letters(args.assets).items()
                    if not recorded(os.path.join(args.assets, p))}
    jobs = speech_jobs(cache, clips, speech.voice_for, versions)
    jobs += speech_jobs(cache, letter_clips, lambda _: speech.VOICE_PINYIN, versions)
    results = cachemod.run_all(jobs, args.jobs)
    produced = {p + ".ogg": f for p, f, _ in results}
    written = sync_folder(args.out, produced)
    report("content", results, started)
    print("pinyin-media: {} files updated in {}".format(written, args.out))


def cmd_letter_set(args):
    started = time.monotonic()
    cache = cachemod.Cache(args.cache)
    versions = cachemod.tool_versions()
    clips = {speech.LETTER_PREFIX + n: speech.voice_syllable(speech.letter_syllable(n))
             for n in speech.all_letter_names()}
    results = cachemod.run_all(speech_jobs(cache, clips, lambda _: speech.VOICE_PINYIN, versions), args.jobs)
    sync_folder(args.out, {p + ".ogg": f for p, f, _ in results})
    report("letter set", results, started)


def cmd_builtin(args):
    started = time.monotonic()
    cache = cachemod.Cache(args.cache)
    versions = cachemod.tool_versions()
    builtin = os.path.join(args.assets, "builtin")
    targets = {}  # built-in path -> job
    for path in sorted(glob.glob(os.path.join(args.assets, "music", "*.json"))):
        name = os.path.splitext(os.path.basename(path))[0]
        targets["framwork/music/" + name] = ("music", music.load(path))
    for path in sorted(glob.glob(os.path.join(args.assets, "music", "effects", "*.json"))):
        name = os.path.splitext(os.path.basename(path))[0]
        targets["framwork/Sound_effect/" + name] = ("effect", music.load(path))
    voice = os.path.join(args.assets, "narration", "builtin.json")
    if os.path.exists(voice):
        for path, said in spoken_forms(voice, load_json(voice)["lines"]).items():
            targets[path] = ("speech", said)

    def other_file(path):
        base = os.path.join(builtin, path)
        return any(os.path.isfile(base + e) for e in (".wav", ".clip.json"))

    def job(path, kind, definition):
        if kind == "speech":
            voice = speech.voice_for(definition)
            file, made = cache.get(speech.speech_recipe(definition, voice, versions), ".ogg",
                                   lambda tmp: speech.render_speech(definition, voice, tmp))
        else:
            effect = kind == "effect"
            file, made = cache.get(music.sound_recipe(definition, effect, versions), ".ogg",
                                   lambda tmp: music.render_sound(definition, effect, tmp))
        return path, file, made

    jobs = [lambda p=p, k=k, d=d: job(p, k, d) for p, (k, d) in sorted(targets.items()) if not other_file(p)]
    results = cachemod.run_all(jobs, args.jobs)
    written = sum(cachemod.sync_file(f, os.path.join(builtin, p + ".ogg")) for p, f, _ in results)
    report("built-in", results, started)
    print("pinyin-media: {} files updated in {}".format(written, builtin))


def cmd_letters(args):
    names = speech.all_letter_names() if args.all else args.names
    for n in names:
        print(n, speech.letter_syllable(n) or "-")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)
    for name in ("content", "builtin", "letter-set"):
        s = sub.add_parser(name)
        s.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
        s.add_argument("--cache", required=True)
        s.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
        if name != "builtin":
            s.add_argument("--out", required=name != "builtin")
    s = sub.add_parser("letters")
    s.add_argument("--all", action="store_true")
    s.add_argument("names", nargs="*")
    args = p.parse_args()
    try:
        {"content": cmd_content, "builtin": cmd_builtin, "letter-set": cmd_letter_set,
         "letters": cmd_letters}[args.cmd](args)
    except (MediaError, ValueError) as e:
        print("pinyin-media: error: {}".format(e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
