#pragma once
// A sound: its length, and its bytes when it came from a file (for a real mixer).
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  double length = 0;           // seconds
  std::vector<uint8_t> bytes;  // encoded file (WAV or Ogg); empty for length-only clips
};

}  // namespace engine
