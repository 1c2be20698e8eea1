// The server's request handling that reads client bytes: request framing and progress texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "server/ProgressText.h"
#include "server/RequestFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto frame = pinyin::server::frameRequest(bytes, 8192, 1 << 20);
  if (frame.state == pinyin::server::RequestFrame::State::complete && frame.length > size) __builtin_trap();
  if (!pinyin::server::progressTextProblem(bytes)) {
    (void)pinyin::server::countLessons(bytes);
    (void)pinyin::server::progressReply(7, bytes, 2);
  }
  return 0;
}
