#pragma once
// Lets a route put part of an open file into its reply without copying the bytes: under
// the front the part is read and sent as the client takes it, so a slow client holds no
// request thread and at most one read chunk.
#include <cstddef>
#include <memory>

#include "server/ReplyOut.h"

namespace pinyin::server {

class FileSpanSink {
 public:
  virtual ~FileSpanSink() = default;
  // The next `length` bytes the route writes stand for this part of `file`; the route
  // then writes them with a null pointer.
  virtual void add(std::shared_ptr<const OpenFile> file, std::size_t offset, std::size_t length) = 0;
};

// The sink of the request served on this thread; null when nothing can take file spans.
FileSpanSink* fileSpanSink();

// Makes `sink` the one fileSpanSink() gives on this thread while it lives.
class FileSpansWith {
 public:
  explicit FileSpansWith(FileSpanSink& sink);
  ~FileSpansWith();
  FileSpansWith(const FileSpansWith&) = delete;
  FileSpansWith& operator=(const FileSpansWith&) = delete;

 private:
  FileSpanSink* previous_;
};

}  // namespace pinyin::server
