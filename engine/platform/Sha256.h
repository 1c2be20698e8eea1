#pragma once
// SHA-256 digests as lower-case hex.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace engine {

std::string sha256Hex(std::span<const uint8_t> bytes);
// Streams the file; none when it cannot be read.
std::optional<std::string> sha256File(const std::filesystem::path& file);

}  // namespace engine
