#pragma once
// An object template: a JSON object tree that instantiate builds.
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace engine {

class Template : public Asset {
 public:
  nlohmann::json root;
  // Resolves asset paths used inside the template (a package's media first); may be empty.
  std::function<AssetPtr(const std::string&)> assets;
};

}  // namespace engine
