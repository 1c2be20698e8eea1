"""Narration and letter sounds spoken by espeak-ng, loudness-normalised and encoded by FFmpeg.

Chinese sentences use the "cmn" voice. A line holding Latin letters (pinyin syllables with
tone numbers, such as "a1") uses "cmn-latn-pinyin", which reads them as pinyin where "cmn"
would spell them as English.
"""
import json
import os
import re
import subprocess

VOICE_SENTENCE = "cmn"
VOICE_PINYIN = "cmn-latn-pinyin"
VARIANT = "+f3"  # a higher, softer voice
SPEED = 140  # words a minute; espeak-ng speaks 175 by default
PITCH = 55
# Every clip lands at one loudness (EBU R128) so narration plays at one level.
LOUDNESS = {"I": -18.0, "TP": -2.0, "LRA": 7.0}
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
    return VOICE_PINYIN if re.search(r"[A-Za-z]", text) else VOICE_SENTENCE


def espeak_args(voice):
    return ["espeak-ng", "-v", voice + VARIANT, "-s", str(SPEED), "-p", str(PITCH)]


# Silence cut from both ends (espeak-ng and the synthesiser leave some), then a short fade.
TRIM = ("silenceremove=start_periods=1:start_threshold=-50dB,areverse,"
        "silenceremove=start_periods=1:start_threshold=-50dB,afade=t=in:d=0.02,areverse")


def _loudnorm(levels, measured=None):
    f = "loudnorm=I={I}:TP={TP}:LRA={LRA}".format(**levels)
    if measured is None:
        return f + ":print_format=json"
    return f + (":measured_I={input_i}:measured_TP={input_tp}:measured_LRA={input_lra}"
                ":measured_thresh={input_thresh}:offset={target_offset}:linear=true").format(**measured)


def encode_args():
    return ["-ar", str(SAMPLE_RATE), "-ac", "1", "-c:a", "libvorbis", "-q:a", str(VORBIS_QUALITY),
            "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact"]


def _measure(wav, af):
    return subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", wav, "-af", af, "-f", "null", "-"],
                          capture_output=True, text=True, check=True).stderr


def normalise_and_encode(wav, ogg, levels=None, pre=TRIM, peak_db=None):
    """Levels a sound and encodes it: EBU R128 loudness in two passes (measure, then apply
    linearly, so short clips are not pumped), or, with peak_db, its peak at that level."""
    chain = [pre] if pre else []
    if peak_db is not None:
        report = _measure(wav, ",".join(chain + ["volumedetect"]))
        peak = float(re.search(r"max_volume: (-?[\d.]+) dB", report).group(1))
        chain.append("volume={:.2f}dB".format(peak_db - peak))
    else:
        levels = levels or LOUDNESS
        report = _measure(wav, ",".join(chain + [_loudnorm(levels)]))
        measured = json.loads(report[report.rindex("{"):report.rindex("}") + 1])
        if measured["input_i"] not in ("-inf", "inf"):  # silence has nothing to level
            chain.append(_loudnorm(levels, measured))
    af = ",".join(chain) or "anull"
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", wav, "-af", af] + encode_args() +
                   [ogg], check=True)


def speech_recipe(text, voice, versions):
    return {"kind": "speech", "text": text, "espeak": espeak_args(voice), "loudness": LOUDNESS, "trim": TRIM,
            "encode": encode_args(), "tools": versions}


def render_speech(text, voice, tmp):
    wav = os.path.join(tmp, "speech.wav")
    ogg = os.path.join(tmp, "speech.ogg")
    text_file = os.path.join(tmp, "text.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(text)
    subprocess.run(espeak_args(voice) + ["-w", wav, "-f", text_file], check=True, capture_output=True)
    normalise_and_encode(wav, ogg)
    return ogg
