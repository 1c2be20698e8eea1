// Asset files of every decoded kind but video; the first byte picks the kind.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzWorld.h"
#include "engine/resources/AssetDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* kinds[] = {"clip.json", "video.json", "json", "svg", "png", "jpg", "wav", "ogg", "txt"};
  if (size < 1) return 0;
  fuzz::world();  // quiet logs
  std::string error;
  (void)engine::decodeAsset("fuzz/asset", kinds[data[0] % 9], std::span<const uint8_t>(data + 1, size - 1), &error);
  return 0;
}
