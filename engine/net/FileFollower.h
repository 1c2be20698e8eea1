#pragma once
// Follows a file while another thread appends to it: on its own thread it reads back the new
// bytes to hash them (SHA-256) and starts their write-back to disk, so the writer only writes
// and the final flush has little left. The digest is of the bytes as the file holds them.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class FileFollower {
 public:
  // Follows `fd` from byte 0; the file already holds `end` bytes. `digest` off: write-back only.
  // The descriptor stays the caller's and must outlive the follower.
  FileFollower(int fd, uint64_t end, bool digest);
  ~FileFollower();  // stops without waiting for the rest
  FileFollower(const FileFollower&) = delete;
  FileFollower& operator=(const FileFollower&) = delete;

  // The file now holds `end` bytes (written through write(2), so readable by pread).
  void grown(uint64_t end);
  // Waits until every byte up to the last grown() is hashed; the lower-case hex digest, "" when
  // not hashing, none when the file could not be read back. Once only.
  std::optional<std::string> finish();

 private:
  void follow();

  const int fd_;
  const bool digest_;
  std::mutex mutex_;
  std::condition_variable cv_;
  uint64_t end_;
  uint64_t wakeAt_ = 0;  // the follower sleeps until the file reaches this
  bool finishing_ = false;
  bool stopping_ = false;
  bool failed_ = false;
  std::string hex_;
  std::thread thread_;
};

}  // namespace engine
