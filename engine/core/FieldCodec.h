#pragma once
// Reading scene-file values into component fields, and copying fields between instances.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Component;

// Resolves object references and assets while a batch of objects is built from JSON.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Calls fn with the object at path ("#id" or a slash path from the batch roots) once all
  // objects of the batch exist; with nullptr when there is none.
  virtual void resolveLater(const std::string& path, std::function<void(SceneObject*)> fn) = 0;
  virtual AssetPtr loadAsset(const std::string& path) = 0;
};

// Maps originals to copies while a subtree is instantiated.
class CloneContext {
 public:
  std::unordered_map<const Tracked*, Tracked*> map;
  template <typename T>
  T* remap(T* original) const {
    if (!original) return nullptr;
    auto it = map.find(static_cast<const Tracked*>(original));
    return it == map.end() ? original : static_cast<T*>(it->second);
  }
};

std::string refPath(const nlohmann::json& j);  // {"ref": "..."} or "..." -> path
// The first live component of type T on o; defined with SceneObject.
template <typename T>
T* componentOf(SceneObject* o);

template <typename T, typename Enable = void>
struct FieldCodec {
  static void load(T& f, const nlohmann::json& j, LoadContext&) { f = j.get<T>(); }
  static void copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vec2> {
  static void load(Vec2& f, const nlohmann::json& j, LoadContext&) { f = {j.at(0).get<float>(), j.at(1).get<float>()}; }
  static void copy(Vec2& d, const Vec2& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vec3> {
  static void load(Vec3& f, const nlohmann::json& j, LoadContext&) {
    f = {j.at(0).get<float>(), j.at(1).get<float>(), j.size() > 2 ? j.at(2).get<float>() : 0.0f};
  }
  static void copy(Vec3& d, const Vec3& s, CloneContext&) { d = s; }
};
Color parseColor(const nlohmann::json& j);  // [r,g,b(,a)] in 0..1 or "#RRGGBB(AA)"
template <>
struct FieldCodec<Color> {
  static void load(Color& f, const nlohmann::json& j, LoadContext&) { f = parseColor(j); }
  static void copy(Color& d, const Color& s, CloneContext&) { d = s; }
};

template <typename T>
struct FieldCodec<Ref<T>> {
  static void load(Ref<T>& f, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      f.reset();
      return;
    }
    ctx.resolveLater(refPath(j), [&f, comp = j.is_object() && j.contains("component")](SceneObject* o) {
      (void)comp;
      if constexpr (std::is_same_v<T, SceneObject>)
        f.reset(o);
      else
        f.reset(o ? componentOf<T>(o) : nullptr);
    });
  }
  static void copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) { d.reset(ctx.remap(s.get())); }
};

template <typename A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static void load(std::shared_ptr<A>& f, const nlohmann::json& j, LoadContext& ctx) {
    f = j.is_string() ? std::dynamic_pointer_cast<A>(ctx.loadAsset(j.get<std::string>())) : nullptr;
  }
  static void copy(std::shared_ptr<A>& d, const std::shared_ptr<A>& s, CloneContext&) { d = s; }
};

template <typename E>
struct FieldCodec<std::vector<E>> {
  static void load(std::vector<E>& f, const nlohmann::json& j, LoadContext& ctx) {
    f.clear();
    f.resize(j.size());  // sized first so later-resolved references keep their addresses
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<E>::load(f[i], j[i], ctx);
  }
  static void copy(std::vector<E>& d, const std::vector<E>& s, CloneContext& ctx) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<E>::copy(d[i], s[i], ctx);
  }
};

}  // namespace engine

#include "engine/core/SceneObject.h"
