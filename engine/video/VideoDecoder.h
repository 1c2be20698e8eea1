#pragma once
// Decodes a video file held in memory (WebM/VP9, MP4/H.264, ...). A worker thread decodes the
// video stream into a small bounded queue of RGBA frames at a chosen size, and the first audio
// stream in full as 16-bit stereo PCM at 44100 Hz (none when over limits::kSoundSeconds). The worker only decodes:
// every call here is made from the owner's thread, which takes frames by time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct VideoInfo {
  double length = 0;     // seconds
  double frameRate = 0;  // frames per second
  int width = 0;
  int height = 0;
  bool hasAudio = false;
};

// The file's timing and picture size; nullopt, with the reason in *error, when it cannot be
// opened, holds no decodable video stream or its picture is over limits::kVideoSide.
std::optional<VideoInfo> probeVideo(std::span<const uint8_t> file, std::string* error = nullptr);

class VideoDecoder {
 public:
  static constexpr int kAudioRate = 44100;
  static constexpr int kAudioChannels = 2;

  // Starts decoding at width x height (0 x 0: the picture's own size), holding at most
  // queueFrames decoded frames ahead of the one shown. A picture or output size over
  // limits::kVideoSide fails before any frame is allocated.
  VideoDecoder(std::shared_ptr<const std::vector<uint8_t>> file, int width, int height, size_t queueFrames = 4);
  // Stops and joins the worker.
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Waits up to seconds (infinity: until it is) for the worker to open the file, decode the
  // audio and the first frame (or to fail). True when ready.
  bool waitReady(double seconds);
  // After ready: the reason the file could not be decoded, or "".
  std::string error() const;
  // Output size (valid when ready without error).
  int width() const;
  int height() const;
  // Interleaved stereo samples at kAudioRate; empty without an audio stream. Valid when ready.
  const std::vector<int16_t>& audio() const;
  // The file has sound, longer than limits::kSoundSeconds: audio() is empty. Valid when ready.
  bool audioTooLong() const;

  // Puts the frame for time t (the last one starting at or before t) into pixels, swapping
  // buffers; waits up to waitSeconds (infinity: no limit) while that frame is not decoded yet.
  // Returns true when pixels changed, with the frame's start time in *frameTime.
  bool present(double t, double waitSeconds, std::vector<uint8_t>& pixels, double* frameTime);
  // Restarts decoding at t; the next present() shows the frame for t.
  void seek(double t);

  // Frames decoded for playback that were never shown (seeking does not count).
  size_t droppedFrames() const;
  // CPU seconds the worker has used.
  double decodeCpuSeconds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
