#pragma once
// Pages and pictures built into the server.
#include <string_view>

namespace pinyin::server {

extern const std::string_view kPrivacyHtml;  // served as /pages/privacy.html
extern const std::string_view kUserHtml;     // served as /pages/user.html
extern const std::string_view kAvatarPng;    // served as /pages/avatar.png

}  // namespace pinyin::server
