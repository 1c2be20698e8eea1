#pragma once
// An object template: a JSON object tree that instantiate builds.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

// Finds an asset by path; when the asset exists but does not decode, returns null with
// "<file>: <member or reason>" in *error.
using AssetResolver = std::function<AssetPtr(const std::string& path, std::string* error)>;

class Template : public Asset {
 public:
  nlohmann::json root;
  // Resolves asset paths used inside the template (a package's media first); may be empty.
  AssetResolver assets;
};

}  // namespace engine
