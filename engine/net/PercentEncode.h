#pragma once
// Percent-encoding for URL query values.
#include <string>
#include <string_view>

namespace engine {

// RFC 3986 unreserved characters (A-Z a-z 0-9 - . _ ~) pass unchanged; every other byte
// becomes %XX with uppercase hex. UTF-8 text is encoded byte by byte.
std::string percentEncode(std::string_view value);

}  // namespace engine
