#pragma once
// Local files of a content package in the data folder: the package itself and its version file.
#include <string>

namespace engine {
class World;
}

namespace pinyin {

std::string packageFile(engine::World& world, const std::string& name);
std::string versionFile(engine::World& world, const std::string& name);
// Removes both local files of a package, so the next launch downloads it again.
void removePackage(engine::World& world, const std::string& name);

}  // namespace pinyin
