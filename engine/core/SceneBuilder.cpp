#include "engine/core/SceneBuilder.h"

#include <map>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace engine {

struct SceneBuilder::Scope : LoadContext {
  SceneBuilder* builder = nullptr;
  bool templateScope = false;
  std::vector<SceneObject*> roots;
  std::map<std::string, SceneObject*> ids;
  struct Pending {
    std::string path;
    std::function<void(SceneObject*)> fn;
  };
  std::vector<Pending> pending;

  void resolveLater(const std::string& path, std::function<void(SceneObject*)> fn) override {
    pending.push_back({path, std::move(fn)});
  }
  AssetPtr loadAsset(const std::string& path) override { return builder->loadAsset(path); }

  SceneObject* lookup(const std::string& path) const {
    if (!path.empty() && path[0] == '#') {
      auto it = ids.find(path.substr(1));
      return it == ids.end() ? nullptr : it->second;
    }
    if (templateScope) {
      if (roots.empty()) return nullptr;
      SceneObject* root = roots[0];
      if (SceneObject* o = root->find(path)) return o;
      // The path may also start with the root's own name.
      size_t slash = path.find('/');
      if (path.substr(0, slash) != root->name()) return nullptr;
      return slash == std::string::npos ? root : root->find(path.substr(slash + 1));
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (SceneObject* r : roots) {
      if (r->name() != first) continue;
      if (slash == std::string::npos) return r;
      if (SceneObject* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
  }
};

SceneBuilder::SceneBuilder(World& world, AssetResolver assets) : world_(world), assets_(std::move(assets)) {}
SceneBuilder::~SceneBuilder() = default;

AssetPtr SceneBuilder::loadAsset(const std::string& path) {
  if (path.empty()) return nullptr;
  if (assets_)
    if (auto a = assets_(path)) return a;
  auto a = world_.resources().load(path);
  if (!a) Log::warning("asset not found: " + path);
  return a;
}

std::vector<std::unique_ptr<SceneObject>> SceneBuilder::buildScene(const nlohmann::json& scene) {
  std::vector<std::unique_ptr<SceneObject>> out;
  auto& scope = *scopes_.emplace_back(std::make_unique<Scope>());
  scope.builder = this;
  if (!scene.contains("objects") || !scene["objects"].is_array()) return out;
  for (auto& node : scene["objects"]) {
    auto obj = buildNode(node, nullptr, scope, 0);
    if (!obj) continue;
    scope.roots.push_back(obj.get());
    out.push_back(std::move(obj));
  }
  return out;
}

std::unique_ptr<SceneObject> SceneBuilder::buildTemplate(const Template& t) {
  auto& scope = *scopes_.emplace_back(std::make_unique<Scope>());
  scope.builder = this;
  scope.templateScope = true;
  auto root = buildNode(t.root, nullptr, scope, 0);
  if (root) scope.roots.insert(scope.roots.begin(), root.get());
  return root;
}

std::unique_ptr<SceneObject> SceneBuilder::buildNode(const nlohmann::json& node, SceneObject* parent, Scope& scope,
                                                     int depth) {
  if (!node.is_object()) return nullptr;
  if (depth > 64) {
    Log::error("object tree too deep");
    return nullptr;
  }
  std::unique_ptr<SceneObject> obj;
  if (node.contains("template")) {
    std::string path = node["template"].get<std::string>();
    auto t = std::dynamic_pointer_cast<Template>(loadAsset(path));
    if (!t) {
      Log::error("template not found: " + path);
      return nullptr;
    }
    auto& inner = *scopes_.emplace_back(std::make_unique<Scope>());
    inner.builder = this;
    inner.templateScope = true;
    obj = buildNode(t->root, nullptr, inner, depth + 1);
    if (!obj) return nullptr;
    inner.roots.insert(inner.roots.begin(), obj.get());
  } else {
    obj = std::make_unique<SceneObject>(world_, node.value("name", std::string("GameObject")));
  }
  obj->parent_ = parent;
  applyNode(*obj, node, scope, depth);
  return obj;
}

namespace {
Vec2 v2(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>()}; }
Vec3 v3(const nlohmann::json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>(), j.size() > 2 ? j.at(2).get<float>() : 0.0f};
}
}  // namespace

void SceneBuilder::applyNode(SceneObject& obj, const nlohmann::json& node, Scope& scope, int depth) {
  try {
    if (node.contains("name")) obj.setName(node["name"].get<std::string>());
    if (node.contains("active")) obj.activeSelf_ = node["active"].get<bool>();
    if (node.contains("id")) scope.ids[node["id"].get<std::string>()] = &obj;
    Transform& t = obj.transform();
    if (auto it = node.find("rect"); it != node.end()) {
      t.makeRect();
      auto& r = *it;
      if (r.contains("anchorMin")) t.setAnchorMin(v2(r["anchorMin"]));
      if (r.contains("anchorMax")) t.setAnchorMax(v2(r["anchorMax"]));
      if (r.contains("anchor")) {
        t.setAnchorMin(v2(r["anchor"]));
        t.setAnchorMax(v2(r["anchor"]));
      }
      if (r.contains("pivot")) t.setPivot(v2(r["pivot"]));
      if (r.contains("position")) t.setAnchoredPosition(v2(r["position"]));
      if (r.contains("size")) t.setSizeDelta(v2(r["size"]));
    }
    if (auto it = node.find("transform"); it != node.end()) {
      auto& tr = *it;
      if (tr.contains("position")) t.setLocalPosition(v3(tr["position"]));
      if (tr.contains("rotation")) t.setLocalEulerAngles(v3(tr["rotation"]));
      if (tr.contains("scale")) t.setLocalScale(v3(tr["scale"]));
    }
  } catch (const std::exception& e) {
    Log::error("bad object data on " + obj.name() + ": " + e.what());
  }
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (auto& cj : *it) {
      std::string type = cj.value("type", std::string());
      const TypeInfo* info = world_.registry().find(type);
      if (!info || !info->create) {
        Log::error("unknown component type " + type + " on " + obj.name());
        continue;
      }
      auto comp = info->create();
      Component* raw = comp.get();
      raw->type_ = info;
      if (cj.contains("enabled") && cj["enabled"].is_boolean()) raw->enabled_ = cj["enabled"].get<bool>();
      for (auto& [key, value] : cj.items()) {
        if (key == "type" || key == "enabled") continue;
        const FieldInfo* f = info->findField(key);
        if (!f) {
          Log::warning("unknown field " + type + "." + key + " on " + obj.name());
          continue;
        }
        try {
          f->load(*raw, value, scope);
        } catch (const std::exception& e) {
          Log::error("bad value for " + type + "." + key + " on " + obj.name() + ": " + e.what());
        }
      }
      obj.addComponent(std::move(comp));
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (auto& cj : *it) {
      auto child = buildNode(cj, &obj, scope, depth + 1);
      if (child) obj.children_.push_back(std::move(child));
    }
  }
}

void SceneBuilder::resolve() {
  for (auto& s : scopes_) {
    for (auto& p : s->pending) {
      SceneObject* o = s->lookup(p.path);
      if (!o) Log::warning("reference not found: " + p.path);
      p.fn(o);
    }
    s->pending.clear();
  }
}

}  // namespace engine
