#pragma once
// Reading and writing zip archives through libzip.
// Entry names with a ".." segment, a leading '/' or a backslash are refused both ways.
// Reads are bounded by the limits of ContentLimits.h: one entry, and all bytes inflated from the
// archive together, whatever its directory claims. Use each object from one thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine {

// True for a relative name that stays inside the archive's root.
bool isSafeEntryName(std::string_view name);

class ZipArchive {
 public:
  // nullptr on failure, with the reason in *error when given.
  static std::unique_ptr<ZipArchive> open(const std::filesystem::path& file, std::string* error = nullptr);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // File entries in archive order; folders and unsafe names are left out.
  std::vector<std::string> entries() const;
  bool has(std::string_view name) const;
  // None when missing, damaged, or over the limits (maxBytes: a lower one for this entry).
  std::optional<std::vector<uint8_t>> read(std::string_view name, uint64_t maxBytes = UINT64_MAX) const;
  uint64_t bytesInflated() const { return inflated_; }

 private:
  explicit ZipArchive(zip* archive) : archive_(archive) {}
  int64_t locate(std::string_view name) const;

  zip* archive_;
  mutable uint64_t inflated_ = 0;
};

// Collects entries in memory; close() writes the archive file (replacing any old one).
// Entries keep the order they were added in and carry a fixed time, so the same entries
// give the same bytes.
class ZipWriter {
 public:
  explicit ZipWriter(std::filesystem::path file);

  // False for unsafe or repeated names, or after close().
  bool add(std::string_view name, std::span<const uint8_t> bytes);
  bool close(std::string* error = nullptr);

 private:
  struct Entry {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::filesystem::path file_;
  std::vector<Entry> entries_;
  bool closed_ = false;
};

}  // namespace engine
