/*
 * Looks up type descriptions by name or C++ type, creates components from them, and reads
 * references and colours from JSON. Member lookups climb the base links from the derived type
 * upwards. A failed lookup gives nullptr, while malformed JSON values can make the two JSON
 * readers throw.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/SceneObject.h"

namespace engine {

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Object:
      return "object";
    case ArgKind::Asset:
      return "asset";
  }
  return "?";
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  // The derived type is searched first, so its field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
  const TypeInfo* t = find(name);
  // create is left empty for abstract types and those without a default constructor, so they give
  // null just like unknown names.
  if (!t || !t->create) return nullptr;
  return t->create();
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, _] : byName_) out.push_back(n);
  return out;
}

namespace detail {
template <>
SceneObject* convertArg<SceneObject*>(const Value& v) {
  // The value holds a Ref, not a raw pointer, so the general template would not fit.
  if (auto* r = std::get_if<Ref<SceneObject>>(&v)) return r->get();
  return nullptr;
}
}  // namespace detail

std::string refPath(const nlohmann::json& j) {
  if (j.is_string()) return j.get<std::string>();
  // Throws if "ref" is not a string; other shapes without it give an empty path.
  if (j.is_object() && j.contains("ref")) return j["ref"].get<std::string>();
  return {};
}

Color parseColor(const nlohmann::json& j) {
  if (j.is_array()) {
    Color c;
    c.r = j.at(0).get<float>();
    c.g = j.at(1).get<float>();
    c.b = j.at(2).get<float>();
    c.a = j.size() > 3 ? j.at(3).get<float>() : 1.0f;
    return c;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    // A missing pair counts as 1.0, and stoi throws on a non-hex pair. "#ff8000" gives r 1, g
    // 128/255 (about 0.502), b 0 and, with under 8 digits, alpha 1.
    auto hex = [&](size_t i) { return s.size() >= i + 2 ? std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f : 1.0f; };
    return {hex(0), hex(2), hex(4), s.size() >= 8 ? hex(6) : 1.0f};
  }
  return {};
}

}  // namespace engine
