#pragma once
// Checks on values that arrive from clients.
#include <string_view>

namespace pinyin::server {

inline constexpr std::size_t kMaxOpenidLength = 128;
inline constexpr std::size_t kMaxNicknameLength = 256;
inline constexpr std::size_t kMaxUrlLength = 1024;

// 1..128 printable ASCII characters, no blank, quote, backslash or comma
// (an openid can appear in reply texts that clients split at commas).
bool validOpenid(std::string_view openid);

// Any UTF-8 text without control characters, up to 256 bytes.
bool validNickname(std::string_view nickname);

// Empty, or an http(s) address without blanks or control characters.
bool validUrl(std::string_view url);

// Empty, or a valid address under `base` ("http://host:port", no trailing "/"): avatars
// are fetched by every viewer of the leaderboard, so they come from the resource host only.
bool validAvatarUrl(std::string_view url, std::string_view base);

// Mainland mobile number: 11 digits starting with 1.
bool validMobile(std::string_view mobile);

// Text-message code: exactly six digits.
bool validPhoneCode(std::string_view code);

// Development account name: 1..32 of A-Z a-z 0-9 _ -.
bool validAccountName(std::string_view name);

// True when every character is a decimal digit and there is at least one.
bool allDigits(std::string_view text);

}  // namespace pinyin::server
