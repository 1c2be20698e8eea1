#pragma once
// Recordings made at test time: espeak-ng speech, FFmpeg's noise sources, babble, hum, claps and
// taps, mixed at a signal-to-noise ratio. espeak-ng and FFmpeg renders are kept in the build tree
// under the hash of their command, so a second run reads them back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host::test {

inline constexpr int kRecordingRate = 22050;  // espeak-ng's own rate

using Sound = std::vector<float>;  // mono at kRecordingRate, full scale 1

// espeak-ng saying text with a voice ("cmn-latn-pinyin+f3"), pitch 0-99 and words a minute.
Sound speak(const std::string& voice, const std::string& text, int pitch = 50, int speed = 140);
// FFmpeg's white or pink noise (anoisesrc), seeded.
Sound noise(const std::string& colour, double seconds, int seed = 7);
// Six espeak-ng voices in four languages reading at once, looped to the length.
Sound babble(double seconds);
// Mains hum: 50 Hz with its harmonics.
Sound hum(double seconds);
// Hand claps (decaying noise bursts) or table taps (a click and a short wooden ring), one every
// so often from half a second in, peaking near full scale.
Sound claps(double seconds);
Sound taps(double seconds);

double seconds(const Sound& s);
// RMS over the frames within 30 dB of the loudest: the level of the sound while it sounds.
double activeRms(const Sound& s);
double rms(const Sound& s);
Sound scaled(Sound s, double gain);
// Adds s into the recording from the time on, lengthening the recording when s runs past its end.
void mixInto(Sound& into, const Sound& s, double at);

// 16-bit mono WAV of the sound, clipped at full scale.
std::vector<uint8_t> wavBytes(const Sound& s, int rate = kRecordingRate);
void writeWav(const std::filesystem::path& path, const Sound& s);

}  // namespace host::test
