/*
 * Wraps from_chars and to_chars, which ignore the locale, and turns partial or out-of-range
 * results into nullopt.
 */
#include "engine/platform/Parse.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

// from_chars takes no '+'; drop one, but never in front of another sign.
bool stripPlus(std::string_view& text) {
  if (!text.empty() && text.front() == '+') {
    // "+5" becomes "5", but "+-5" is refused here because from_chars would accept the remaining
    // "-5".
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  }
  return !text.empty();
}

template <typename T>
std::optional<T> parseInteger(std::string_view text) {
  if (!stripPlus(text)) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  // "12a" stops at the 'a', so ptr is not end; "2147483648" as int32_t sets ec to out of range.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int32_t> parseInt32(std::string_view text) { return parseInteger<int32_t>(text); }

std::optional<int64_t> parseInt64(std::string_view text) { return parseInteger<int64_t>(text); }

std::optional<double> parseDouble(std::string_view text) {
  if (!stripPlus(text)) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // from_chars also reads "inf" and "nan", which the finite check turns away.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string formatFloat(double value) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return {};
  return std::string(buf, ptr);
}

}  // namespace engine
