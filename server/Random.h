#pragma once
// Cryptographically strong random values (OpenSSL).
#include <cstddef>
#include <string>

namespace pinyin::server {

// Lower-case hex of `bytes` random bytes.
std::string randomHex(std::size_t bytes);

// `count` random decimal digits, uniformly distributed.
std::string randomDigits(std::size_t count);

}  // namespace pinyin::server
