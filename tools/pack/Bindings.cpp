/*
 * Checks the component types, fields, method calls and clip properties named in a scene or
 * template JSON against a table of the types the app registers. The table starts as the JSON
 * dumpTypes makes from the registry, and typeTableFromJson turns it back into a TypeTable.
 * checkBindings then runs a Checker in two passes: the first builds a tree of Nodes and reports
 * what can be judged on the spot, the second runs the queued checks that need finished objects. A
 * malformed table stops the work with a PackError, while problems in the checked document are
 * gathered in a BindingReport.
 */
#include "tools/pack/Bindings.h"

#include <algorithm>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/platform/Files.h"
#include "tools/pack/Packer.h"

namespace pinyin::pack {

// The pointer leads into the table itself, so it must not outlive the table; null means the name
// is not registered.
const TypeEntry* TypeTable::find(std::string_view name) const {
  auto it = types.find(name);
  return it == types.end() ? nullptr : &it->second;
}

bool TypeTable::anyHasMethod(std::string_view method) const {
  return std::any_of(types.begin(), types.end(), [&](const auto& t) { return t.second.methods.contains(method); });
}

// Writes one entry per registered name with the inherited members already merged in, so a reader
// of the table finds a base's field or method in the derived type's own lists.
nlohmann::json dumpTypes(const engine::TypeRegistry& registry) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& name : registry.names()) {
    const engine::TypeInfo* info = registry.find(name);
    nlohmann::json fields = nlohmann::json::array(), floats = nlohmann::json::array();
    nlohmann::json methods = nlohmann::json::array(), args = nlohmann::json::object();
    // A member met again further up the base chain is skipped. If a type and its base both have a
    // method m, the list holds m once and args keeps the argument kind of the derived one.
    std::set<std::string> seenFields, seenMethods;
    // The order findField and findMethod search: the type's own, then its bases'.
    for (const engine::TypeInfo* t = info; t; t = t->base) {
      for (const auto& f : t->fields) {
        if (!seenFields.insert(f.name).second) continue;
        fields.push_back(f.name);
        if (f.floatRef) floats.push_back(f.name);
      }
      for (const auto& m : t->methods) {
        if (!seenMethods.insert(m.name).second) continue;
        methods.push_back(m.name);
        args[m.name] = engine::argKindName(m.arg);
      }
    }
    // A type without a factory is still listed, with create false, so the checker can tell a type
    // that cannot be created from one it has never heard of.
    nlohmann::json entry = {{"create", static_cast<bool>(info->create)},
                            {"fields", fields},
                            {"floatFields", floats},
                            {"methods", methods},
                            {"args", args}};
    if (info->base) entry["base"] = info->base->name;
    out[name] = std::move(entry);
  }
  return out;
}

// Throws PackError at the first malformed entry, with source in front of the message. An empty
// object is refused too: with no types in the table, every component would be reported as unknown.
TypeTable typeTableFromJson(const nlohmann::json& j, const std::string& source) {
  auto bad = [&](const std::string& what) { return PackError(source + ": " + what); };
  if (!j.is_object() || j.empty()) throw bad("not a type table (an object of registered types)");
  TypeTable table;
  // A missing list counts as empty, but a list of the wrong shape throws, so a damaged table is
  // not mistaken for a type without members.
  auto names = [&](const nlohmann::json& e, const char* key, const std::string& type) {
    std::set<std::string, std::less<>> out;
    auto it = e.find(key);
    if (it == e.end()) return out;
    if (!it->is_array()) throw bad(type + "." + key + ": not a list");
    for (const auto& n : *it) {
      if (!n.is_string()) throw bad(type + "." + key + ": not a list of names");
      out.insert(n.get<std::string>());
    }
    return out;
  };
  for (auto& [name, e] : j.items()) {
    if (!e.is_object()) throw bad(name + ": not an object");
    TypeEntry t;
    t.base = e.value("base", std::string());
    // An entry that says nothing about create counts as creatable.
    t.creatable = e.value("create", true);
    t.fields = names(e, "fields", name);
    t.floatFields = names(e, "floatFields", name);
    // The argument kinds stand apart from the method names. A method with no text entry in args
    // gets "none", which Checker::event accepts with or without an argument.
    const auto args = e.value("args", nlohmann::json::object());
    for (const auto& m : names(e, "methods", name)) {
      auto a = args.find(m);
      t.methods[m] = a != args.end() && a->is_string() ? a->get<std::string>() : "none";
    }
    table.types.emplace(name, std::move(t));
  }
  return table;
}

