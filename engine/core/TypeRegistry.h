#pragma once
// Maps the system's dotted type names to component factories, their scene-file fields and their
// bindable methods.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Value.h"

namespace engine {

class Component;

// One named field, with its type hidden behind closures. They use an unchecked static_cast, so the
// component passed in must be of the type the field was registered for, or derived from it; for
// copy that holds for both dst and src.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
  std::function<void(Component& dst, const Component& src, CloneContext&)> copy;
  // Float fields only: the field's storage in a component (for animation curves).
  std::function<float*(Component&)> floatRef;
};

struct MethodInfo {
  std::string name;
  // The kind the parameter expects. With None, invoke ignores the value it is given.
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> invoke;
};

// Describes one registered type. fields and methods hold only what was registered for the type
// itself; the find functions reach inherited entries through base.
class TypeInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  // Left empty when the type cannot be default constructed, so test it before calling.
  std::function<std::unique_ptr<Component>()> create;
  // Points at a TypeInfo owned by the registry; null ends the chain.
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* findField(std::string_view n) const;
  // Methods of this type, then of its bases.
  const MethodInfo* findMethod(std::string_view n) const;
  bool isA(const TypeInfo* other) const;
};

namespace detail {
// Has no general definition, so binding a method whose parameter type is not listed below fails to
// compile.
template <typename A>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
};
// Shares the Float kind, and convertArg reads it through float, so a double parameter gets only
// float precision.
template <>
struct ArgTraits<double> {
  static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
};
template <>
struct ArgTraits<SceneObject*> {
  static constexpr ArgKind kind = ArgKind::Object;
};
// Any asset type a field may hold (sprite, clip, ...); an asset of another type arrives as null.
template <typename A>
requires std::is_base_of_v<Asset, A>
struct ArgTraits<std::shared_ptr<A>> {
  static constexpr ArgKind kind = ArgKind::Asset;
};
// Converts a call value to the parameter type; missing or mismatched values give the default.
template <typename A>
A convertArg(const Value& v);
}  // namespace detail

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <typename M>
  TypeBuilder& field(std::string name, M T::*member) {
    info_.fields.push_back(FieldInfo{std::move(name),
                                     [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                       FieldCodec<M>::load(static_cast<T&>(c).*member, j, ctx);
                                     },
                                     [member](Component& d, const Component& s, CloneContext& ctx) {
                                       FieldCodec<M>::copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member,
                                                           ctx);
                                     },
                                     {}});
    // Other field types leave floatRef empty, so callers must test it before use.
    if constexpr (std::is_same_v<M, float>)
      info_.fields.back().floatRef = [member](Component& c) { return &(static_cast<T&>(c).*member); };
    return *this;
  }

  // A field the scene file writes in its own way (a number or a name, say): read(member, json).
  template <typename M, typename Read>
  requires std::is_invocable_v<Read, M&, const nlohmann::json&> TypeBuilder& field(std::string name, M T::*member,
                                                                                   Read read) {
    field(std::move(name), member);
    info_.fields.back().load = [member, read](Component& c, const nlohmann::json& j, LoadContext&) {
      read(static_cast<T&>(c).*member, j);
    };
    return *this;
  }

  // A bindable method: no parameter or one of an argument kind; what it returns is dropped.
  template <typename C, typename R>
  TypeBuilder& method(std::string name, R (C::*fn)()) {
    // fn may belong to a base class of T. The assertion makes sure the cast in the closure reaches
    // an object that has the method.
    static_assert(std::is_base_of_v<C, T>);
    info_.methods.push_back(
        {std::move(name), ArgKind::None, [fn](Component& c, const Value&) { (void)(static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <typename C, typename R, typename A>
  TypeBuilder& method(std::string name, R (C::*fn)(A)) {
    return bind<C, R, A>(std::move(name), fn);
  }
  // A method with further parameters (those with defaults), called with the values given for them.
  template <typename C, typename R, typename A, typename... Rest, typename... Fixed>
  requires(sizeof...(Rest) > 0 && sizeof...(Rest) == sizeof...(Fixed)) TypeBuilder& method(std::string name,
                                                                                           R (C::*fn)(A, Rest...),
                                                                                           Fixed... fixed) {
    // For a method taking (float, int), registering it with a trailing 1 means that invoking it
    // with 0.5 calls it with (0.5, 1). There must be exactly one fixed value for each parameter
    // after the first.
    return bind<C, R, A, Rest...>(std::move(name), fn, fixed...);
  }

  TypeInfo& info() { return info_; }

 private:
  // Stripping const and reference from the parameter lets a const std::string& use the std::string
  // traits. The fixed values are copied into the closure at registration, so later calls all pass
  // the same ones.
  template <typename C, typename R, typename A, typename... Rest, typename... Fixed>
  TypeBuilder& bind(std::string name, R (C::*fn)(A, Rest...), Fixed... fixed) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    info_.methods.push_back(
        {std::move(name), detail::ArgTraits<Arg>::kind, [fn, fixed...](Component& c, const Value& v) {
           (void)(static_cast<T&>(c).*fn)(detail::convertArg<Arg>(v), fixed...);
         }});
    return *this;
  }

  TypeInfo& info_;
};

class TypeRegistry {
 public:
  // Registers T under name; Base, when given, must be registered first and lends its fields and methods.
  template <typename T, typename Base = void>
  TypeBuilder<T> add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    // Checked at compile time, so an abstract base can still be registered to lend its fields and
    // methods.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info->create = [] { return std::unique_ptr<Component>(new T()); };
    // find gives null for a Base that is not registered yet, and the new type would then inherit
    // nothing.
    if constexpr (!std::is_void_v<Base>) info->base = find(typeid(Base));
    // Taken before info is moved into the map. The move transfers only the pointer, so the
    // TypeInfo keeps its address and ref stays valid.
    TypeInfo& ref = *info;
    byType_[typeid(T)] = &ref;
    byName_[name] = std::move(info);
    return TypeBuilder<T>(ref);
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  template <typename T>
  const TypeInfo* find() const {
    return find(typeid(T));
  }
  std::unique_ptr<Component> create(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  // Owns the TypeInfo objects. The transparent std::less<> allows a string_view lookup without
  // building a std::string.
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  // A second index to the same objects, which it does not own.
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
// An exact match is used as it is; otherwise only conversions among int, float and bool are tried.
// For an int parameter, float 2.7 becomes 2 and true becomes 1; for a bool parameter, int 3
// becomes true. Text given to an int parameter gives 0.
template <typename A>
A convertArg(const Value& v) {
  if constexpr (std::is_same_v<A, double>) {
    return convertArg<float>(v);
  } else if constexpr (ArgTraits<A>::kind == ArgKind::Asset) {
    // The cast shares ownership with the value and gives null when the asset is of another type.
    if (auto* a = std::get_if<AssetPtr>(&v)) return std::dynamic_pointer_cast<typename A::element_type>(*a);
    return nullptr;
  } else {
    if (auto* p = std::get_if<A>(&v)) return *p;
    if constexpr (std::is_same_v<A, int>) {
      if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
      if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    } else if constexpr (std::is_same_v<A, float>) {
      if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    } else if constexpr (std::is_same_v<A, bool>) {
      if (auto* i = std::get_if<int>(&v)) return *i != 0;
    }
    return A{};
  }
}
// Declared here so that files including this header use the specialization defined in the source
// file and do not instantiate the general template.
template <>
SceneObject* convertArg<SceneObject*>(const Value& v);
}  // namespace detail

}  // namespace engine
