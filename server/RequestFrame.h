#pragma once
// Where one HTTP/1.1 request ends in the bytes read so far from a connection, so a
// request is answered only once its header and body are all here.
#include <cstddef>
#include <string>
#include <string_view>

namespace pinyin::server {

struct RequestFrame {
  enum class State {
    partial,   // more bytes are needed
    complete,  // `length` bytes hold one request
    refused,   // the request cannot be read: answer `status` and close
  };
  State state = State::partial;
  std::size_t length = 0;        // complete: header and body
  std::size_t headerLength = 0;  // once the blank line after the header is here
  // complete: the declared body is over the limit; `length` covers the header only and
  // the connection closes after the reply.
  bool bodyOverLimit = false;
  // partial: the header is here and the client waits for "100 Continue" before the body.
  bool expectsContinue = false;
  int status = 0;
  std::string reason;
};

// Frames the request at the start of `bytes`. Bodies come with Content-Length or
// chunked; a header over `maxHeader` bytes is refused with 431, a chunked body over
// `maxBody` with 413, a framing that cannot be read, or a request with both framings,
// with 400.
RequestFrame frameRequest(std::string_view bytes, std::size_t maxHeader, std::size_t maxBody);

// `header` without its "Expect" lines (the front answers them itself).
std::string withoutExpect(std::string_view header);

}  // namespace pinyin::server
