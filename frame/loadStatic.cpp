/*
 * Creates the persistent framework objects from a fixed list of templates, and opens the first
 * scene. loadStatic does the creation in its start(), guarded by a static flag shared by all its
 * instances. bootEnter switches scene directly through the world, without the loading screen.
 */
#include "frame/loadStatic.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace pinyin {

const std::vector<std::string>& loadStatic::frameworkTemplates() {
  static const std::vector<std::string> paths{"framwork/perfab/backSoundControl",
                                              "framwork/perfab/GLOBAL_DATA",
                                              "framwork/perfab/setting",
                                              "framwork/perfab/loading",
                                              "framwork/perfab/touch",
                                              "framwork/perfab/Index/Canvas_pinyin_gengxin",
                                              "framwork/perfab/timeOut",
                                              "framwork/perfab/load_yuan",
                                              "framwork/perfab/login_weixin",
                                              "framwork/perfab/Micro"};
  return paths;
}

void loadStatic::start() {
  // A later loadStatic stops here: it creates no duplicates and is not made persistent itself.
  if (!isFirseLoad) return;
  for (auto& path : frameworkTemplates()) {
    auto t = world().resources().load<engine::Template>(path);
    if (!t) {
      engine::Log::error("framework template missing: " + path);
      // One missing template does not hold up the rest, and it is not tried again, since the flag
      // is cleared after the loop regardless.
      continue;
    }
    engine::SceneObject* obj = world().instantiate(*t);
    if (!obj) continue;
    // Named after the last piece of the path, so it can be found by name.
    obj->setName(path.substr(path.find_last_of('/') + 1));
    world().dontDestroyOnLoad(obj);
  }
  isFirseLoad = false;
  world().dontDestroyOnLoad(&object());
}

void bootEnter::start() {
  // An empty name leaves the current scene in place.
  if (!sceneName.empty()) world().loadScene(sceneName);
}

}  // namespace pinyin
