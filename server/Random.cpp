/*
 * Turns bytes from OpenSSL's generator into hex or decimal text, throwing when the generator fails
 * so that no caller gets a predictable value.
 */
#include "server/Random.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace pinyin::server {

namespace {
void fill(unsigned char *out, std::size_t n) {
  if (RAND_bytes(out, static_cast<int>(n)) != 1) throw std::runtime_error("random source failed");
}
}  // namespace

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  fill(buf.data(), buf.size());
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  for (unsigned char b : buf) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string randomDigits(std::size_t count) {
  std::string out;
  while (out.size() < count) {
    unsigned char b = 0;
    fill(&b, 1);
    // 250 is the largest multiple of 10 a byte can reach; keeping 250 to 255 would make 0 to 5
    // more likely.
    if (b < 250) out += static_cast<char>('0' + b % 10);  // rejection keeps digits uniform
  }
  return out;
}

}  // namespace pinyin::server
