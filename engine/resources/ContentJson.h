#pragma once
// JSON from content files, parsed within limits::kJsonDepth levels and limits::kJsonValues
// values: the parse stops at the first container too deep or value too many, so a deeper or
// bigger document is never built, copied or walked.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The document, or nullopt with the reason ("not JSON", "nested deeper than 256 levels",
// "more than 4000000 values") in *why.
std::optional<nlohmann::json> parseContentJson(std::span<const uint8_t> bytes, std::string* why = nullptr);
std::optional<nlohmann::json> parseContentJson(std::string_view text, std::string* why = nullptr);

}  // namespace engine
