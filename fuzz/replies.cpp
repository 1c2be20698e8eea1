// Server replies as the app reads them: the user record and the progress download.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Utf8.h"
#include "net/UserRecord.h"
#include "progress/MyRoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)pinyin::readUserRecord(text, false);
  (void)pinyin::readUserRecord(text, true);
  // The progress download: members split at ",", the quoted "progress" split into entries.
  if (auto members = pinyin::MyRoad::strigTodictionary(text, ":", ',')) {
    auto it = members->find("\"progress\"");
    if (it != members->end() && it->second.size() >= 2 && engine::validUtf8(it->second))
      (void)pinyin::MyRoad::strigTodictionary(it->second.substr(1, it->second.size() - 2), "&", '_');
  }
  return 0;
}
