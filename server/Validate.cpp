/*
 * Accepts or rejects client values by length and byte tests alone, keeping no state; the mobile
 * and code checks build on allDigits, the avatar check on validUrl.
 */
#include "server/Validate.h"

namespace pinyin::server {

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool validOpenid(std::string_view openid) {
  if (openid.empty() || openid.size() > kMaxOpenidLength) return false;
  for (char c : openid) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned they fail the second.
    if (c <= 0x20 || c >= 0x7f) return false;
    if (c == '"' || c == '\\' || c == ',') return false;
  }
  return true;
}

bool validNickname(std::string_view nickname) {
  if (nickname.size() > kMaxNicknameLength) return false;
  // Unsigned, so UTF-8 bytes from 0x80 up pass instead of comparing as negative.
  for (unsigned char c : nickname)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool validUrl(std::string_view url) {
  if (url.empty()) return true;
  if (url.size() > kMaxUrlLength) return false;
  if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return false;
  return true;
}

bool validAvatarUrl(std::string_view url, std::string_view base) {
  if (url.empty()) return true;
  // The '/' test ends the port: a base ending in ":80" is also a prefix of an address on port
  // 8080, but there '8' follows. The size test keeps that index in range.
  return validUrl(url) && !base.empty() && url.size() > base.size() && url.starts_with(base) && url[base.size()] == '/';
}

bool validMobile(std::string_view mobile) { return mobile.size() == 11 && mobile[0] == '1' && allDigits(mobile); }

bool validPhoneCode(std::string_view code) { return code.size() == 6 && allDigits(code); }

bool validAccountName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace pinyin::server
