/*
 * Looks up the "readDown" component and its "btnClick" method by name at run time; if either is
 * missing it returns false, and callers load the scene themselves.
 */
#include "games/runner/groupFetch.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace pinyin::pingyin {

bool fetchAndOpen(engine::SceneObject* holder, const std::string& name) {
  engine::Component* fetch = holder ? holder->getComponent("readDown") : nullptr;
  const engine::MethodInfo* click = fetch && fetch->type() ? fetch->type()->findMethod("btnClick") : nullptr;
  if (!click) return false;
  holder->world().invoke(*fetch, *click, name);
  return true;
}

}  // namespace pinyin::pingyin
