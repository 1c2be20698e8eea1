#pragma once
// Content packages: zip archives holding one scene file and its media, opened asynchronously.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

class ZipArchive;
class SceneSources;
class Resources;

class Package {
 public:
  ~Package();
  const std::string& file() const { return file_; }
  const std::vector<std::string>& sceneNames() const { return scenes_; }
  // A media file of the package by path without extension; null when missing, and null with
  // the reason in *error when present but not decodable.
  AssetPtr loadAsset(const std::string& path, std::string* error = nullptr);

 private:
  friend class Packages;
  std::string file_;
  std::vector<std::string> scenes_;
  std::unique_ptr<ZipArchive> zip_;
  std::map<std::string, AssetPtr> cache_;
  std::map<std::string, std::string> broken_;  // path -> why it does not decode
  std::weak_ptr<Package> self_;                // lent to the package's templates, so they find its media
};

class PackageOpenOperation : public AsyncOperation {
 public:
  std::string file;
  std::shared_ptr<Package> package;  // set when done without error
};

class Packages {
 public:
  Packages(SceneSources& sources, Resources& resources) : sources_(sources), resources_(resources) {}
  // Opens on the next frame; the package's scenes are then loadable by name. A scene file that
  // is not a JSON object, or whose "name" is not text, fails the open.
  std::shared_ptr<PackageOpenOperation> openAsync(std::string file);
  // Releases every package and unregisters its scenes; objects keep the media they use.
  void unloadAll();
  const std::vector<std::shared_ptr<Package>>& loaded() const { return loaded_; }
  // Called once per frame by the world.
  void poll();

 private:
  void open(PackageOpenOperation& op);
  SceneSources& sources_;
  Resources& resources_;
  std::vector<std::shared_ptr<Package>> loaded_;
  std::vector<std::shared_ptr<PackageOpenOperation>> pending_;
};

}  // namespace engine
