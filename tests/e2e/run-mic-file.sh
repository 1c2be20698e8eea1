#!/usr/bin/env bash
# run-mic-file.sh PINYIN SCRIPT DATADIR CONTENT SOUND
# Runs SCRIPT headless on a fresh data folder holding lesson a's package, with the scripted host's
# recorder playing a generated WAV (--mic-file). SOUND: "speech" (espeak-ng saying "ā ā ā", a
# child's loud voice, then silence), "quiet" (the same at a quiet level: its loudest tenth of a
# second at 65 on the host's scale) or "silence".
set -u
bin=$1 script=$2 data=$3 content=$4 sound=$5
rm -rf "$data"
mkdir -p "$data"
cp "$content/01a.tesmo" "$content/01aVer.conf" "$data/" || exit 1
if [ "$sound" != silence ]; then
  command -v espeak-ng >/dev/null || { echo "espeak-ng is needed for the $sound voice"; exit 1; }
  espeak-ng -v cmn-latn-pinyin -s 80 -w "$data/speech.wav" "ā ā ā" || exit 1
fi
python3 - "$sound" "$data/speech.wav" "$data/voice.wav" <<'PY' || exit 1
import array, sys, wave
sound, speech, out = sys.argv[1:]
if sound == "silence":
    rate, samples = 22050, array.array("h", bytes(2 * 22050 * 3))
else:
    with wave.open(speech) as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1
        rate, samples = w.getframerate(), array.array("h", w.readframes(w.getnframes()))
    if sound == "quiet":
        peak = max(abs(s) for s in samples)
        scale = 1778 / peak  # 20·log10(1778) = 65
        samples = array.array("h", (int(s * scale) for s in samples))
with wave.open(out, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(samples.tobytes())
PY
exec "$bin" --headless --data "$data" --script "$script" --mic-file "$data/voice.wav"
