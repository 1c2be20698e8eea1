/*
 * Follows a file as it grows, on a thread of its own, hashing it with SHA-256 if digest is set and
 * starting disk write-back in runs of at least 8 MiB. grown announces how far the file reaches,
 * finish lets the thread catch up and returns the hex digest (empty without one), and destruction
 * stops it early. When hashing, bytes below the announced end must already be readable: a read
 * that returns nothing counts as failure.
 */
#include "engine/net/FileFollower.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace engine {

namespace {
constexpr uint64_t kStep = 256u << 10;     // bytes gathered before the follower wakes
constexpr uint64_t kWriteBack = 8u << 20;  // write-back started in runs of this size
constexpr size_t kReadBuffer = 1u << 20;
}  // namespace

FileFollower::FileFollower(int fd, uint64_t end, bool digest) : fd_(fd), digest_(digest), end_(end) {
  thread_ = std::thread([this] { follow(); });
}

FileFollower::~FileFollower() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_one();
  thread_.join();
}

void FileFollower::grown(uint64_t end) {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    end_ = end;
    // Growth short of wakeAt_ skips the notify, so small writes do not wake the thread.
    wake = end_ >= wakeAt_;
  }
  if (wake) cv_.notify_one();
}

std::optional<std::string> FileFollower::finish() {
  if (!thread_.joinable()) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  cv_.notify_one();
  // The thread writes failed_ and hex_ without the lock; joining first makes them readable here.
  thread_.join();
  if (failed_) return std::nullopt;
  return hex_;
}

void FileFollower::follow() {
  EVP_MD_CTX* ctx = digest_ ? EVP_MD_CTX_new() : nullptr;
  if (ctx) EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
  std::vector<unsigned char> buf(digest_ ? kReadBuffer : 0);
  uint64_t at = 0, backAt = 0;
  bool last = false;
  while (!last && !failed_) {
    uint64_t end;
    {
      std::unique_lock lock(mutex_);
      wakeAt_ = at + kStep;
      cv_.wait(lock, [&] { return stopping_ || finishing_ || end_ >= wakeAt_; });
      if (stopping_) break;
      end = end_;
      // Read under the same lock as end, so the last pass covers everything announced before
      // finish.
      last = finishing_;
    }
    while (at < end) {
      const uint64_t want = digest_ ? std::min<uint64_t>(buf.size(), end - at) : end - at;
      if (digest_) {
        const ssize_t n = ::pread(fd_, buf.data(), static_cast<size_t>(want), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          failed_ = true;
          break;
        }
        EVP_DigestUpdate(ctx, buf.data(), static_cast<size_t>(n));
        at += static_cast<uint64_t>(n);
      } else {
        at += want;
      }
      if (at - backAt >= kWriteBack) {
        ::sync_file_range(fd_, static_cast<off64_t>(backAt), static_cast<off64_t>(at - backAt), SYNC_FILE_RANGE_WRITE);
        backAt = at;
      }
    }
  }
  if (ctx && last && !failed_) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_DigestFinal_ex(ctx, d, &len);
    static const char* digits = "0123456789abcdef";
    for (unsigned i = 0; i < len; ++i) {
      hex_ += digits[d[i] >> 4];
      hex_ += digits[d[i] & 15];
    }
  }
  if (ctx) EVP_MD_CTX_free(ctx);
}

}  // namespace engine
