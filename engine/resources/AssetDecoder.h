#pragma once
// Turns a resource file into an asset by its extension.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// ext without the dot: "json" (template), "clip.json" (length-only clip), "svg" (sprite drawn
// sharp at any size; its rect is the picture's natural size), "png"/"jpg" (sprite), "wav"/"ogg"
// (clip; one over limits::kSoundSeconds keeps its length without its bytes, so it plays silent),
// "txt" (text), "webm"/"mp4" (video clip). Returns null when the bytes do not decode,
// with "<file>: <member or reason>" in *error (logged instead when error is null). Pictures are
// told by their signature. An SVG and a PNG under one path: the SVG wins.
AssetPtr decodeAsset(const std::string& path, const std::string& ext, std::span<const uint8_t> bytes,
                     std::string* error = nullptr);

// Extensions tried, in order, for a path given without one.
const std::vector<std::string>& assetExtensions();

class TextAsset : public Asset {
 public:
  std::string text;
};

}  // namespace engine
