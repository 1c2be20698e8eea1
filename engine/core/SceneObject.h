/*
 * Declares a node of an ownership tree and the templates that look for components in it. A node
 * owns its children and components through unique_ptr, while the pointers to parent, scene and
 * world do not own. The searches build on getComponent and getComponents, which go by dynamic type
 * and skip components whose alive() is false; the InChildren forms recurse downwards,
 * getComponentInParent follows parent_ upwards. Component.h is included after the class because
 * the template bodies need the complete type.
 */
#pragma once
// Scene objects: a name, an active flag, a parent, ordered children, components and a transform.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
class World;

class SceneObject : public Tracked {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // The scene this object belongs to (its root's scene).
  Scene* scene() const;
  SceneObject* parent() const { return parent_; }
  SceneObject& root();
  // Moves this object under newParent (nullptr: a root of its scene), appended last.
  void setParent(SceneObject* newParent);

  size_t childCount() const { return children_.size(); }
  // An index past the end gives nullptr, and so does a negative int, which converts to a huge
  // size_t.
  SceneObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // Slash-separated names below this object; the first match at each step. "" is this object.
  SceneObject* find(std::string_view path) const;
  // Depth-first search of the subtree (this object included) by name.
  SceneObject* findDeep(std::string_view name, bool includeInactive = true);
  std::string path() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <typename T>
  T* getComponent() const;
  template <typename T>
  std::vector<T*> getComponents() const;
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false);
  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false);
  template <typename T>
  T* getComponentInParent();
  Component* getComponent(std::string_view typeName) const;
  template <typename T, typename... Args>
  T* addComponent(Args&&... args);
  Component* addComponent(std::unique_ptr<Component> component);

  bool markedForDestroy() const { return markedForDestroy_; }
  bool persistent() const;

 private:
  friend class World;
  friend class Scene;
  friend class SceneBuilder;
  void refreshActive(bool parentActive);

  World* world_;
  std::string name_;
  bool activeSelf_ = true;
  // While this is false, the InChildren searches leave out this object and its whole subtree
  // unless includeInactive is set.
  bool activeInHierarchy_ = false;
  bool markedForDestroy_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<SceneObject>> children_;
  // Members go in reverse order of declaration, so components still held when the destructor body
  // ends die after transform_ and before children_.
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <typename T>
T* componentOf(SceneObject* o) {
  return o->getComponent<T>();
}

template <typename T>
T* SceneObject::getComponent() const {
  // The first match in component order wins; T may be a base class, and a dead component is passed
  // over for a later live one.
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
  return out;
}

template <typename T>
T* SceneObject::getComponentInChildren(bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  // Depth first: a match deep under child 0 is returned before one directly on child 1.
  for (auto& ch : children_)
    if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (auto* t : getComponents<T>()) out.push_back(t);
  for (auto& ch : children_)
    for (auto* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <typename T>
T* SceneObject::getComponentInParent() {
  // Starts at this object and ignores the active flags, so a component on an inactive parent is
  // found too.
  for (SceneObject* o = this; o; o = o->parent_)
    if (auto* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <typename T, typename... Args>
T* SceneObject::addComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  // raw had to be taken first, as the move leaves c empty. T cannot be deduced from arguments, so
  // this call picks the unique_ptr overload, not this template again.
  addComponent(std::move(c));
  return raw;
}

}  // namespace engine
