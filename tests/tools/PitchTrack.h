#pragma once
// A small YIN pitch tracker for the rendered speech, and the tone its contour draws.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pinyin::test {

inline constexpr int kPitchRate = 16000;  // samples a second the tracker reads

// The clip decoded by FFmpeg to mono at kPitchRate, or nothing when FFmpeg fails.
std::optional<std::vector<float>> decodeMono(const std::filesystem::path& file);

struct PitchFrame {
  double time = 0;          // seconds, the frame's centre
  double f0 = 0;            // Hz, the best period found; 0 in silence
  double aperiodicity = 1;  // YIN's normalised difference at that period: 0 is a pure period
  double rms = 0;
};

// 40 ms frames every 10 ms, f0 searched between 60 and 500 Hz.
std::vector<PitchFrame> trackPitch(const std::vector<float>& samples);

// The voiced nucleus in semitones above 100 Hz, one value every 10 ms: the longest run of
// periodic, loud frames that follow on in pitch, its onset and offset frames dropped, octave
// jumps folded back and lightly smoothed. Empty when the clip holds no such run.
std::vector<double> nucleusSemitones(const std::vector<PitchFrame>& frames);

enum class Tone { Level = 1, Rising, Dipping, Falling, Unclear };
const char* toneName(Tone t);
inline void PrintTo(Tone t, std::ostream* os) { *os << toneName(t); }

// The voice's range in semitones over 100 Hz, so a contour reads as high, mid or low.
struct VoiceRange {
  double low = 0, high = 12;
};

// The range one voice spans over many clips: the 5th and 95th percentiles of all their nuclei.
VoiceRange voiceRange(const std::vector<std::vector<double>>& nuclei);

struct Contour {
  std::vector<double> st;  // the nucleus, semitones
  // Pitch at the start, lowest point, end and highest point on the voice's range (0 low, 1 high),
  // where the lowest and highest points fall (0 start, 1 end), and the movement (highest less
  // lowest) over the whole nucleus and over its second half.
  double start = 0, min = 0, end = 0, max = 0, minAt = 0, maxAt = 0, move = 0, lateMove = 0;
  Tone tone = Tone::Unclear;
};

Contour classifyTone(const std::vector<double>& st, const VoiceRange& range);

// A contour for a log: its figures on the voice's range and its pitch every 30 ms.
std::string describe(const Contour& c);

}  // namespace pinyin::test
