#pragma once
// The limits on content from outside the app (packages, pictures, scenes, sounds, videos, version
// files), in one place.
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
// Bytes of one JSON file of a package (scene, template, clip), refused before it is inflated;
// its nesting levels and values, counted while parsing so nothing deeper or bigger is built.
// Together they keep a file's read and parse within a frame.
inline constexpr uint64_t kJsonBytes = 8ull << 20;
inline constexpr int kJsonDepth = 256;
inline constexpr uint64_t kJsonValues = 400'000;
// Objects one scene load or template instantiation builds, templates counted as they expand.
inline constexpr int kSceneObjects = 50'000;
// Keys of one animation clip, its curves, sprite swaps and events together.
inline constexpr uint64_t kClipKeys = 100'000;
// Seconds of sound decoded whole into memory: a sound clip, a video's soundtrack. A longer one,
// by its header or while decoded, keeps its length but is not played.
inline constexpr double kSoundSeconds = 300;
// Width and height of a video picture (and of a target it draws into), read from the stream
// before any frame is allocated.
inline constexpr int kVideoSide = 4096;

}  // namespace engine::limits
