#pragma once
// The content binding check: scene and template files against the app's registered types.
//
// The app's type table (dumpTypes, written by pinyin-types from the app's own registrations) is a
// JSON object {TYPE: {"base": B, "create": bool, "fields": [...], "floatFields": [...],
// "methods": [...], "args": {METHOD: KIND}}}, fields and methods including the bases'.
//
// checkBindings reads a scene ({"objects": [...]}) or a template (one object tree) the way the
// scene builder does and reports, one line each ("FILE: OBJECT/PATH: what"):
//  - a node, component, "components" or "children" of the wrong shape, a node key that is none
//    of the structural ones (name, active, id, template, transform, rect, components, children),
//    a "rect" or "transform" key the builder does not read;
//  - a component "type" that is not registered (or has no factory), a component key other than
//    "type" and "enabled" that is no field of that type;
//  - a persistent call ({"target": REF, "method": M, "component"?: TYPE}, anywhere in a
//    component's values: Button onClick, Timeline signals and their "calls", ...) without a
//    target, naming an unregistered "component", or whose method no component of the target has.
//    The target is looked up as the builder does ("#id", a path from the scene's roots or the
//    template's root, through template instances read from their files). When it cannot be
//    found in the file (a template that is not at hand, an object the file does not hold) the
//    method must be one that some registered type has;
//  - an Animator event ("states"[].events, events of a state's clip, inline or a JSON
//    resource, also through "controller") that no component of the Animator's object receives
//    the way World::sendMessage delivers it (the method, taking no argument or a text one when
//    the event has an "arg");
//  - an animation clip curve (Animator states, Timeline tracks) naming an unknown property,
//    a "Type.field" that is no registered float field, or an unregistered "component".
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace pinyin::pack {

struct TypeEntry {
  std::string base;
  bool creatable = true;
  std::set<std::string, std::less<>> fields;
  std::set<std::string, std::less<>> floatFields;
  std::map<std::string, std::string, std::less<>> methods;  // name -> argument kind ("none", "string", ...)
};

struct TypeTable {
  std::map<std::string, TypeEntry, std::less<>> types;

  const TypeEntry* find(std::string_view name) const;
  bool anyHasMethod(std::string_view method) const;
};

// The registry as the JSON above, types in name order.
nlohmann::json dumpTypes(const engine::TypeRegistry& registry);
// Throws PackError naming source when the JSON is not of that shape.
TypeTable typeTableFromJson(const nlohmann::json& j, const std::string& source);
TypeTable readTypeTable(const std::filesystem::path& file);

// A JSON resource (template, animation clip, controller) by its path without extension; nullopt
// when there is none.
using JsonLoader = std::function<std::optional<nlohmann::json>(const std::string& path)>;

struct BindingReport {
  std::vector<std::string> faults;    // each a whole line naming the file, the object and the member
  std::vector<std::string> warnings;  // calls whose target the file does not hold
};

// file names the document in the lines. The document's own shape (an object; a scene's
// "objects" list) is the caller's to check.
BindingReport checkBindings(const nlohmann::json& document, bool isTemplate, const std::string& file,
                            const TypeTable& types, const JsonLoader& load = {});

// Whether a JSON object reads as a template: an object tree's keys only, with components,
// children or a template.
bool looksLikeTemplate(const nlohmann::json& j);

}  // namespace pinyin::pack
