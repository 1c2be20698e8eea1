/*
 * Maps layer names to numbers and back by a linear search of one small table, and reads layers
 * from scene JSON.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 6> kLayers{{
    {"Default", kDefaultLayer},
    {"TransparentFX", 1},
    {"Ignore Raycast", 2},
    {"Water", 4},
    {"UI", 5},
    {"chongzi", kInsectLayer},
}};

}  // namespace

int layerNamed(std::string_view name) {
  for (auto& [n, layer] : kLayers)
    if (n == name) return layer;
  return -1;
}

std::string_view layerName(int layer) {
  for (auto& [n, l] : kLayers)
    if (l == layer) return n;
  return {};
}

int layerMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // {"Water", "UI"} gives 16 | 32 = 48. An unknown name passes -1 on, for which layerBit must
  // yield no bit.
  for (auto n : names) mask |= layerBit(layerNamed(n));
  return mask;
}

int layerFromJson(const nlohmann::json& j) {
  // Numbers need no table entry, so 3 is accepted. An integer outside 0..31 falls through to the
  // last throw, as does 8.0, which is not an integer in JSON.
  if (j.is_number_integer()) {
    auto v = j.get<long long>();
    if (v >= 0 && v < 32) return static_cast<int>(v);
  } else if (j.is_string()) {
    int layer = layerNamed(j.get<std::string>());
    if (layer >= 0) return layer;
    throw std::invalid_argument("no layer is called " + j.dump());
  }
  throw std::invalid_argument("not a layer: " + j.dump());
}

}  // namespace engine
