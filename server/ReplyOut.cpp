/*
 * Queues reply pieces and writes them to a socket in order. A file piece is refilled one chunk at
 * a time, and only after its previous chunk has gone out. Whatever a call could not send stays at
 * the front, so the next sendTo resumes at that byte.
 */
#include "server/ReplyOut.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace pinyin::server {

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ReplyOut::append(std::string_view bytes) {
  if (bytes.empty()) return;
  // Text must not be joined to a file piece, whose bytes are a chunk read from the file.
  if (!parts_.empty() && !parts_.back().file && parts_.back().bytes.size() < kReadChunk)
    parts_.back().bytes.append(bytes);
  else
    parts_.push_back(Piece{std::string(bytes), nullptr, 0, 0});
}

void ReplyOut::appendFile(std::shared_ptr<const OpenFile> file, std::size_t offset, std::size_t length) {
  if (length == 0) return;
  parts_.push_back(Piece{{}, std::move(file), offset, length});
}

void ReplyOut::append(ReplyOut&& other) {
  for (Piece& p : other.parts_) parts_.push_back(std::move(p));
  other.parts_.clear();
}

ReplyOut::Sent ReplyOut::sendTo(int fd) {
  while (!parts_.empty()) {
    Piece& p = parts_.front();
    if (p.bytes.empty() && p.file) {
      p.bytes.resize(std::min(p.left, kReadChunk));
      ssize_t n;
      do {
        n = ::pread(p.file->fd(), p.bytes.data(), p.bytes.size(), static_cast<off_t>(p.offset));
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return Sent::failed;  // the file shrank or cannot be read
      p.bytes.resize(static_cast<std::size_t>(n));
      p.offset += static_cast<std::size_t>(n);
      p.left -= static_cast<std::size_t>(n);
    }
    // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. The descriptor must be
    // non-blocking, or this call waits.
    ssize_t n = ::send(fd, p.bytes.data(), p.bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Sent::blocked;
    if (n <= 0) return Sent::failed;
    p.bytes.erase(0, static_cast<std::size_t>(n));
    // A file piece with bytes left to read stays, and the next pass refills it.
    if (p.bytes.empty() && (!p.file || p.left == 0)) parts_.pop_front();
  }
  return Sent::all;
}

}  // namespace pinyin::server
