#pragma once
// Collision layers by name: the one table of the layer names scenes and code use. A scene file
// gives a collider's layer as a number (0..31) or as one of these names.
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine {

inline constexpr int kDefaultLayer = 0;
inline constexpr int kInsectLayer = 8;  // "chongzi": what the catching tools' rays see

// The layer called name, or -1 when no layer has that name.
int layerNamed(std::string_view name);
// The name of a layer, or "" for a layer without one.
std::string_view layerName(int layer);
// The mask of the named layers; an unknown name adds nothing.
int layerMask(std::initializer_list<std::string_view> names);
// A layer as a scene file writes it: a number 0..31 or a name; anything else throws
// std::invalid_argument naming the value.
int layerFromJson(const nlohmann::json& j);

}  // namespace engine
