#pragma once
// Whole-file helpers on full paths. Failures are logged and reported by the return value.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

bool exists(const std::filesystem::path& path);
// "" when missing or unreadable.
std::string readText(const std::filesystem::path& path);
std::optional<std::vector<uint8_t>> readBytes(const std::filesystem::path& path);
// Writes a temporary file in the same folder, syncs it and renames it over the target,
// so readers see the old contents or the new, never a mix. Creates parent folders.
// On failure the old file is left as it was and the temporary file is removed.
bool writeAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);
bool writeAtomic(const std::filesystem::path& path, std::string_view text);
// True when the file is gone afterwards (also when it never existed).
bool remove(const std::filesystem::path& path);
// Creates the folder and its missing parents for the user alone (0700); an existing
// folder loses its group and other permissions. Files written here are 0600.
bool makePrivateFolder(const std::filesystem::path& folder);

}  // namespace engine::files
