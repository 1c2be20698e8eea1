#pragma once
// Strict, locale-free number parsing for text from outside (files, server, scripts).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole text only: optional leading '+' or '-', digits, nothing else (no spaces).
std::optional<int32_t> parseInt32(std::string_view text);
std::optional<int64_t> parseInt64(std::string_view text);
// Decimal or exponent form ("1.5", "-2e3", ".5"); whole text; finite values only.
std::optional<double> parseDouble(std::string_view text);

// Shortest text that reads back to the same double: 0.5 -> "0.5", 1.0 -> "1".
std::string formatFloat(double value);

}  // namespace engine
