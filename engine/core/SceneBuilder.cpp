/*
 * Turns scene and template JSON into a tree of objects with their components, in two steps.
 * buildScene or buildTemplate opens a Scope and walks the nodes: buildNode makes an object,
 * applyNode fills it in and calls buildNode for the children. References to other objects are
 * queued meanwhile, and the caller then runs resolve() while the objects still exist, as the
 * queued calls write into their fields. Data of the wrong shape throws BadData, which ends up in
 * error_ with nothing returned; unknown component types, unknown fields and missing assets are
 * only logged.
 */
#include "engine/core/SceneBuilder.h"

#include <map>
#include <utility>

#include "engine/core/World.h"
#include "engine/platform/ContentLimits.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace engine {

// A template used inside a build gets a scope of its own, so its paths and ids are looked up
// within that instance, and two instances can use the same ids.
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

  // "#door" is looked up among the ids alone. In a scene, "Canvas/Panel/Title" picks a root named
  // Canvas and asks it for Panel/Title; in a template the one root is asked for the whole path
  // first.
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

namespace {
// Thrown inside the builder for data of the wrong shape; caught before the build returns.
struct BadData {
  std::string text;
};

// Gives messages such as "level.json: objects[2].name: not a text".
[[noreturn]] void bad(const std::string& file, const std::string& where, const std::string& what) {
  throw BadData{file + ": " + where + ": " + what};
}

// A key that holds JSON null still counts as present, so it fails the callers' type checks instead
// of meaning left out.
const nlohmann::json* member(const nlohmann::json& node, const char* key) {
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

std::string text(const nlohmann::json& j, const std::string& file, const std::string& where) {
  if (!j.is_string()) bad(file, where, "not a text");
  return j.get<std::string>();
}

float number(const nlohmann::json& j, const std::string& file, const std::string& where) {
  if (!j.is_number()) bad(file, where, "not a number");
  return j.get<float>();
}

Vec2 v2(const nlohmann::json& j, const std::string& file, const std::string& where) {
  if (!j.is_array() || j.size() < 2) bad(file, where, "not a list of two numbers");
  return {number(j[0], file, where), number(j[1], file, where)};
}
// The third number may be left out: [3, 4] reads as (3, 4, 0).
Vec3 v3(const nlohmann::json& j, const std::string& file, const std::string& where) {
  if (!j.is_array() || j.size() < 2) bad(file, where, "not a list of numbers");
  return {number(j[0], file, where), number(j[1], file, where), j.size() > 2 ? number(j[2], file, where) : 0.0f};
}
}  // namespace

SceneBuilder::SceneBuilder(World& world, AssetResolver assets, std::string file)
    : world_(world), assets_(std::move(assets)), file_(std::move(file)) {}
SceneBuilder::~SceneBuilder() = default;

// The resolver is asked first. If it gives neither an asset nor a reason, the world's resources
// are tried; a reason fails the build.
AssetPtr SceneBuilder::loadAsset(const std::string& path) {
  if (path.empty()) return nullptr;
  if (assets_) {
    std::string why;
    if (auto a = assets_(path, &why)) return a;
    if (!why.empty()) {
      // Recorded, not thrown: this also runs inside a field's load, where applyNode catches
      // exceptions and only logs them. The callers check error_ afterwards. The first reason is
      // kept.
      if (error_.empty()) error_ = why;
      return nullptr;
    }
  }
  auto a = world_.resources().load(path);
  if (!a) Log::warning("asset not found: " + path);
  return a;
}

std::vector<std::unique_ptr<SceneObject>> SceneBuilder::buildScene(const nlohmann::json& scene) {
  std::vector<std::unique_ptr<SceneObject>> out;
  error_.clear();
  objects_ = 0;
  // Scopes are held by pointer, so this reference survives the vector growing when nested
  // templates add theirs.
  auto& scope = *scopes_.emplace_back(std::make_unique<Scope>());
  scope.builder = this;
  try {
    if (!scene.is_object()) bad(file_, "scene", "not an object");
    const nlohmann::json* objects = member(scene, "objects");
    if (!objects) return out;
    if (!objects->is_array()) bad(file_, "objects", "not a list");
    for (size_t i = 0; i < objects->size(); ++i) {
      auto obj = buildNode((*objects)[i], nullptr, scope, 0, "objects[" + std::to_string(i) + "]");
      if (!obj) continue;
      scope.roots.push_back(obj.get());
      out.push_back(std::move(obj));
    }
  } catch (const BadData& e) {
    error_ = e.text;
  } catch (const std::exception& e) {
    error_ = file_ + ": " + e.what();
  }
  if (!error_.empty()) {
    scope.roots.clear();
    // The queued calls hold references to fields of the objects discarded below, so they must not
    // run.
    for (auto& s : scopes_) s->pending.clear();
    for (auto& o : out) discard(std::move(o));
    out.clear();
  }
  return out;
}

std::unique_ptr<SceneObject> SceneBuilder::buildTemplate(const Template& t) {
  error_.clear();
  objects_ = 0;
  auto& scope = *scopes_.emplace_back(std::make_unique<Scope>());
  scope.builder = this;
  scope.templateScope = true;
  std::unique_ptr<SceneObject> root;
  std::string saved = file_;
  if (file_.empty()) file_ = t.path.empty() ? t.name : t.path + ".json";
  try {
    root = buildNode(t.root, nullptr, scope, 0, "root");
  } catch (const BadData& e) {
    error_ = e.text;
  } catch (const std::exception& e) {
    error_ = file_ + ": " + e.what();
  }
  // A nested template that throws leaves its own longer name in file_, so the name is put back
  // after the catch.
  file_ = saved;
  if (!error_.empty()) {
    for (auto& s : scopes_) s->pending.clear();
    return nullptr;
  }
  if (root) scope.roots.insert(scope.roots.begin(), root.get());
  return root;
}

// A node that uses a template is made in two passes: the template's root is built in its own
// scope, then this node is applied on top with the outer scope. If the template's root is named
// Button and the node says Play, the object ends up as Play.
std::unique_ptr<SceneObject> SceneBuilder::buildNode(const nlohmann::json& node, SceneObject* parent, Scope& scope,
                                                     int depth, const std::string& where) {
  if (!node.is_object()) bad(file_, where, "not an object");
  // Depth also grows by one for each template entered, so a template that contains itself ends
  // here instead of recursing without end.
  if (depth > 64) bad(file_, where, "object tree too deep");
  std::unique_ptr<SceneObject> obj;
  if (const nlohmann::json* tj = member(node, "template")) {
    std::string path = text(*tj, file_, where + ".template");
    auto t = std::dynamic_pointer_cast<Template>(loadAsset(path));
    if (!error_.empty()) throw BadData{error_};
    if (!t) {
      Log::error("template not found: " + path);
      return nullptr;
    }
    auto& inner = *scopes_.emplace_back(std::make_unique<Scope>());
    inner.builder = this;
    inner.templateScope = true;
    // Messages name the template within the file that uses it.
    std::string outer = file_;
    file_ = (outer.empty() ? "" : outer + " > ") + path + ".json";
    obj = buildNode(t->root, nullptr, inner, depth + 1, "root");
    file_ = std::move(outer);
    if (!obj) return nullptr;
    inner.roots.insert(inner.roots.begin(), obj.get());
  } else {
    std::string name = "GameObject";
    if (const nlohmann::json* n = member(node, "name")) name = text(*n, file_, where + ".name");
    if (++objects_ > limits::kSceneObjects)
      bad(file_, where, "more than " + std::to_string(limits::kSceneObjects) + " objects");
    obj = std::make_unique<SceneObject>(world_, name);
  }
  // A template's root was built with a null parent; the real one is set here, before applyNode
  // adds components and children.
  obj->parent_ = parent;
  Transform::changed();
  try {
    applyNode(*obj, node, scope, depth, where);
  } catch (...) {
    // A child that fails is not yet in its parent's children_, so it is discarded at its own
    // level; finished children go with the parent.
    discard(std::move(obj));
    throw;
  }
  return obj;
}

void SceneBuilder::discard(std::unique_ptr<SceneObject> obj) {
  // Its components are registered with the world already, though none has started.
  std::vector<Component*> comps;
  std::vector<SceneObject*> todo{obj.get()};
  while (!todo.empty()) {
    SceneObject* o = todo.back();
    todo.pop_back();
    for (auto& c : o->components_) comps.push_back(c.get());
    for (auto& ch : o->children_) todo.push_back(ch.get());
  }
  for (Component* c : comps) world_.destroyComponentNow(c);
}

// Absent keys leave the object as it is, which lets a node override single values of its template.
// Components and children are added to those the template brought and do not replace them.
void SceneBuilder::applyNode(SceneObject& obj, const nlohmann::json& node, Scope& scope, int depth,
                             const std::string& where) {
  const std::string& f = file_;
  if (const nlohmann::json* n = member(node, "name")) obj.setName(text(*n, f, where + ".name"));
  if (const nlohmann::json* a = member(node, "active")) {
    if (!a->is_boolean()) bad(f, where + ".active", "not true or false");
    // Set directly, so no hook runs on a half-built object.
    obj.activeSelf_ = a->get<bool>();
  }
  // An id on a node that uses a template belongs to the outer scope, not the template's. A
  // repeated id points to the last object applied.
  if (const nlohmann::json* id = member(node, "id")) scope.ids[text(*id, f, where + ".id")] = &obj;
  Transform& t = obj.transform();
  if (const nlohmann::json* r = member(node, "rect")) {
    if (!r->is_object()) bad(f, where + ".rect", "not an object");
    t.makeRect();
    auto at = [&](const char* key) { return where + ".rect." + key; };
    if (auto* v = member(*r, "anchorMin")) t.setAnchorMin(v2(*v, f, at("anchorMin")));
    if (auto* v = member(*r, "anchorMax")) t.setAnchorMax(v2(*v, f, at("anchorMax")));
    // Comes after anchorMin and anchorMax, so it wins over both.
    if (auto* v = member(*r, "anchor")) {
      t.setAnchorMin(v2(*v, f, at("anchor")));
      t.setAnchorMax(v2(*v, f, at("anchor")));
    }
    if (auto* v = member(*r, "pivot")) t.setPivot(v2(*v, f, at("pivot")));
    if (auto* v = member(*r, "position")) t.setAnchoredPosition(v2(*v, f, at("position")));
    if (auto* v = member(*r, "size")) t.setSizeDelta(v2(*v, f, at("size")));
  }
  if (const nlohmann::json* tr = member(node, "transform")) {
    if (!tr->is_object()) bad(f, where + ".transform", "not an object");
    auto at = [&](const char* key) { return where + ".transform." + key; };
    if (auto* v = member(*tr, "position")) t.setLocalPosition(v3(*v, f, at("position")));
    if (auto* v = member(*tr, "rotation")) t.setLocalEulerAngles(v3(*v, f, at("rotation")));
    if (auto* v = member(*tr, "scale")) t.setLocalScale(v3(*v, f, at("scale")));
  }
  if (const nlohmann::json* comps = member(node, "components")) {
    if (!comps->is_array()) bad(f, where + ".components", "not a list");
    for (size_t i = 0; i < comps->size(); ++i) {
      const nlohmann::json& cj = (*comps)[i];
      std::string at = where + ".components[" + std::to_string(i) + "]";
      if (!cj.is_object()) bad(f, at, "not an object");
      std::string type;
      if (const nlohmann::json* tj = member(cj, "type")) type = text(*tj, f, at + ".type");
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
        const FieldInfo* fi = info->findField(key);
        if (!fi) {
          Log::warning("unknown field " + type + "." + key + " on " + obj.name());
          continue;
        }
        try {
          // References are queued here with the field's address; the component lives on the heap,
          // so that address still holds once comp is moved into the object below.
          fi->load(*raw, value, scope);
        } catch (const std::exception& e) {
          Log::error("bad value for " + type + "." + key + " on " + obj.name() + ": " + e.what());
        }
        // An asset of the field that does not decode fails the build.
        if (!error_.empty()) throw BadData{error_};
      }
      obj.addComponent(std::move(comp));
    }
  }
  if (const nlohmann::json* children = member(node, "children")) {
    if (!children->is_array()) bad(f, where + ".children", "not a list");
    for (size_t i = 0; i < children->size(); ++i) {
      auto child = buildNode((*children)[i], &obj, scope, depth + 1, where + ".children[" + std::to_string(i) + "]");
      if (child) obj.children_.push_back(std::move(child));
    }
  }
}

// Belongs after a successful build. A missing target still calls fn, with null, so a reference
// field is cleared. The queues are emptied, so a second call finds nothing to do.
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
