/*
 * Builds the paths of a package's two local files from its bare name, and deletes the pair.
 */
#include "frame/localPackages.h"

#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"

namespace pinyin {

std::string packageFile(engine::World& world, const std::string& name) {
  return world.app().persistentDataPath() + "/" + name + ".tesmo";
}
// The name demo gives demoVer.conf, next to demo.tesmo from packageFile.
std::string versionFile(engine::World& world, const std::string& name) {
  return world.app().persistentDataPath() + "/" + name + "Ver.conf";
}
void removePackage(engine::World& world, const std::string& name) {
  engine::files::remove(packageFile(world, name));
  engine::files::remove(versionFile(world, name));
}

}  // namespace pinyin
