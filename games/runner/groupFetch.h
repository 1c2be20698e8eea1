#pragma once
// Opening a group scene through the package download of the object that carries one.
#include <string>

#include "engine/core/SceneObject.h"

namespace pinyin::pingyin {

// Calls btnClick(name) of the "readDown" component on holder, which checks the package's version,
// downloads it when needed and opens the scene. False when holder carries none.
bool fetchAndOpen(engine::SceneObject* holder, const std::string& name);

}  // namespace pinyin::pingyin
