#pragma once
// Loaded resources shared by the objects that use them.
#include <memory>
#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  // last piece of the path, no extension
  std::string path;  // path the asset was loaded by
};

using AssetPtr = std::shared_ptr<Asset>;

}  // namespace engine
