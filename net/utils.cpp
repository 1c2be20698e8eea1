/*
 * Puts pictures from the network onto scene images, and reads small "key=value&key=value" text
 * files, such as version files, along with a phone-number check. A picture passes through one
 * chain: starDownLoadIamge starts the DownSprite routine, which compares the address's origin with
 * the configured bases, waits for the download, decodes the bytes and only then looks for the
 * image to set. Each failing step ends the routine before the image is touched. The static helpers
 * keep no state between calls.
 */
#include "net/utils.h"

#include <cctype>
#include <regex>
#include <string_view>

#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "frame/GLOBAL_CONST.h"
#include "net/httpRequest.h"

namespace pinyin {

namespace {
// Avatars are small; this only bounds what a hostile address can make the app hold.
constexpr uint64_t kMaxPictureBytes = 8u << 20;

// "scheme://host[:port]" of an http(s) address, in lower case; empty for any other.
std::string originOf(std::string_view url) {
  std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string origin(url.substr(0, url.find_first_of("/?#", scheme + 3)));
  for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!origin.starts_with("http://") && !origin.starts_with("https://")) return {};
  // An empty host is refused, and so is an "@", because the text before it is user information and
  // not the host that would be contacted.
  if (origin.size() == scheme + 3 || origin.find('@') != std::string::npos) return {};
  return origin;
}

// Pictures come only from the app server and the resource host: any other address would
// learn of every device that shows it.
bool fromOwnHosts(std::string_view url) {
  // The early return matters: a base address that is not http(s) also yields an empty origin and
  // would otherwise equal this one.
  std::string origin = originOf(url);
  if (origin.empty()) return false;
  for (const std::string* base :
       {&GLOBAL_CONST::SERVER_PATH, &GLOBAL_CONST::RESOURSE_PATH, &GLOBAL_CONST::FRAMEWORK_PATH})
    if (origin == originOf(*base)) return true;
  return false;
}
}  // namespace

void utils::starDownLoadIamge(std::string url, engine::SceneObject* obj) {
  if (url.empty()) return;
  startRoutine(DownSprite(std::move(url), engine::Ref<engine::SceneObject>(obj)));
}

engine::Routine utils::DownSprite(std::string url, engine::Ref<engine::SceneObject> obj) {
  if (url.empty()) co_return;
  if (!fromOwnHosts(url)) {
    engine::Log::warning("picture address refused: " + url);
    co_return;
  }
  engine::HttpRequest r;
  r.url = url;
  r.maxBodyBytes = kMaxPictureBytes;
  auto call = httpRequest::call(world(), std::move(r), "picture download failed: ");
  auto reply = co_await call;
  if (!reply.ok) co_return;
  auto sprite = engine::spriteFromBytes(call.transfer()->bytes(), url.substr(url.find_last_of('/') + 1));
  if (!sprite) {
    engine::Log::warning("picture download is not a picture: " + url);
    co_return;
  }
  // The target is resolved after the wait, since the object may have gone while the picture was
  // loading.
  if (auto* o = obj.get())
    if (auto* img = o->getComponent<engine::Image>()) img->sprite = sprite;
}

namespace {
std::string trim(std::string s) {
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}
}  // namespace

bool utils::writeFileStream(const std::string& path, std::span<const uint8_t> bytes) {
  return engine::files::writeAtomic(path, bytes);
}

std::string utils::txtRead(const std::string& path) { return engine::files::readText(path); }

std::optional<utils::Table> utils::ParseToDictionary(const std::string& text) {
  Table out;
  size_t start = 0;
  std::string body = trim(text);
  // The bound is inclusive so that text ending in "&" yields one last empty piece, which has no
  // "=" and is skipped. "version=1.2&x&size=30" gives two entries.
  while (start <= body.size()) {
    size_t amp = body.find('&', start);
    std::string piece = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    size_t eq = piece.find('=');
    if (eq != std::string::npos) {
      if (!out.emplace(trim(piece.substr(0, eq)), trim(piece.substr(eq + 1))).second) return std::nullopt;
    }
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}

std::optional<std::string> utils::getCurrentAsstsVersion(const std::string& path) {
  // A missing file gives an empty string, which callers can tell apart from none, the result for
  // an unusable file.
  if (!engine::files::exists(path)) return std::string();
  auto table = ParseToDictionary(txtRead(path));
  if (!table) return std::nullopt;
  auto it = table->find("version");
  if (it == table->end()) return std::nullopt;
  return it->second;
}

bool utils::IsPhoneOK(const std::string& num) {
  // The length test comes first because the third pattern alone would also accept ten digits.
  if (num.size() <= 10) return false;
  // Tried in this order; the second is anchored at the start only.
  static const std::regex patterns[] = {
      std::regex(R"(^1[3578][01379]\d{8}$)"),
      std::regex(R"(^1[34578][01256]\d{8})"),
      std::regex(R"(^(1[012345678]\d{8}|1[345678][012356789]\d{8})$)"),
      std::regex(R"(^1([38][0-9]|4[579]|5[0-3,5-9]|6[6]|7[0135678]|9[89])\d{8}$)"),
  };
  for (auto& p : patterns)
    if (std::regex_search(num, p)) return true;
  return false;
}

}  // namespace pinyin
