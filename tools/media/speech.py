"""Narration and letter sounds spoken by espeak-ng, levelled and encoded by FFmpeg.

Every clip is read by the "cmn-latn-pinyin" voice from pinyin: a narration line from its
spoken form (tone-marked, written by spoken.py beside the text), a letter sound from its
numbered syllable ("ba1"). The "cmn" voice would read characters as numbered pinyin with
English rules.
"""
import json
import math
import os
import re
import subprocess

VOICE_SENTENCE = "cmn"
VOICE_PINYIN = "cmn-latn-pinyin"
VARIANT = "+f3"  # a higher, softer voice
SPEED = 140  # words a minute; espeak-ng speaks 175 by default
PITCH = 55
# Every speech clip lands at one loudness (EBU R128) so narration plays at one level.
SPEECH_LUFS = -18.0
LOUDNESS = {"I": SPEECH_LUFS, "TP": -2.0, "LRA": 7.0}
SAMPLE_RATE = 22050
VORBIS_QUALITY = 3

# ---- letter sounds ----

# An initial is voiced as it is taught: with its reading vowel, never as a letter name.
INITIALS = {
    "b": "bo", "p": "po", "m": "mo", "f": "fo",
    "d": "de", "t": "te", "n": "ne", "l": "le", "g": "ge", "k": "ke", "h": "he",
    "j": "ji", "q": "qi", "x": "xi",
    "zh": "zhi", "ch": "chi", "sh": "shi", "r": "ri", "z": "zi", "c": "ci", "s": "si",
    "y": "yi", "w": "wu",
}
# The tone an initial is taught in (r as rì); everything else is taught in the first tone.
TAUGHT_TONE = {"r": 4}
# A final on its own is read as the syllable written for it.
FINALS = {
    "a": "a", "o": "o", "e": "e", "i": "yi", "u": "wu", "v": "yu",
    "ai": "ai", "ei": "ei", "ui": "wei", "ao": "ao", "ou": "ou", "iu": "you",
    "ie": "ye", "ve": "yue", "er": "er",
    "an": "an", "en": "en", "in": "yin", "un": "wen", "vn": "yun",
    "ang": "ang", "eng": "eng", "ing": "ying", "ong": "ong",
}
WHOLE_SYLLABLES = ["zhi", "chi", "shi", "ri", "zi", "ci", "si", "yi", "wu", "yu", "ye", "yue", "yuan", "yin",
                   "yun", "ying"]

LETTER_PREFIX = "letters/"
_LETTER_NAME = re.compile(r"^([a-z]+?)([1-4]?)$")


def letter_keys():
    keys = list(INITIALS) + list(FINALS) + WHOLE_SYLLABLES
    return list(dict.fromkeys(keys))


def letter_syllable(name):
    """The pinyin with tone number spoken for letters/NAME, or None when NAME is no letter sound.

    NAME is an initial, a final, a whole syllable or a spelled syllable (initial and final) as
    typed (v for ü), with an optional tone 1-4: "b" (bo1), "r" (ri4), "zh3" (zhi3), "a4", "lv4",
    "ba1". A name without a tone is said in the tone it is taught in."""
    m = _LETTER_NAME.match(name)
    if not m:
        return None
    key, tone = m.group(1), m.group(2)
    if key in INITIALS:
        spoken = INITIALS[key]
    elif key in FINALS:
        spoken = FINALS[key]
    elif key in WHOLE_SYLLABLES or _is_spelled(key):
        spoken = key
    else:
        return None
    if not tone:
        tone = str(TAUGHT_TONE.get(key, 1))
    return spoken + tone


def _is_spelled(key):
    """An initial followed by a final, as a lesson spells a syllable: ba, lv, zhang."""
    return any(key.startswith(i) and key[len(i):] in FINALS for i in INITIALS)


def all_letter_names():
    return [k + t for k in letter_keys() for t in ("", "1", "2", "3", "4")]


# ---- rendering ----


def voice_for(text):
    """Every line is read by the pinyin voice from its spoken form (see spoken.py)."""
    return VOICE_PINYIN


def voice_syllable(syllable):
    """A numbered letter syllable as the voice reads it right: ju4, not jv4 (espeak-ng reads v
    as ü only after l and n)."""
    return re.sub(r"^([jqxy])v", r"\1u", syllable)


_NEUTRAL = re.compile(r"(?<![\w\u00c0-\u024f])([a-zü]+)(?![\w\u00c0-\u024f])")


def voice_text(spoken):
    """A spoken form as espeak-ng takes it: a toneless (neutral) syllable gets tone number 5,
    without which the voice reads "o" as an English letter and a syllable after a pause in the
    first tone."""
    return _NEUTRAL.sub(r"\g<1>5", spoken)


def espeak_args(voice):
    return ["espeak-ng", "-v", voice + VARIANT, "-s", str(SPEED), "-p", str(PITCH)]


# Silence cut from the start, and from the end down to -60 dB; the end then fades out over
# 30 ms so no sound stops with a click.
TRIM = ("silenceremove=start_periods=1:start_threshold=-50dB,areverse,"
        "silenceremove=start_periods=1:start_threshold=-60dB,afade=t=in:d=0.03,areverse")
