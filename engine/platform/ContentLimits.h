#pragma once
// The limits on content from outside the app (packages, pictures, version files), in one place.
#include <cstdint>

namespace engine::limits {

// Bytes actually inflated from one package, all entries together, and from one entry.
inline constexpr uint64_t kPackageBytes = 512ull << 20;
inline constexpr uint64_t kEntryBytes = 64ull << 20;
// Width and height of a decoded picture, read from its header before any pixels are allocated.
inline constexpr int kPictureSide = 8192;
// The app's own installation package downloaded by the self-update.
inline constexpr uint64_t kAppPackageBytes = 512ull << 20;
// A version file read into memory.
inline constexpr uint64_t kVersionFileBytes = 1ull << 20;

}  // namespace engine::limits
