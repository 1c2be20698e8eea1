#pragma once
// Wall clock in whole seconds since the epoch; tests pass their own.
#include <chrono>
#include <cstdint>
#include <functional>

namespace pinyin::server {

using Clock = std::function<std::int64_t()>;

inline Clock systemClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

}  // namespace pinyin::server
