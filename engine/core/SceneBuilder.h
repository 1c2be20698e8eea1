#pragma once
// Builds object trees from scene and template JSON.
//
// Object:    {"name", "active", "id", "template", "transform": {"position","rotation","scale"},
//             "rect": {"anchorMin","anchorMax","pivot","position","size"},
//             "components": [{"type", "enabled", <field>: <value>...}], "children": [...]}
// A node with "template" builds that template in place; the node's own keys then apply on top.
// References: {"ref": "#id"} or {"ref": "path"}; in a scene the path's first name is a root of
// the scene, in a template it is relative to the template root.
// Data of the wrong shape (a scene that is not an object, a "name" or "template" that is not text,
// a component that is not an object...) or an asset that does not decode fails the whole build:
// nothing is returned and error() names the file and the member. Nothing is thrown. A field value
// of the wrong type or an unknown component type is only logged. A build stops at
// limits::kSceneObjects objects, templates counted as they expand.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/resources/Template.h"

namespace engine {

class World;
class SceneObject;
class Template;

class SceneBuilder {
 public:
  using AssetResolver = engine::AssetResolver;
  // file names the scene or template in messages.
  SceneBuilder(World& world, AssetResolver assets, std::string file = {});
  ~SceneBuilder();

  std::vector<std::unique_ptr<SceneObject>> buildScene(const nlohmann::json& scene);
  std::unique_ptr<SceneObject> buildTemplate(const Template& t);
  // Resolves the references recorded while building; call once the objects exist.
  void resolve();
  // Why the last build failed; empty when it did not.
  const std::string& error() const { return error_; }

 private:
  struct Scope;
  std::unique_ptr<SceneObject> buildNode(const nlohmann::json& node, SceneObject* parent, Scope& scope, int depth,
                                         const std::string& where);
  void applyNode(SceneObject& obj, const nlohmann::json& node, Scope& scope, int depth, const std::string& where);
  AssetPtr loadAsset(const std::string& path);
  // Drops a tree built in part, with its components.
  void discard(std::unique_ptr<SceneObject> obj);

  World& world_;
  AssetResolver assets_;
  std::string file_;  // the file being built, for messages
  std::string error_;
  int objects_ = 0;  // built by the current build, templates included (limits::kSceneObjects)
  std::vector<std::unique_ptr<Scope>> scopes_;
};

}  // namespace engine
