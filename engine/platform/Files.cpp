/*
 * Reads whole files into memory and replaces files so that an error midway leaves the earlier
 * contents in place. A write goes to a uniquely named sibling, is synced and closed, then renamed
 * over the target, after which the folder is synced too. Missing folders are created on the way,
 * closed to other users.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine::files {
namespace fs = std::filesystem;

namespace {

std::string describe(const fs::path& path, const char* what, int err) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// On false, errno still holds the cause for the caller.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the data: if 60000 of 100000 bytes go out, the next round sends
    // the remaining 40000.
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; best effort.
void syncFolder(const fs::path& folder) {
  // A bare file name has an empty parent path, which means the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path tempNameFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  fs::path tmp = path;
  // The suffix is added to the full path, so the temporary stays in the target's folder and the
  // rename never crosses file systems. Process id and counter keep concurrent writers apart.
  tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return tmp;
}

}  // namespace

bool exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::vector<uint8_t>> readBytes(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  char buf[64 * 1024];
  // The last, short read sets the fail state yet still delivers bytes, hence the gcount test:
  // 150000 bytes arrive as 65536, 65536 and 18928. An empty file gives an empty vector, not
  // nullopt.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buf, buf + in.gcount());
  }
  if (in.bad()) {
    Log::warning("files: read failed " + path.string());
    return std::nullopt;
  }
  return bytes;
}

std::string readText(const fs::path& path) {
  auto bytes = readBytes(path);
  if (!bytes) return {};
  return std::string(bytes->begin(), bytes->end());
}

bool writeAtomic(const fs::path& path, std::span<const uint8_t> bytes) {
  std::error_code ec;
  fs::path folder = path.parent_path();
  // Only a missing folder is created here; an existing one keeps its permissions.
  if (!folder.empty() && !fs::is_directory(folder, ec) && !makePrivateFolder(folder)) return false;
  fs::path tmp = tempNameFor(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::error(describe(tmp, "files: cannot create", errno));
    return false;
  }
  bool ok = writeAll(fd, bytes.data(), bytes.size());
  // Saved now because close may overwrite errno; the first failure is the one logged.
  int err = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    Log::error(describe(path, "files: cannot write", err));
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolder(folder);
  return true;
}

bool writeAtomic(const fs::path& path, std::string_view text) {
  return writeAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool makePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    fs::path parent = folder.parent_path();
    // Recursion stops at the first existing ancestor, whose permissions stay untouched.
    if (!parent.empty() && parent != folder && !fs::is_directory(parent, ec) && !makePrivateFolder(parent))
      return false;
    // EEXIST is accepted because someone else may create the folder after the check above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      Log::error(describe(folder, "files: cannot create folder", errno));
      return false;
    }
  }
  fs::permissions(folder, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ec);
  return true;
}

bool remove(const fs::path& path) {
  std::error_code ec;
  // A missing file sets no error code, so it counts as removed.
  fs::remove(path, ec);
  if (ec) {
    Log::warning("files: cannot remove " + path.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine::files
