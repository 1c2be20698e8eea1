#pragma once
// A video described by its timing: length in seconds and frame rate ("NAME.video.json":
// {"length": 12.5, "frameRate": 25}). Pixels are not decoded.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/FieldCodec.h"

namespace engine {

class VideoClip : public Asset {
 public:
  double length = 0;     // seconds
  double frameRate = 0;  // frames per second
  // frameRate x length, rounded.
  long long frameCount() const;
};

// {"length", "frameRate"} to a VideoClip; null when the bytes are not such JSON.
AssetPtr decodeVideoClip(std::span<const uint8_t> bytes);
std::shared_ptr<VideoClip> videoClipFromJson(const nlohmann::json& j);

// A frame buffer a video player draws into; released to free it, re-created when drawn again.
class RenderTarget : public Asset {
 public:
  int width = 0;
  int height = 0;
  bool isCreated() const { return created_; }
  void create() { created_ = true; }
  void release() { created_ = false; }

 private:
  bool created_ = false;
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
