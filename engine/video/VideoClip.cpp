/*
 * Builds video clips and render targets from file bytes or scene JSON. A clip comes either from a
 * probed video file, whose encoded bytes it keeps, or from a JSON object that gives only timing,
 * inline or behind a resource path. A render target tracks being created apart from having pixels,
 * because its size may still be unknown when create is called.
 */
#include "engine/video/VideoClip.h"

#include <cmath>

#include "engine/platform/ContentLimits.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/Template.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

// Halves round away from zero: 12.5 seconds at 25 frames per second is 312.5, giving 313.
long long VideoClip::frameCount() const { return length > 0 && frameRate > 0 ? std::llround(length * frameRate) : 0; }

std::shared_ptr<VideoClip> videoClipFromJson(const nlohmann::json& j) {
  if (!j.is_object()) return nullptr;
  auto len = j.find("length");
  // length is required, while a missing or non-numeric frameRate stays 0 and makes frameCount 0.
  if (len == j.end() || !len->is_number()) return nullptr;
  auto clip = std::make_shared<VideoClip>();
  clip->length = len->get<double>();
  if (auto fr = j.find("frameRate"); fr != j.end() && fr->is_number()) clip->frameRate = fr->get<double>();
  return clip;
}

std::shared_ptr<VideoClip> decodeVideoFile(std::span<const uint8_t> bytes, const std::string& path) {
  auto clip = std::make_shared<VideoClip>();
  std::string why;
  auto info = probeVideo(bytes, &why);
  if (!info) {
    Log::warning("video not opened: " + path + " (" + why + ")");
    return clip;
  }
  clip->length = info->length;
  clip->frameRate = info->frameRate;
  clip->width = info->width;
  clip->height = info->height;
  clip->hasAudio = info->hasAudio;
  // The span does not own its bytes, so the clip takes its own copy.
  clip->file = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
  return clip;
}

void RenderTarget::create() {
  created_ = true;
  // Calling again with an unchanged size keeps a live texture; a new width or height replaces it.
  if (width > 0 && height > 0 &&
      (!texture_ || !texture_->created() || texture_->width() != width || texture_->height() != height))
    texture_ = RenderTexture::create(width, height);
}

void RenderTarget::release() {
  created_ = false;
  // Released explicitly because others may still hold the shared pointer; width and height stay,
  // so create can allocate again.
  if (texture_) texture_->release();
  texture_ = nullptr;
}

AssetPtr decodeVideoClip(std::span<const uint8_t> bytes) {
  auto j = parseContentJson(bytes);
  return j ? videoClipFromJson(*j) : nullptr;
}

void FieldCodec<std::shared_ptr<VideoClip>>::load(std::shared_ptr<VideoClip>& f, const nlohmann::json& j,
                                                  LoadContext& ctx) {
  f = nullptr;
  if (j.is_object()) {
    f = videoClipFromJson(j);
    if (!f) Log::warning("bad video clip: " + j.dump());
    return;
  }
  if (!j.is_string()) return;
  auto path = j.get<std::string>();
  auto a = ctx.loadAsset(path);
  if (auto clip = std::dynamic_pointer_cast<VideoClip>(a)) {
    f = clip;
  } else if (auto t = std::dynamic_pointer_cast<Template>(a)) {
    // A JSON resource that loads as a Template has its root read as timing, which makes a new clip
    // on each load.
    f = videoClipFromJson(t->root);
    if (f) {
      f->path = path;
      f->name = t->name;
    }
  }
  if (!f) Log::warning("video clip not found: " + path);
}

void FieldCodec<std::shared_ptr<RenderTarget>>::load(std::shared_ptr<RenderTarget>& f, const nlohmann::json& j,
                                                     LoadContext& ctx) {
  f = nullptr;
  if (j.is_object()) {
    f = std::make_shared<RenderTarget>();
    f->width = j.value("width", 0);
    f->height = j.value("height", 0);
    if (f->width < 0 || f->height < 0 || f->width > limits::kVideoSide || f->height > limits::kVideoSide) {
      // Over the limit: the target takes its video's size instead.
      Log::warning("render target " + std::to_string(f->width) + " x " + std::to_string(f->height) + " over the " +
                   std::to_string(limits::kVideoSide) + " limit");
      // One side out of range clears both, so 100 x -1 becomes 0 x 0.
      f->width = f->height = 0;
    }
  } else if (j.is_string()) {
    f = std::dynamic_pointer_cast<RenderTarget>(ctx.loadAsset(j.get<std::string>()));
  }
}

}  // namespace engine
