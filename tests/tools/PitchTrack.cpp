/*
 * Runs FFmpeg through a shell pipe and scales its raw 16-bit output to floats in [-1, 1) for the
 * tracker.
 */
#include "tools/PitchTrack.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace pinyin::test {

std::optional<std::vector<float>> decodeMono(const std::filesystem::path& file) {
  const std::string cmd = "ffmpeg -hide_banner -loglevel error -i '" + file.string() + "' -f s16le -ac 1 -ar " +
                          std::to_string(kPitchRate) + " - 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return std::nullopt;
  std::vector<float> out;
  short buf[4096];
  for (size_t n; (n = fread(buf, sizeof buf[0], std::size(buf), p)) > 0;)
    for (size_t i = 0; i < n; ++i) out.push_back(buf[i] / 32768.0f);
  // FFmpeg's exit status arrives only when the pipe closes, so samples already read are dropped on
  // failure.
  if (pclose(p) != 0) return std::nullopt;
  return out;
}

}  // namespace pinyin::test
