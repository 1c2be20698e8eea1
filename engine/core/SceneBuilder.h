#pragma once
// Builds object trees from scene and template JSON.
//
// Object:    {"name", "active", "id", "template", "transform": {"position","rotation","scale"},
//             "rect": {"anchorMin","anchorMax","pivot","position","size"},
//             "components": [{"type", "enabled", <field>: <value>...}], "children": [...]}
// A node with "template" builds that template in place; the node's own keys then apply on top.
// References: {"ref": "#id"} or {"ref": "path"}; in a scene the path's first name is a root of
// the scene, in a template it is relative to the template root.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class World;
class SceneObject;
class Template;

class SceneBuilder {
 public:
  using AssetResolver = std::function<AssetPtr(const std::string&)>;
  SceneBuilder(World& world, AssetResolver assets);
  ~SceneBuilder();

  std::vector<std::unique_ptr<SceneObject>> buildScene(const nlohmann::json& scene);
  std::unique_ptr<SceneObject> buildTemplate(const Template& t);
  // Resolves the references recorded while building; call once the objects exist.
  void resolve();

 private:
  struct Scope;
  std::unique_ptr<SceneObject> buildNode(const nlohmann::json& node, SceneObject* parent, Scope& scope, int depth);
  void applyNode(SceneObject& obj, const nlohmann::json& node, Scope& scope, int depth);
  AssetPtr loadAsset(const std::string& path);

  World& world_;
  AssetResolver assets_;
  std::vector<std::unique_ptr<Scope>> scopes_;
};

}  // namespace engine
