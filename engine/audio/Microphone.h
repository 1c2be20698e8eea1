#pragma once
// The engine's own microphone: device names and a looping recording clip per device. A backend
// that can capture installs a Source; without one there are no devices.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Microphone {
 public:
  struct Source {
    std::function<std::vector<std::string>()> devices;
    // Starts a looping recording of seconds at frequency on the device; false when it cannot.
    std::function<bool(const std::string& device, int seconds, int frequency)> start;
    std::function<void(const std::string& device)> end;
    std::function<bool(const std::string& device)> isRecording;
    // Current write position in samples and a copy of samples [from, from + count) of the clip.
    std::function<int(const std::string& device)> position;
    std::function<std::vector<float>(const std::string& device, int from, int count)> samples;
  };
  static void setSource(Source s) { source() = std::move(s); }
  static std::vector<std::string> devices() {
    return source().devices ? source().devices() : std::vector<std::string>{};
  }
  static bool start(const std::string& d, int seconds, int frequency) {
    return source().start && source().start(d, seconds, frequency);
  }
  static void end(const std::string& d) {
    if (source().end) source().end(d);
  }
  static bool isRecording(const std::string& d) { return source().isRecording && source().isRecording(d); }
  static int position(const std::string& d) { return source().position ? source().position(d) : 0; }
  static std::vector<float> samples(const std::string& d, int from, int count) {
    return source().samples ? source().samples(d, from, count) : std::vector<float>{};
  }

 private:
  static Source& source() {
    static Source s;
    return s;
  }
};

}  // namespace engine
