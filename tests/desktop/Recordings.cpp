/*
 * Produces mono float sounds by two routes and gives helpers to measure, scale, mix and save them.
 * Speech, noise and hum are shell commands whose WAV output is cached on disk and decoded, while
 * claps and taps are computed in memory from fixed seeds. Babble builds on the speech route,
 * levelling and looping several cached voices before summing them. Samples stay unclipped floats
 * through scaling and mixing, and are clamped to 16 bits when WAV bytes are made. Failures to
 * render, decode or write are thrown as runtime_error.
 */
#include "desktop/Recordings.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <stdexcept>

#include "engine/media/AudioInfo.h"
#include "engine/platform/Files.h"

namespace host::test {

namespace fs = std::filesystem;

namespace {

const fs::path kCache = fs::path(PINYIN_BINARY_DIR) / "test-recordings";

// Throws unless the WAV is mono at kRecordingRate, because the rest of the code turns seconds into
// sample indexes with that constant and never resamples. Dividing by 32768 maps -32768 to exactly
// -1.
Sound decode(const fs::path& file) {
  auto bytes = engine::files::readBytes(file);
  auto pcm = bytes ? engine::decodeWav16(*bytes) : std::nullopt;
  if (!pcm || pcm->channels != 1 || pcm->sampleRate != kRecordingRate)
    throw std::runtime_error("not a mono WAV at the recording rate: " + file.string());
  Sound out(pcm->samples.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = pcm->samples[i] / 32768.0f;
  return out;
}

// The WAV a command writes to OUT, made once: the command with "OUT" replaced by the file.
Sound rendered(const std::string& command) {
  // The key is the command text alone, so changing a voice, seed or length renders a new file, but
  // upgrading the tool does not. Delete the cache folder to render everything again.
  const fs::path file = kCache / (std::to_string(std::hash<std::string>{}(command)) + ".wav");
  if (!fs::exists(file)) {
    fs::create_directories(kCache);
    // Rendered under a name holding the process id and renamed when complete, so a failed command
    // or a test process running alongside never leaves a half-written file under the cached name.
    // Both names share a folder, which keeps the rename within one filesystem.
    const fs::path partial = kCache / (file.stem().string() + "-partial" + std::to_string(::getpid()) + ".wav");
    std::string cmd = command;
    // Only the first OUT is replaced, so a command has to name its output before any free text
    // that might contain those letters.
    cmd.replace(cmd.find("OUT"), 3, "'" + partial.string() + "'");
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + cmd);
    fs::rename(partial, file);
  }
  return decode(file);
}

// The output options force the format decode accepts: one channel, kRecordingRate and 16-bit
// samples. OUT stays a placeholder for rendered to fill in.
std::string ffmpegSource(const std::string& source, double seconds) {
  return "ffmpeg -hide_banner -loglevel error -y -f lavfi -i '" + source + "' -t " + std::to_string(seconds) +
         " -ac 1 -ar " + std::to_string(kRecordingRate) + " -c:a pcm_s16le OUT";
}

// Repeats s from its start and cuts the last pass at the length; an empty s gives silence instead
// of a modulo by zero.
Sound loopTo(const Sound& s, double seconds) {
  Sound out(static_cast<size_t>(seconds * kRecordingRate));
  for (size_t i = 0; i < out.size() && !s.empty(); ++i) out[i] = s[i % s.size()];
  return out;
}

// Bursts of make(t) for the burst's time t, every period seconds from half a second in.
Sound bursts(double seconds, double period, double length, const std::function<double(double)>& make) {
  Sound out(static_cast<size_t>(seconds * kRecordingRate));
  // A burst is added only if it ends before the sound does, which keeps the writes below in range.
  // For 5 s of claps (period 0.37, length 0.15) the starts run from 0.5 to 4.57, twelve bursts.
  for (double at = 0.5; at + length < seconds; at += period) {
    const size_t from = static_cast<size_t>(at * kRecordingRate);
    for (size_t i = 0; i < static_cast<size_t>(length * kRecordingRate); ++i)
      out[from + i] += static_cast<float>(make(double(i) / kRecordingRate));
  }
  return out;
}

}  // namespace

// The text goes between single quotes in a shell command, so it must not contain one itself.
Sound speak(const std::string& voice, const std::string& text, int pitch, int speed) {
  return rendered("espeak-ng -v " + voice + " -p " + std::to_string(pitch) + " -s " + std::to_string(speed) +
                  " -w OUT '" + text + "'");
}

Sound noise(const std::string& colour, double seconds, int seed) {
  return rendered(ffmpegSource("anoisesrc=c=" + colour + ":a=0.3:s=" + std::to_string(seed) +
                                   ":r=" + std::to_string(kRecordingRate) + ":d=" + std::to_string(seconds),
                               seconds));
}

Sound babble(double seconds) {
  struct Talker {
    const char *voice, *text;
    int pitch;
  } talkers[] = {
      {"en-us", "the weather was fine and we walked along the river to the old market", 40},
      {"en-us+f2", "please remember to bring your books and pencils to school tomorrow", 70},
      {"de", "wir fahren morgen mit dem zug in die stadt und besuchen die oma", 35},
      {"es", "los ninos juegan en el parque mientras sus padres hablan", 60},
      {"cmn-latn-pinyin+f3", "jin1 tian1 tian1 qi4 hen3 hao3 wo3 men5 qu4 gong1 yuan2 wan2", 55},
      {"it", "domani andiamo al mare con gli amici e mangiamo un gelato", 50},
  };
  Sound out(static_cast<size_t>(seconds * kRecordingRate));
  // Fraction of a clip to rotate by: 0 for the first talker, then 0.17, 0.34 and so on up to 0.85.
  double shift = 0;
  for (const Talker& t : talkers) {
    Sound voice = speak(t.voice, t.text, t.pitch, 160);
    // Levelled by active RMS so that pauses in a talker's speech don't make that voice louder than
    // the others.
    voice = scaled(voice, 0.1 / activeRms(voice));
    // Each talker starts at another point of its speech.
    std::rotate(voice.begin(), voice.begin() + static_cast<long>(shift * voice.size()) % voice.size(), voice.end());
    Sound looped = loopTo(voice, seconds);
    for (size_t i = 0; i < out.size(); ++i) out[i] += looped[i];
    shift += 0.17;
  }
  return out;
}

Sound hum(double seconds) {
  return rendered(
      ffmpegSource("aevalsrc=0.3*sin(2*PI*50*t)+0.15*sin(2*PI*100*t)+0.1*sin(2*PI*150*t)+0.05*sin(2*PI*250*t):s=" +
                       std::to_string(kRecordingRate) + ":d=" + std::to_string(seconds),
                   seconds));
}

Sound claps(double seconds) {
  // One generator runs on through all the bursts, so each clap has different noise while the fixed
  // seed repeats the whole sequence on the next call.
  std::mt19937 random(11);
  std::normal_distribution<double> white(0, 0.3);
  return bursts(seconds, 0.37, 0.15, [&](double t) { return white(random) * std::exp(-t / 0.012); });
}

Sound taps(double seconds) {
  std::mt19937 random(13);
  std::normal_distribution<double> white(0, 0.3);
  return bursts(seconds, 0.29, 0.1, [&](double t) {
    const double click = white(random) * std::exp(-t / 0.002);
    const double ring = 0.6 * std::sin(2 * std::numbers::pi * 1300 * t) * std::exp(-t / 0.006);
    return click + ring;
  });
}

double seconds(const Sound& s) { return double(s.size()) / kRecordingRate; }

double rms(const Sound& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

// Averages power over 20 ms frames (441 samples), skipping those at or below a thousandth of the
// loudest. A steady 0.1 RMS sound followed by equal silence gives 0.1 here, where rms gives about
// 0.071. A partial last frame is ignored, and silence or anything shorter than one frame gives 0,
// so check before dividing by the result.
double activeRms(const Sound& s) {
  const size_t frame = kRecordingRate / 50;
  std::vector<double> power;
  for (size_t at = 0; at + frame <= s.size(); at += frame) {
    double sum = 0;
    for (size_t i = at; i < at + frame; ++i) sum += double(s[i]) * s[i];
    power.push_back(sum / frame);
  }
  const double loudest = power.empty() ? 0 : *std::max_element(power.begin(), power.end());
  double sum = 0;
  size_t n = 0;
  for (double p : power)
    if (p > loudest * 1e-3) sum += p, ++n;
  return n ? std::sqrt(sum / n) : 0;
}

Sound scaled(Sound s, double gain) {
  for (float& v : s) v = static_cast<float>(v * gain);
  return s;
}

// The time must not be negative. Sums are not clipped here, so they may pass full scale until
// wavBytes clamps them.
void mixInto(Sound& into, const Sound& s, double at) {
  const size_t from = static_cast<size_t>(at * kRecordingRate);
  if (into.size() < from + s.size()) into.resize(from + s.size());
  for (size_t i = 0; i < s.size(); ++i) into[from + i] += s[i];
}

std::vector<uint8_t> wavBytes(const Sound& s, int rate) {
  std::vector<uint8_t> b;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  const uint32_t data = static_cast<uint32_t>(s.size() * 2), r = static_cast<uint32_t>(rate);
  tag("RIFF"), put(36 + data, 4), tag("WAVE"), tag("fmt "), put(16, 4), put(1, 2), put(1, 2), put(r, 4), put(r * 2, 4),
      put(2, 2), put(16, 2), tag("data"), put(data, 4);
  for (float v : s) {
    // Clamped before the cast because full scale 1.0 becomes 32768, one more than int16_t holds;
    // it is stored as 32767.
    const auto q = static_cast<int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0)));
    put(static_cast<uint16_t>(q), 2);
  }
  return b;
}

void writeWav(const fs::path& path, const Sound& s) {
  if (!engine::files::writeAtomic(path, wavBytes(s))) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace host::test