TypeTable readTypeTable(const std::filesystem::path& file) {
  auto bytes = engine::files::readBytes(file);
  if (!bytes) throw PackError("cannot read the type table " + file.string());
  // The last argument turns parse exceptions off; broken JSON comes back as a discarded value and
  // becomes a PackError that names the file.
  auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (j.is_discarded()) throw PackError(file.string() + ": not JSON");
  return typeTableFromJson(j, file.string());
}

namespace {

using json = nlohmann::json;

// The keys SceneBuilder reads; any other is a misspelling the builder passes over.
const std::set<std::string, std::less<>> kNodeKeys{"name", "active",    "id",         "template",
                                                   "rect", "transform", "components", "children"};
const std::set<std::string, std::less<>> kRectKeys{"anchorMin", "anchorMax", "anchor", "pivot", "position", "size"};
const std::set<std::string, std::less<>> kTransformKeys{"position", "rotation", "scale"};
// Members of a component that are no field (SceneBuilder::applyNode).
const std::set<std::string, std::less<>> kComponentKeys{"type", "enabled"};
// Clip properties other than "<Type>.<field>" (AnimationClip::parseProperty).
const std::set<std::string, std::less<>> kClipProperties{
    "position.x", "position.y", "position.z", "rotation.x", "rotation.y", "rotation.z", "scale.x", "scale.y", "scale.z",
    "color.r",    "color.g",    "color.b",    "color.a",    "alpha",      "fillAmount", "active",  "sprite"};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// One object of the file as the builder makes it: its name, its registered components and its
// children. An instance of a template that is not at hand has components and children nobody knows.
struct Node {
  // An object without a "name" keeps this one, and paths match it like a written name.
  std::string name = "GameObject";
  bool nameKnown = true;  // false: the root of a template not at hand, named by it
  std::string path;       // names from the root, for messages
  std::vector<std::string> types;
  // Set when the template could not be expanded. A miss below such a node is then unknown rather
  // than certain, and its component list is not taken as complete.
  bool open = false;
  // Held by pointer so that a Node keeps its address when the list grows: scopes and queued checks
  // keep plain pointers and references to Nodes.
  std::vector<std::unique_ptr<Node>> children;
};

// Three outcomes: node set means found; node null with unknown false means surely absent; node
// null with unknown true means the file cannot tell.
struct Lookup {
  const Node* node = nullptr;
  bool unknown = false;  // not found, but it may be among what is not known
};

// SceneObject::find: the first child of each name, no backtracking.
Lookup findBelow(const Node* start, std::string_view path) {
  // An empty path gives start itself, and empty parts are skipped, so "a//b/" finds the same node
  // as "a/b".
  const Node* cur = start;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    // A miss at this level stays uncertain if the node has unknown children, or if one of its
    // known children has a name that is not known.
    bool maybe = cur->open;
    for (const auto& c : cur->children) {
      if (c->name == part) {
        next = c.get();
        break;
      }
      maybe = maybe || !c->nameKnown;
    }
    // If the first child "a" has no "b", the path "a/b" fails here even when a second child "a"
    // has one.
    if (!next) return {nullptr, maybe};
    cur = next;
  }
  return {cur, false};
}

// SceneBuilder::Scope: the roots and ids of a scene, or of one template (instance).
struct Scope {
  bool templateScope = false;
  std::vector<const Node*> roots;
  std::map<std::string, const Node*, std::less<>> ids;

