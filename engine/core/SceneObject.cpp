/*
 * Keeps the object tree and its activity state consistent. Ownership runs downward through the
 * child lists, while parent_ and a root's scene_ lead back up. setActive and setParent push the
 * cached activeInHierarchy_ down through refreshActive, which reports each change to the World. A
 * move to another parent first takes the owning pointer out through the World, then stores it in
 * the new list.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  markDead();
  // Implicit destruction would take transform_ first, then components, then children. Clearing
  // here takes the children first, while this object's transform still exists.
  children_.clear();
  components_.clear();
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent only while it is in a scene, so an object outside a
  // scene stays inactive.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr);
  refreshActive(parentActive);
}

void SceneObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && !markedForDestroy_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    world_->onHierarchyActiveChanged(*this, now);
  }
  // Indexing and re-reading the size keep this loop valid if the World's handler adds children.
  // Passing the stored flag lets a change made there reach them too.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

Scene* SceneObject::scene() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

bool SceneObject::persistent() const {
  Scene* s = scene();
  return s && s->persistent();
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

void SceneObject::setParent(SceneObject* newParent) {
  // With no parent and no scene, a null newParent is not a no-op: the object goes on to become a
  // root of the active scene.
  if (newParent == parent_ && (newParent || scene_)) return;
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Chosen before detach, while the parent chain still leads to the scene.
  Scene* targetScene = newParent ? nullptr : (scene() ? scene() : world_->activeScene());
  auto self = world_->detach(this);
  if (!self) return;
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    refreshActive(newParent->activeInHierarchy_);
  } else {
    world_->adoptRoot(*targetScene, std::move(self));
  }
}

// An object with neither parent nor scene searches its own children, is not found there and gets
// 0.
int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::setSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  int from = siblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  auto self = std::move((*list)[from]);
  list->erase(list->begin() + from);
  // The index is the final position: moving A to 2 in [A, B, C] erases it to [B, C], then inserts
  // at the end for [B, C, A].
  list->insert(list->begin() + to, std::move(self));
}

// Empty parts are skipped, so "/a//b" finds the same object as "a/b".
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::findDeep(std::string_view name, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (name_ == name) return this;
  for (auto& c : children_)
    if (auto* f = c->findDeep(name, includeInactive)) return f;
  return nullptr;
}

std::string SceneObject::path() const {
  std::string p = name_;
  for (SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
  const TypeInfo* t = world_->registry().find(typeName);
  if (!t) return nullptr;
  for (auto& c : components_)
    if (c->alive() && c->type() && c->type()->isA(t)) return c.get();
  return nullptr;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set before registration so that the World receives a component that already knows
  // its object.
  raw->object_ = this;
  components_.push_back(std::move(component));
  world_->registerComponent(raw);
  return raw;
}

}  // namespace engine
