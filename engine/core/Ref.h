#pragma once
// Weak handles: a Ref reads null once its target is destroyed.
#include <memory>

namespace engine {

// Base of everything a Ref can point at. The alive flag is shared with every handle.
class Tracked {
 public:
  Tracked() : alive_(std::make_shared<bool>(true)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { *alive_ = false; }

  bool alive() const { return *alive_; }
  const std::shared_ptr<bool>& aliveFlag() const { return alive_; }

 protected:
  void markDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <typename U>
  Ref(const Ref<U>& other) : ptr_(other.ptrUnchecked()), alive_(other.aliveUnchecked()) {}

  void reset(T* target = nullptr) {
    ptr_ = target;
    alive_ = target ? static_cast<const Tracked*>(target)->aliveFlag() : nullptr;
  }

  T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  T* ptrUnchecked() const { return ptr_; }
  const std::shared_ptr<bool>& aliveUnchecked() const { return alive_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
