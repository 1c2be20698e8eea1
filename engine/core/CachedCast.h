#pragma once
// dynamic_cast for per-frame walks: the answer is kept per dynamic type, so a cast costs a typeid
// and a table look-up once the object's type has been seen. T must be a non-virtual base path
// from B (static_cast does the conversion).
#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

template <typename T, typename B>
T* cachedCast(B* p) {
  static_assert(std::is_polymorphic_v<B> && std::is_base_of_v<std::remove_const_t<B>, std::remove_const_t<T>>);
  if (!p) return nullptr;
  struct Entry {
    const std::type_info* type = nullptr;
    bool is = false;
  };
  // Direct-mapped by the type's address; a clash only means asking dynamic_cast again.
  thread_local std::array<Entry, 64> table{};
  const std::type_info* type = &typeid(*p);
  Entry& e = table[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
  if (e.type != type) e = {type, dynamic_cast<T*>(p) != nullptr};
  return e.is ? static_cast<T*>(p) : nullptr;
}

}  // namespace engine
