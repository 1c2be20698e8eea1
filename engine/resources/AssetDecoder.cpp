/*
 * Decodes the bytes of one resource into the asset type its extension calls for. Each branch
 * builds its own asset and leaves it in a common variable, and the shared tail stamps name and
 * path on it. Failures return null through one helper that either fills the caller's error text or
 * logs it.
 */
#include "engine/resources/AssetDecoder.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/media/AudioInfo.h"
#include "engine/media/PixelImage.h"
#include "engine/media/SvgImage.h"
#include "engine/platform/ContentLimits.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/Template.h"
#include "engine/video/VideoClip.h"

namespace engine {

// The order is a priority: a lookup that stops at its first hit takes "clip.json" before "json"
// and "svg" before "png".
const std::vector<std::string>& assetExtensions() {
  static const std::vector<std::string> exts{"clip.json", "video.json", "json", "svg",  "png", "jpg",
                                             "wav",       "ogg",        "txt",  "webm", "mp4"};
  return exts;
}

AssetPtr decodeAsset(const std::string& path, const std::string& ext, std::span<const uint8_t> bytes,
                     std::string* error) {
  // Picture decoders log their own line.
  auto bad = [&](const std::string& why, bool logged = false) -> AssetPtr {
    // The text reads like "ui/star.ogg: not a sound". It goes to the caller when error is given;
    // only without one is it logged, unless the decoder has already done so.
    std::string text = path + "." + ext + ": " + why;
    if (error)
      *error = text;
    else if (!logged)
      Log::error("bad asset " + text);
    return nullptr;
  };
  // The asset's name is the last path part: "ui/icons/star" gives "star", and a path without a
  // slash is used whole.
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  AssetPtr out;
  if (ext == "clip.json") {
    std::string why;
    auto parsed = parseContentJson(bytes, &why);
    if (!parsed) return bad(why);
    nlohmann::json& j = *parsed;
    if (!j.is_object()) return bad("not an object");
    auto length = j.find("length");
    // The negated comparison turns away NaN along with negative lengths; zero is accepted.
    if (length == j.end() || !length->is_number() || !(length->get<double>() >= 0)) return bad("length: not a number");
    auto clip = std::make_shared<AudioClip>();
    clip->length = length->get<double>();
    out = clip;
  } else if (ext == "video.json") {
    // Exceptions from the clip decoder become an ordinary failure here, so this branch reports
    // errors like the others.
    try {
      out = decodeVideoClip(bytes);
    } catch (const std::exception& e) {
      return bad(e.what());
    }
    if (!out) return bad("not a video clip");
  } else if (ext == "json") {
    std::string why;
    auto parsed = parseContentJson(bytes, &why);
    if (!parsed) return bad(why);
    nlohmann::json& j = *parsed;
    if (!j.is_object()) return bad("not an object");
    auto t = std::make_shared<Template>();
    // parsed is local and not used again, so the tree is moved rather than copied.
    t->root = std::move(j);
    out = t;
  } else if (ext == "png" || ext == "jpg") {
    auto img = decodeImage(bytes);
    if (!img) return bad("not a PNG or JPEG picture within the size limit", true);
    auto tex = std::make_shared<Texture>();
    tex->image = std::move(*img);
    // The texture is labelled here because the tail labels only the sprite made from it.
    tex->name = name;
    tex->path = path;
    out = Sprite::fromTexture(tex);
  } else if (ext == "svg") {
    auto tex = std::make_shared<Texture>();
    tex->svg = SvgImage::decode(bytes, path + ".svg", &tex->image);
    if (!tex->svg) return bad("not an SVG picture within the size limit", true);
    tex->name = name;
    tex->path = path;
    out = Sprite::fromTexture(tex);
  } else if (ext == "wav" || ext == "ogg") {
    auto len = audioLengthSeconds(bytes);
    if (!len) return bad("not a sound");
    auto clip = std::make_shared<AudioClip>();
    // The length is set before the size of the sound is judged, so a clip left without bytes still
    // reports its real duration.
    clip->length = *len;
    // The mixer decodes a sound whole: a longer one keeps its length and plays silent.
    if (*len <= limits::kSoundSeconds)
      clip->bytes.assign(bytes.begin(), bytes.end());
    else
      Log::warning("sound longer than " + std::to_string(static_cast<int>(limits::kSoundSeconds)) +
                   " s not played: " + path + "." + ext);
    out = clip;
  } else if (ext == "webm" || ext == "mp4") {
    out = decodeVideoFile(bytes, path);
    if (!out) return bad("not a video");
  } else if (ext == "txt") {
    auto t = std::make_shared<TextAsset>();
    // The bytes are taken as they are, with no encoding check and no change to line endings.
    t->text.assign(bytes.begin(), bytes.end());
    out = t;
  }
  // An extension that no branch handles arrives here with out still null: the caller gets null,
  // with no error text and no log line.
  if (out) {
    out->name = name;
    out->path = path;
  }
  return out;
}

}  // namespace engine
