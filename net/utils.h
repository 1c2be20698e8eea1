#pragma once
// Shared utilities: picture download onto an image (and, with the content and sign-in parts,
// file and number helpers).
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Component.h"

namespace pinyin {

class utils : public engine::Component {
 public:
  static inline engine::Ref<utils> instance;
  void start() override { instance = this; }

  // Starts DownSprite.
  void starDownLoadIamge(std::string url, engine::SceneObject* obj);
  // Downloads a picture and shows it on the image of obj; a failure leaves the image as it was.
  // Only addresses on the app server or the resource host are fetched.
  engine::Routine DownSprite(std::string url, engine::Ref<engine::SceneObject> obj);

  // Files and version files.
  using Table = std::map<std::string, std::string>;
  // Creates or replaces the file with exactly these bytes (atomically).
  static bool writeFileStream(const std::string& path, std::span<const uint8_t> bytes);
  // The whole file as text; empty when it does not exist.
  static std::string txtRead(const std::string& path);
  // Pieces separated by "&"; each "key=value" piece is an entry (key before the first "=").
  // A byte-order mark and white space around keys and values are trimmed. None when a key repeats.
  static std::optional<Table> ParseToDictionary(const std::string& text);
  // "" when the file does not exist; the "version" value of the parsed file; none when the
  // file cannot be parsed or has no such entry.
  static std::optional<std::string> getCurrentAsstsVersion(const std::string& path);

  // The mobile-number check of the phone sign-in: more than 10 characters and one of four
  // number patterns.
  static bool IsPhoneOK(const std::string& num);
};

}  // namespace pinyin
