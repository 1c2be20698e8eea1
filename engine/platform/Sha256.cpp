/*
 * Computes SHA-256 through OpenSSL, in one call for bytes in memory and in 64 KiB pieces for a
 * file, so a large file is never held whole. Both paths end in the same hex conversion.
 */
#include "engine/platform/Sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace engine {

namespace {
struct Ctx {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~Ctx() { EVP_MD_CTX_free(ctx); }
};
// Writes the high four bits first, so 0x3f becomes "3f" and a 32-byte digest gives 64 characters.
std::string hex(const unsigned char* d, unsigned n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    out += digits[d[i] >> 4];
    out += digits[d[i] & 15];
  }
  return out;
}
}  // namespace

std::string sha256Hex(std::span<const uint8_t> bytes) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha256(), nullptr);
  return hex(d, n);
}

std::optional<std::string> sha256File(const std::filesystem::path& file) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  Ctx c;
  if (!c.ctx || EVP_DigestInit_ex(c.ctx, EVP_sha256(), nullptr) != 1) return std::nullopt;
  std::unique_ptr<unsigned char[]> buf(new unsigned char[1 << 16]);
  size_t n;
  while ((n = std::fread(buf.get(), 1, 1 << 16, f.get())) > 0) EVP_DigestUpdate(c.ctx, buf.get(), n);
  // fread returns 0 at the end and on an error alike; without this check a partly read file would
  // yield a digest.
  if (std::ferror(f.get())) return std::nullopt;
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  EVP_DigestFinal_ex(c.ctx, d, &len);
  return hex(d, len);
}

}  // namespace engine
