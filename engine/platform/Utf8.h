#pragma once
// UTF-8 checks for text from outside (server replies, files).
#include <string_view>

namespace engine {

// True when the bytes are well-formed UTF-8: no stray continuation bytes, cut sequences,
// overlong forms, surrogates or code points above U+10FFFF.
bool validUtf8(std::string_view text);

// The longest prefix of at most maxBytes that does not end inside a multi-byte character.
std::string_view utf8Prefix(std::string_view text, size_t maxBytes);

}  // namespace engine
