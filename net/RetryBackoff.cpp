/*
 * The cap is applied before and after the spread: the second wait is 3.2 to 4.8 seconds, none
 * exceeds 60.
 */
#include "net/RetryBackoff.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Random.h"

namespace pinyin {

double RetryBackoff::next() {
  double base = std::min(kMost, kFirst * std::pow(2.0, std::min(failures_, 16)));
  ++failures_;
  double spread = 1 + kSpread * (2 * engine::Random::value() - 1);
  return std::min(kMost, base * spread);
}

}  // namespace pinyin