  Lookup lookup(const std::string& path) const {
    // The whole text after '#' is the id, so "#a/b" looks for an id "a/b" and not for a child b of
    // a. An id that is missing counts as surely absent.
    if (!path.empty() && path[0] == '#') {
      auto it = ids.find(std::string_view(path).substr(1));
      return it == ids.end() ? Lookup{} : Lookup{it->second};
    }
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    // In a template the path is first tried from below the root, then with its first part read as
    // the root's own name. With root Card, "Card/Face" means a child Card holding Face if there is
    // one, otherwise Card's own child Face. An empty path gives the root.
    if (templateScope) {
      if (roots.empty()) return {};
      const Node* root = roots[0];
      Lookup a = findBelow(root, path);
      if (a.node) return a;
      if (first != root->name) return {nullptr, a.unknown || !root->nameKnown};
      if (slash == std::string::npos) return {root};
      Lookup b = findBelow(root, std::string_view(path).substr(slash + 1));
      return b.node ? b : Lookup{nullptr, a.unknown || b.unknown};
    }
    // Roots of the same name are tried in turn, so a miss below one goes on to the next, unlike
    // among children. Doubt met at one root is kept for the final answer.
    bool unknown = false;
    for (const Node* r : roots) {
      unknown = unknown || !r->nameKnown;
      if (r->name != first) continue;
      if (slash == std::string::npos) return {r};
      Lookup l = findBelow(r, std::string_view(path).substr(slash + 1));
      if (l.node) return l;
      unknown = unknown || l.unknown;
    }
    return {nullptr, unknown};
  }
};

// "path" or {"ref": "path"}; "" (in a template: its root) is a path too.
std::optional<std::string> refPathOf(const json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object()) {
    auto it = j.find("ref");
    if (it != j.end() && it->is_string()) return it->get<std::string>();
  }
  return std::nullopt;
}

class Checker {
 public:
  // The table and the loader are kept by reference and must outlive the checker; file only goes in
  // front of messages.
  Checker(const std::string& file, const TypeTable& types, const JsonLoader& load)
      : file_(file), types_(types), load_(load) {}

  // A template document is itself the root object, while a scene lists its roots under "objects".
  // The report is moved out at the end, so a Checker serves for one run.
  BindingReport run(const json& doc, bool isTemplate) {
    auto& scope = newScope(isTemplate);
    if (isTemplate) {
      if (auto root = buildNode(doc, "", scope, true, 0)) {
        // Template lookups take roots[0] as the root, so it has to stand first.
        scope.roots.insert(scope.roots.begin(), root.get());
        roots_.push_back(std::move(root));
      }
    } else if (auto it = doc.find("objects"); it != doc.end() && it->is_array()) {
      for (const auto& o : *it) {
        auto root = buildNode(o, "", scope, true, 0);
        if (!root) continue;
        scope.roots.push_back(root.get());
        roots_.push_back(std::move(root));
      }
    }
    // References resolve once every object exists, as SceneBuilder::resolve does.
    for (auto& p : pending_) p();
    return std::move(report_);
  }

 private:
  Scope& newScope(bool templateScope) {
    // Each scope has its own allocation, because references to it are held by callers and queued
    // checks while nested templates add further scopes.
    scopes_.push_back(std::make_unique<Scope>());
    scopes_.back()->templateScope = templateScope;
    return *scopes_.back();
  }

  void fault(const std::string& where, const std::string& what) {
    report_.faults.push_back(file_ + ": " + (where.empty() ? "(root)" : where) + ": " + what);
  }
  void warn(const std::string& where, const std::string& what) {
    report_.warnings.push_back(file_ + ": " + (where.empty() ? "(root)" : where) + ": " + what);
  }

