#pragma once
// Registers the small scene scripts (apple and hedgehog, insect cards, windmill, tabs, buttons,
// the river's lily pads, the map's jumping letter and star).
#include "engine/core/TypeRegistry.h"

namespace pinyin {

void registerSceneScriptsTypes(engine::TypeRegistry& r);

}  // namespace pinyin
