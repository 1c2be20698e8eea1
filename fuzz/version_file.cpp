// Version files: the table, its version number and its digest.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Parse.h"
#include "net/utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (auto table = pinyin::utils::ParseToDictionary(text)) {
    if (auto it = table->find("version"); it != table->end()) (void)engine::parseInt32(it->second);
  }
  return 0;
}
