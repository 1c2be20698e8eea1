#pragma once
// A video: a real file (WebM/VP9 or MP4/H.264, "NAME.webm" / "NAME.mp4", optionally with an
// audio stream) whose frames a video player decodes, or a clip described by its timing alone
// ("NAME.video.json": {"length": 12.5, "frameRate": 25}) that shows no pixels.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

class VideoClip : public Asset {
 public:
  double length = 0;     // seconds
  double frameRate = 0;  // frames per second
  int width = 0;         // picture size; 0 for timing-only clips
  int height = 0;
  bool hasAudio = false;
  // The encoded file; null for timing-only clips and files that could not be opened.
  std::shared_ptr<const std::vector<uint8_t>> file;
  // frameRate x length, rounded.
  long long frameCount() const;
};

// A video file to a clip with its timing and picture size. A file that cannot be opened logs
// one line and gives a clip of length 0 (so a player of it ends at once).
std::shared_ptr<VideoClip> decodeVideoFile(std::span<const uint8_t> bytes, const std::string& path);

// {"length", "frameRate"} to a VideoClip; null when the bytes are not such JSON.
AssetPtr decodeVideoClip(std::span<const uint8_t> bytes);
std::shared_ptr<VideoClip> videoClipFromJson(const nlohmann::json& j);

class RenderTexture;

// A frame buffer a video player draws into; released to free it, re-created when drawn again.
// Its pixels are an RGBA texture of width x height (a player sets 0 x 0 to its video's size).
class RenderTarget : public Asset {
 public:
  int width = 0;
  int height = 0;
  bool isCreated() const { return created_; }
  // Allocates the pixels (transparent) when the size is known.
  void create();
  void release();
  // The pixels while created with a size; null otherwise.
  const std::shared_ptr<RenderTexture>& texture() const { return texture_; }

 private:
  bool created_ = false;
  std::shared_ptr<RenderTexture> texture_;
};

// A resource path (a video clip, or a JSON resource of that shape) or an inline object.
template <>
struct FieldCodec<std::shared_ptr<VideoClip>> {
  static void load(std::shared_ptr<VideoClip>& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(std::shared_ptr<VideoClip>& d, const std::shared_ptr<VideoClip>& s, CloneContext&) { d = s; }
};
// {"width", "height"}: a new target per loaded component; copies share it.
template <>
struct FieldCodec<std::shared_ptr<RenderTarget>> {
  static void load(std::shared_ptr<RenderTarget>& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(std::shared_ptr<RenderTarget>& d, const std::shared_ptr<RenderTarget>& s, CloneContext&) { d = s; }
};

}  // namespace engine
