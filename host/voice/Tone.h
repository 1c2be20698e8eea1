#pragma once
// The tone of a spoken syllable from its pitch contour (Pitch.h): level, rising, dipping or
// falling, judged on the speaker's own pitch range.
//
//   std::vector<double> n = host::nucleusOf(samples, rate);   // each syllable the child reads
//   host::VoiceRange range = host::voiceRange(nuclei);         // over the child's syllables so far
//   host::Tone t = host::classifyTone(samples, rate, range);   // this syllable's tone, or Unknown
//
// A recording holds one syllable; silence or noise around it is fine. The tones of one voice
// differ by a few semitones, and a child's high voice moves less than that in semitones, so a
// contour is only read against the range of the same speaker: voiceRange over the nuclei of a
// dozen or so syllables in more than one tone (ToneTest learns it from twelve).
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "host/voice/Pitch.h"

namespace host {

enum class Tone { Level = 1, Rising, Dipping, Falling, Unknown };
const char* toneName(Tone t);
inline void PrintTo(Tone t, std::ostream* os) { *os << toneName(t); }

// The voiced nucleus in semitones above 100 Hz, one value every 10 ms: the longest run of
// periodic, loud frames that follow on in pitch, its onset and offset frames dropped, octave
// jumps folded back and lightly smoothed. Empty when the clip holds no such run.
std::vector<double> nucleusSemitones(const std::vector<PitchFrame>& frames);

// A speaker's pitch range in semitones over 100 Hz, so a contour reads as high, mid or low.
struct VoiceRange {
  double low = 0, high = 12;
};

// The range one speaker spans over many syllables: the 5th and 95th percentiles of their nuclei.
VoiceRange voiceRange(const std::vector<std::vector<double>>& nuclei);

struct Contour {
  std::vector<double> st;  // the nucleus, semitones
  // Pitch at the start, lowest point, end and highest point on the voice's range (0 low, 1 high),
  // where the lowest and highest points fall (0 start, 1 end), and the movement (highest less
  // lowest) over the whole nucleus and over its second half.
  double start = 0, min = 0, end = 0, max = 0, minAt = 0, maxAt = 0, move = 0, lateMove = 0;
  Tone tone = Tone::Unknown;
};

Contour classifyContour(const std::vector<double>& st, const VoiceRange& range);

// The nucleus of a recording of 16-bit samples at the rate (10 ms frames).
std::vector<double> nucleusOf(std::span<const int16_t> samples, int rate);

// Unknown when the recording holds no voiced nucleus or its contour fits no tone.
Tone classifyTone(std::span<const int16_t> samples, int rate, const VoiceRange& range);

// A contour for a log: its figures on the voice's range and its pitch every 30 ms.
std::string describe(const Contour& c);

}  // namespace host