  // Serves templates, clips and controllers alike. Failures are cached as well, so the loader is
  // asked at most once per path, and JSON that is not an object counts as not found. The returned
  // pointer survives later loads because a std::map does not move its elements, which matters
  // while one template is expanded inside another.
  const json* loadTemplate(const std::string& path) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
      std::optional<json> j;
      if (load_) j = load_(path);
      if (j && !j->is_object()) j.reset();
      it = templates_.emplace(path, std::move(j)).first;
    }
    return it->second ? &*it->second : nullptr;
  }

  // Builds the object and everything below it, or returns null for a value that is no object or
  // lies too deep; the caller then drops it. With check false nothing is reported and no check is
  // queued. A node that did queue checks is always returned, so it lives on in the tree they refer
  // to.
  std::unique_ptr<Node> buildNode(const json& node, const std::string& parentPath, Scope& scope, bool check,
                                  int depth) {
    if (!node.is_object()) {
      if (check) fault(parentPath, "a child that is not an object");
      return nullptr;
    }
    // Steps into a template count like steps to a child. The root has depth 0, so depth 64 is
    // still built and 65 is refused.
    if (depth > 64) {
      if (check) fault(parentPath, "object tree too deep");
      return nullptr;
    }
    std::unique_ptr<Node> obj;
    if (auto tj = node.find("template"); tj != node.end() && tj->is_string()) {
      // The template's own content is checked with the template file; here it only gives the
      // instance its components and children, in a scope of its own.
      const std::string path = tj->get<std::string>();
      const json* t = loadTemplate(path);
      // A template within itself never ends; its instance stays unknown.
      if (t && expanding_.insert(path).second) {
        // Ids written inside the template go into this inner scope, so a "#id" in the outer file
        // does not reach them. The children the instance adds itself are registered in the outer
        // scope by applyNode below.
        auto& inner = newScope(true);
        obj = buildNode(*t, "", inner, false, depth + 1);
        if (obj) inner.roots.insert(inner.roots.begin(), obj.get());
        // Taken out again so that the same template can be used by a sibling; it is barred only
        // within itself.
        expanding_.erase(path);
      }
      // Reached when the template was not found, is already being expanded or is nested too deep.
      // The name in brackets stands in for messages until the instance gives its own.
      if (!obj) {
        obj = std::make_unique<Node>();
        obj->open = true;
        obj->nameKnown = false;
        obj->name = "(" + path + ")";
      }
    } else {
      obj = std::make_unique<Node>();
    }
    // Applied on top of the template's content: the instance's name replaces the root's, and its
    // components and children are appended.
    applyNode(*obj, node, parentPath, scope, check, depth);
    return obj;
  }

  void applyNode(Node& obj, const json& node, const std::string& parentPath, Scope& scope, bool check, int depth) {
    if (auto n = node.find("name"); n != node.end() && n->is_string()) {
      obj.name = n->get<std::string>();
      obj.nameKnown = true;
    }
    // Must be set before the checks and the children below, which use it for their messages and
    // their own paths.
    obj.path = parentPath.empty() ? obj.name : parentPath + "/" + obj.name;
    const std::string& at = obj.path;
    // A repeated id replaces the earlier one, so a reference leads to the object built last. The
    // root of a template instance can be listed twice: under its own id in the inner scope and
    // under the instance's id here.
    if (auto id = node.find("id"); id != node.end() && id->is_string()) scope.ids[id->get<std::string>()] = &obj;
    if (check) checkNodeShape(node, at);

    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
      for (size_t i = 0; i < comps->size(); ++i) {
        const json& cj = (*comps)[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!cj.is_object()) {
          if (check) fault(at, where + ": not an object");
          continue;
        }
        // Stays empty when there is no "type", which is then reported as a missing type rather
        // than an unknown one.
        std::string type;
        if (auto tj = cj.find("type"); tj != cj.end()) {
          if (!tj->is_string()) {
            if (check) fault(at, where + ".type: not a text");
            continue;
          }
          type = tj->get<std::string>();
        }
        const TypeEntry* info = types_.find(type);
        if (!info || !info->creatable) {
          if (check)
            fault(at, type.empty() ? where + ": no component \"type\""
                                   : "unknown component type " + inQuotes(type) +
                                         (info ? " (registered without a factory: it cannot be created)" : ""));
          continue;
        }
        // Only names found in the table get here, so later code may use types_.find on an entry of
        // Node::types without testing for null.
        obj.types.push_back(type);
        if (check) checkComponent(cj, type, *info, obj, scope);
      }
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
      for (const auto& c : *children) {
        auto child = buildNode(c, at, scope, check, depth + 1);
        if (child) obj.children.push_back(std::move(child));
      }
    }
  }

  // The shapes on which SceneBuilder fails the whole scene, and keys it never reads.
  void checkNodeShape(const json& node, const std::string& at) {
    for (auto& [key, value] : node.items()) {
      if (!kNodeKeys.contains(key)) fault(at, "unknown object key " + inQuotes(key));
    }
    auto text = [&](const char* key) {
      if (auto it = node.find(key); it != node.end() && !it->is_string()) fault(at, std::string(key) + ": not a text");
    };
    text("name");
    text("id");
    text("template");
    if (auto a = node.find("active"); a != node.end() && !a->is_boolean()) fault(at, "active: not true or false");
    // At least two entries, and all of them numbers: [0, 0.5] passes, [0] and [0, "a"] do not.
    auto numbers = [&](const json& v) {
      return v.is_array() && v.size() >= 2 &&
             std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
    };
    auto group = [&](const char* name, const std::set<std::string, std::less<>>& keys) {
      auto it = node.find(name);
      if (it == node.end()) return;
      if (!it->is_object()) return fault(at, std::string(name) + ": not an object");
      for (auto& [key, value] : it->items()) {
        if (!keys.contains(key))
          fault(at, "unknown " + std::string(name) + " key " + inQuotes(key));
        else if (!numbers(value))
          fault(at, std::string(name) + "." + key + ": not a list of numbers");
      }
    };
    group("rect", kRectKeys);
    group("transform", kTransformKeys);
    if (auto c = node.find("components"); c != node.end() && !c->is_array()) fault(at, "components: not a list");
    if (auto c = node.find("children"); c != node.end() && !c->is_array()) fault(at, "children: not a list");
  }

  void checkComponent(const json& cj, const std::string& type, const TypeEntry& info, const Node& holder,
                      const Scope& scope) {
    for (auto& [key, value] : cj.items()) {
      if (kComponentKeys.contains(key)) continue;
      const std::string member = type + "." + key;
      if (!info.fields.contains(key)) {
        fault(holder.path, "unknown field " + inQuotes(member));
        continue;
      }
      // Animator events have a "method" too, but go to the animator's own object without naming a
      // target. The general search in calls would report each as a call without a target, so
      // states and controllers are walked separately.
      if (type == "Animator" && key == "states") {
        states(value, member, holder);
      } else if (type == "Animator" && key == "controller") {
        controller(value, member, holder);
      } else if (type == "Timeline" && key == "tracks" && value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
          track(value[i], member + "[" + std::to_string(i) + "]", holder, scope);
      } else {
        calls(value, member, holder, scope);
      }
    }
  }

  // Persistent calls anywhere in a value: objects with a "method".
  void calls(const json& v, const std::string& member, const Node& holder, const Scope& scope) {
    // Does not look inside a call once it has found one. The member text grows with each step, so
    // a call in a list g inside field f of type T is reported as "T.f.g[0]".
    if (v.is_object()) {
      if (v.contains("method")) return persistentCall(v, member, holder, scope);
      for (auto& [k, x] : v.items()) calls(x, member + "." + k, holder, scope);
    } else if (v.is_array()) {
      for (size_t i = 0; i < v.size(); ++i) calls(v[i], member + "[" + std::to_string(i) + "]", holder, scope);
    }
  }

  // Judges the shape of the call at once and queues the part that needs its target, which may be
  // an object not built yet.
  void persistentCall(const json& c, const std::string& member, const Node& holder, const Scope& scope) {
    const json& mj = c["method"];
    if (!mj.is_string() || mj.get_ref<const std::string&>().empty())
      return fault(holder.path, member + ": \"method\" is not a method name");
    const std::string method = mj.get<std::string>();
    std::string component;
    // A missing, null or empty component means that a component of whichever type may supply the
    // method.
    if (auto it = c.find("component"); it != c.end() && !it->is_null()) {
      if (!it->is_string()) return fault(holder.path, member + ".component: not a type name");
      component = it->get<std::string>();
      // The queued check below uses the table entry of a named component without testing for null,
      // so an unregistered name has to be turned away here.
      if (!component.empty() && !types_.find(component))
        return fault(holder.path, member + " calls " + inQuotes(method) + " on component type " + inQuotes(component) +
                                      ", which is not registered");
    }
    auto t = c.find("target");
    if (t == c.end() || t->is_null())
      return fault(holder.path, member + " calls " + inQuotes(method) + " without a target");
    const auto ref = refPathOf(*t);
    if (!ref) return fault(holder.path, member + ".target: not a reference");
    const std::string path = *ref;
    // The texts are copied because the locals are gone when this runs. The holder and the scope
    // are references, kept alive by roots_ and scopes_.
    pending_.push_back([this, &holder, &scope, member, method, component, path] {
      Lookup l = scope.lookup(path);
      // With the target's components fully known, one of them must have the method; a method that
      // exists only on some other registered type is a fault.
      if (l.node && !l.node->open) {
        for (const auto& ty : l.node->types)
          if ((component.empty() || ty == component) && types_.find(ty)->methods.contains(method)) return;
        std::string has;
        for (const auto& ty : l.node->types) has += (has.empty() ? "" : ", ") + ty;
        fault(holder.path, member + " calls " + inQuotes(method) + " on " + inQuotes(path) + ", which has no " +
                               (component.empty() ? "component" : component) +
                               " with that method (components: " + (has.empty() ? "none" : has) + ")");
        return;
      }
      // Not known from this file: the method must at least be one the app registers.
      if (!l.node && !l.unknown)
        warn(holder.path,
             member + " calls " + inQuotes(method) + " on " + inQuotes(path) + ", which is not in this file");
      // Also reached for a target surely absent from the file, so one call can give both a warning
      // for the target and a fault for the method.
      const bool known =
          component.empty() ? types_.anyHasMethod(method) : types_.find(component)->methods.contains(method);
      if (!known)
        fault(holder.path, member + " calls " + inQuotes(method) + " on " + inQuotes(path) + ", and " +
                               (component.empty() ? "no registered type has" : component + " has no") + " such method");
    });
  }

  // World::sendMessage to the animator's object: every component with the method receives it,
  // with the event's text when the method takes one; a method taking another kind refuses an
  // argument.
  void event(const json& e, const std::string& member, const Node& holder) {
    if (!e.is_object()) return fault(holder.path, member + ": not an object");
    auto mj = e.find("method");
    if (mj == e.end() || !mj->is_string() || mj->get_ref<const std::string&>().empty())
      return fault(holder.path, member + ": no \"method\" name");
    const std::string method = mj->get<std::string>();
    auto a = e.find("arg");
    // A null argument counts as none. Without an argument the method's kind does not matter to the
    // check below.
    const bool withArg = a != e.end() && !a->is_null();
    // Captured by value, since the queued check calls it after this function has returned. With an
    // argument, a method of kind "none" or "string" passes and one of another kind does not.
    auto receives = [method, withArg](const TypeEntry& t) {
      auto m = t.methods.find(method);
      return m != t.methods.end() && (!withArg || m->second == "none" || m->second == "string");
    };
    // Queued because the holder's component list is still being filled: if the Animator is
    // components[0] and the receiver components[1], the receiver is not listed yet.
    pending_.push_back([this, &holder, member, method, withArg, receives] {
      // The holder may have components from a template that could not be expanded, so it is enough
      // that some registered type receives the message.
      if (holder.open) {
        for (const auto& [name, t] : types_.types)
          if (receives(t)) return;
        fault(holder.path, member + " sends " + inQuotes(method) + ", which no registered type receives" +
                               (withArg ? " with a text argument" : ""));
        return;
      }
      std::string has;
      for (const auto& ty : holder.types) {
        if (receives(*types_.find(ty))) return;
        has += (has.empty() ? "" : ", ") + ty;
      }
      fault(holder.path, member + " sends " + inQuotes(method) + ", which no component of this object receives" +
                             (withArg ? " with a text argument" : "") + " (components: " + has + ")");
    });
  }

  void events(const json& v, const std::string& member, const Node& holder) {
    if (!v.is_array()) return;
    for (size_t i = 0; i < v.size(); ++i) event(v[i], member + "[" + std::to_string(i) + "]", holder);
  }

  // An animation clip, inline or a JSON resource; its events fire when an Animator state plays it.
  void clip(const json& v, const std::string& member, const Node& holder, bool eventsFire) {
    const json* c = &v;
    std::string where = member;
    // A text is a resource path. If the resource cannot be loaded, the clip is passed over without
    // a message, and otherwise its path is added to the messages.
    if (v.is_string()) {
      c = loadTemplate(v.get<std::string>());
      if (!c) return;
      where += " (" + v.get<std::string>() + ")";
    }
    if (!c->is_object()) return;
    if (auto curves = c->find("curves"); curves != c->end() && curves->is_array())
      for (size_t i = 0; i < curves->size(); ++i)
        curve((*curves)[i], where + ".curves[" + std::to_string(i) + "]", holder);
    // True for the clip of an Animator state and false for that of a timeline track, whose events
    // are therefore not checked.
    if (eventsFire)
      if (auto ev = c->find("events"); ev != c->end()) events(*ev, where + ".events", holder);
  }

  // Needs only the type table, so faults are reported at once and not queued. Whether the animated
  // object really has such a component is not examined.
  void curve(const json& c, const std::string& member, const Node& holder) {
    if (!c.is_object()) return;
    auto pj = c.find("property");
    if (pj == c.end() || !pj->is_string()) return fault(holder.path, member + ": no \"property\"");
    const std::string property = pj->get<std::string>();
    // These properties need no type in front; if a "component" is given as well, it must be a
    // registered type.
    if (kClipProperties.contains(property)) {
      if (auto cj = c.find("component"); cj != c.end())
        if (!cj->is_string() || !types_.find(cj->get<std::string>()))
          fault(holder.path, member + ".component: " + cj->dump() + " is no registered type");
      return;
    }
    // Splits at the last dot, so "A.B.c" means field c of type "A.B". A property with no dot, or
    // with nothing before or after it, such as ".c" or "A.", is refused.
    const size_t dot = property.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == property.size())
      return fault(holder.path, member + ": unknown clip property " + inQuotes(property));
    const std::string type = property.substr(0, dot), field = property.substr(dot + 1);
    const TypeEntry* t = types_.find(type);
    if (!t)
      return fault(holder.path,
                   member + " animates " + inQuotes(property) + ", but " + inQuotes(type) + " is no registered type");
    // The field must be in the float list, so one that exists with another kind of value is a
    // fault too.
    if (!t->floatFields.contains(field))
      fault(holder.path, member + " animates " + inQuotes(property) + ", which is no float field of " + type);
  }

  // A state can send events itself and through its clip, and both are checked against the same
  // holder. Entries that are no objects are skipped.
  void states(const json& v, const std::string& member, const Node& holder) {
    if (!v.is_array()) return;
    for (size_t i = 0; i < v.size(); ++i) {
      const json& s = v[i];
      if (!s.is_object()) continue;
      const std::string at = member + "[" + std::to_string(i) + "]";
      if (auto ev = s.find("events"); ev != s.end()) events(*ev, at + ".events", holder);
      if (auto c = s.find("clip"); c != s.end()) clip(*c, at + ".clip", holder, true);
    }
  }

  // Holds its states inline or in a JSON resource; either way they are checked like states written
  // on the component.
  void controller(const json& v, const std::string& member, const Node& holder) {
    const json* c = &v;
    std::string where = member;
    if (v.is_string()) {
      c = loadTemplate(v.get<std::string>());
      if (!c) return;
      where += " (" + v.get<std::string>() + ")";
    }
    if (!c->is_object()) return;
    if (auto s = c->find("states"); s != c->end()) states(*s, where + ".states", holder);
  }

  // A track's clip animates its target; the clip's events do not fire on a timeline.
  void track(const json& t, const std::string& member, const Node& holder, const Scope& scope) {
    if (!t.is_object()) return;
    for (auto& [key, value] : t.items()) {
      // Kept away from calls, which would take the clip's events for calls without a target. The
      // clip of a track of another type is not examined.
      if (key == "clip") {
        if (t.value("type", std::string()) == "animation") clip(value, member + ".clip", holder, false);
      } else {
        calls(value, member + "." + key, holder, scope);
      }
    }
  }

  std::string file_;
  const TypeTable& types_;
  const JsonLoader& load_;
  BindingReport report_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  // Keeps the finished trees alive until the queued checks have run, since these hold references
  // to their nodes.
  std::vector<std::unique_ptr<Node>> roots_;
  std::map<std::string, std::optional<json>> templates_;
  std::set<std::string> expanding_;  // the templates being built, outermost first
  // Run in the order queued, after the last object is built, so their faults come after those
  // found while building.
  std::vector<std::function<void()>> pending_;
};

}  // namespace

// If load holds no function, each template instance counts as unknown, and calls to it are checked
// only against the registered types. The arguments need to live only until this returns.
BindingReport checkBindings(const nlohmann::json& document, bool isTemplate, const std::string& file,
                            const TypeTable& types, const JsonLoader& load) {
  return Checker(file, types, load).run(document, isTemplate);
}

// Each key must be an object key and at least one must give content. A scene fails on its
// "objects" key, and an object with just "name" and "active" is not enough.
bool looksLikeTemplate(const nlohmann::json& j) {
  if (!j.is_object() || j.empty()) return false;
  for (auto& [key, value] : j.items())
    if (!kNodeKeys.contains(key)) return false;
  return j.contains("components") || j.contains("children") || j.contains("template");
}

}  // namespace pinyin::pack
