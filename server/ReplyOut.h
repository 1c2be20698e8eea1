#pragma once
// The bytes of replies still to be sent on one connection: text, and parts of open files
// that are read only as the client takes them, so a reply of any size holds at most one
// read chunk in memory.
#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace pinyin::server {

// A file opened for reading; closed when the last reply using it is sent.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

class ReplyOut {
 public:
  static constexpr std::size_t kReadChunk = 64 * 1024;

  void append(std::string_view bytes);
  void appendFile(std::shared_ptr<const OpenFile> file, std::size_t offset, std::size_t length);
  void append(ReplyOut&& other);
  bool empty() const { return parts_.empty(); }

  enum class Sent {
    all,      // nothing is left
    blocked,  // the socket takes no more now
    failed,   // the connection or a file read failed
  };
  // Sends what the socket takes without waiting.
  Sent sendTo(int fd);

 private:
  struct Piece {
    std::string bytes;  // text, or the read chunk of a file span
    std::shared_ptr<const OpenFile> file;
    std::size_t offset = 0;  // file spans: next byte to read
    std::size_t left = 0;    // file spans: bytes not yet read
  };
  std::deque<Piece> parts_;
};

}  // namespace pinyin::server