# Loudness (EBU R128 integrated) is measured on the clip looped to at least this long: the
# gating needs seconds, and a short clip measured once reads far too quiet or not at all.
LOOP_SECONDS = 3.0
TRUE_PEAK_DB = -1.5
# The limiter's ceiling sits under the true-peak limit, for the encoder's overshoot.
LIMIT_DB = -2.3
OVERSAMPLE = 4


def _ffmpeg(args):
    return subprocess.run(["ffmpeg", "-hide_banner", "-nostats"] + args, capture_output=True, text=True,
                          check=True).stderr


def duration(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
                         capture_output=True, text=True, check=True).stdout
    return float(out.strip() or 0)


def loudness(path):
    """(integrated LUFS of the clip looped to LOOP_SECONDS, true peak dBTP) of a mono clip.
    Silence reads (-inf, -inf)."""
    length = duration(path)
    loops = max(0, math.ceil(LOOP_SECONDS / length) - 1) if length > 0 else 0
    report = _ffmpeg(["-stream_loop", str(loops), "-i", path, "-af",
                      "ebur128=peak=true:framelog=verbose", "-f", "null", "-"])
    summary = report[report.rindex("Summary:"):]
    i = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary).group(1)
    tp = re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1)
    return float(i), float(tp)


def encode_args():
    return ["-ar", str(SAMPLE_RATE), "-ac", "1", "-c:a", "libvorbis", "-q:a", str(VORBIS_QUALITY),
            "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact"]


def _level(src, ogg, gain_db, limit_db, rate):
    af = ("volume={:.3f}dB,aresample={},alimiter=limit={:.4f}:attack=1:release=60:level=false:latency=true,"
          "aresample={}").format(gain_db, rate * OVERSAMPLE, 10 ** (limit_db / 20), rate)
    _ffmpeg(["-loglevel", "error", "-y", "-i", src, "-af", af] + encode_args() + [ogg])


def level_and_encode(wav, ogg, target_lufs, pre=TRIM, tmp=None):
    """Levels a sound to target_lufs (measured looped, mono) with one linear gain, holds its true
    peak under TRUE_PEAK_DB with an oversampled limiter, and encodes it. Later passes correct the
    gain for what the limiter took and the ceiling for the encoder's overshoot."""
    tmp = tmp or os.path.dirname(ogg)
    shaped = os.path.join(tmp, "shaped.wav")
    _ffmpeg(["-loglevel", "error", "-y", "-i", wav, "-af", (pre + "," if pre else "") + "aformat=channel_layouts=mono",
             "-ar", str(SAMPLE_RATE), shaped])
    measured, _ = loudness(shaped)
    if measured == float("-inf"):  # silence has nothing to level
        _ffmpeg(["-loglevel", "error", "-y", "-i", shaped] + encode_args() + [ogg])
        return
    gain, ceiling = target_lufs - measured, LIMIT_DB
    for _ in range(4):
        _level(shaped, ogg, gain, ceiling, SAMPLE_RATE)
        got, peak = loudness(ogg)
        if abs(got - target_lufs) <= 0.5 and peak <= TRUE_PEAK_DB:
            return
        gain += target_lufs - got
        if peak > TRUE_PEAK_DB:
            ceiling -= peak - TRUE_PEAK_DB + 0.2
    if abs(got - target_lufs) <= 1.0 and peak <= TRUE_PEAK_DB:
        return
    raise ValueError("{}: not levelled to {} LUFS under {} dBTP (got {:.1f} LUFS, {:.1f} dBTP)".format(
        wav, target_lufs, TRUE_PEAK_DB, got, peak))


def normalise_and_encode(wav, ogg, levels=None, pre=TRIM, peak_db=None):
    """Music: EBU R128 loudness in two passes (measure, then apply linearly)."""
    chain = [pre] if pre else []
    levels = levels or LOUDNESS
    report = _ffmpeg(["-i", wav, "-af", ",".join(chain + [_loudnorm(levels)]), "-f", "null", "-"])
    measured = json.loads(report[report.rindex("{"):report.rindex("}") + 1])
    if measured["input_i"] not in ("-inf", "inf"):
        chain.append(_loudnorm(levels, measured))
    af = ",".join(chain) or "anull"
    _ffmpeg(["-loglevel", "error", "-y", "-i", wav, "-af", af] + encode_args() + [ogg])


def _loudnorm(levels, measured=None):
    f = "loudnorm=I={I}:TP={TP}:LRA={LRA}".format(**levels)
    if measured is None:
        return f + ":print_format=json"
    return f + (":measured_I={input_i}:measured_TP={input_tp}:measured_LRA={input_lra}"
                ":measured_thresh={input_thresh}:offset={target_offset}:linear=true").format(**measured)


def speech_recipe(text, voice, versions):
    return {"kind": "speech", "text": voice_text(text), "espeak": espeak_args(voice), "loudness": SPEECH_LUFS,
            "true_peak": TRUE_PEAK_DB, "limit": LIMIT_DB, "loop": LOOP_SECONDS, "trim": TRIM,
            "encode": encode_args(), "level": 3, "tools": versions}


def render_speech(text, voice, tmp):
    wav = os.path.join(tmp, "speech.wav")
    ogg = os.path.join(tmp, "speech.ogg")
    text_file = os.path.join(tmp, "text.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(voice_text(text))
    subprocess.run(espeak_args(voice) + ["-w", wav, "-f", text_file], check=True, capture_output=True)
    level_and_encode(wav, ogg, SPEECH_LUFS, tmp=tmp)
    return ogg
