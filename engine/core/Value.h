#pragma once
// Argument of a bindable method: nothing, bool, int, float, text, object or asset.
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

enum class ArgKind { None, Bool, Int, Float, String, Object, Asset };

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>, AssetPtr>;

const char* argKindName(ArgKind k);

}  // namespace engine
