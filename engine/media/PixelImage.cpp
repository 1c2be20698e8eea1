/*
 * Decodes PNG and JPEG bytes into tightly packed RGBA rows and encodes such rows as PNG.
 * decodeImage first reads format and size itself, so the size limit applies before SDL_image
 * allocates pixels; it then holds the decoder to that size and copies out the converted surface.
 * Encoding wraps the pixels in a surface without copying them, and SDL_image writes through a
 * VectorStream into the caller's vector.
 */
#include "engine/media/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/platform/ContentLimits.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A growable in-memory SDL_RWops writing into a vector.
struct VectorStream {
  // Not owned. The vector and this object must outlive the RWops, whose data1 points here.
  std::vector<uint8_t>* out;
  size_t pos = 0;

  static VectorStream& of(SDL_RWops* rw) { return *static_cast<VectorStream*>(rw->hidden.unknown.data1); }

  static Sint64 SDLCALL size(SDL_RWops* rw) { return static_cast<Sint64>(of(rw).out->size()); }
  static Sint64 SDLCALL seek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto& s = of(rw);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.pos)
                                          : static_cast<Sint64>(s.out->size());
    // May land past the end: read then returns nothing, and write grows the vector, filling the
    // gap with zeros.
    Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before start");
    s.pos = static_cast<size_t>(to);
    return to;
  }
  static size_t SDLCALL read(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
    auto& s = of(rw);
    if (size == 0 || s.pos >= s.out->size()) return 0;
    // Whole items only: with 10 bytes left and a size of 4, two items are read and 2 bytes stay
    // behind.
    size_t n = std::min(count, (s.out->size() - s.pos) / size);
    std::memcpy(ptr, s.out->data() + s.pos, n * size);
    s.pos += n * size;
    return n;
  }
  static size_t SDLCALL write(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    auto& s = of(rw);
    size_t bytes = size * count;
    if (s.pos + bytes > s.out->size()) s.out->resize(s.pos + bytes);
    std::memcpy(s.out->data() + s.pos, ptr, bytes);
    s.pos += bytes;
    return count;
  }
  // The caller frees the RWops itself.
  static int SDLCALL close(SDL_RWops*) { return 0; }
};

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const uint8_t> b) {
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto be32 = [&](size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
  };
  auto be16 = [&](size_t at) { return static_cast<uint32_t>(b[at]) << 8 | b[at + 1]; };
  // Keeps a size above the int maximum from turning negative in the cast; it comes out as that
  // maximum instead.
  auto clamp = [](uint32_t v) { return static_cast<int>(std::min<uint32_t>(v, std::numeric_limits<int>::max())); };
  // Signature (8), chunk length (4), IHDR (4), width (4) and height (4) make the 24 bytes, which
  // puts the sizes at 16 and 20.
  if (b.size() >= 24 && std::memcmp(b.data(), png, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0)
    return PictureHeader{PictureFormat::Png, clamp(be32(16)), clamp(be32(20))};
  if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) {
    // Markers up to the first start-of-frame, which carries the size.
    size_t at = 2;
    while (at + 4 <= b.size()) {
      if (b[at] != 0xff) return std::nullopt;
      uint8_t marker = b[at + 1];
      if (marker == 0xff) {  // fill byte
        ++at;
        continue;
      }
      // These markers stand alone, with no length field after them.
      if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
        at += 2;
        continue;
      }
      // The length counts its own two bytes but not the marker's, so a value below 2 is invalid
      // and the next marker is 2 + length further on.
      uint32_t length = be16(at + 2);
      if (length < 2) return std::nullopt;
      // C4, C8 and CC lie within the frame range but are not frames: Huffman tables, a reserved
      // code and arithmetic coding conditions.
      bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
      if (frame) {
        if (at + 9 > b.size()) return std::nullopt;
        // Height is stored before width, behind two bytes of length and one of precision.
        return PictureHeader{PictureFormat::Jpeg, clamp(be16(at + 7)), clamp(be16(at + 5))};
      }
      at += 2 + length;
    }
  }
  return std::nullopt;
}

std::optional<PixelImage> decodeImage(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  // Only PNG and JPEG, told by their signature; the size is checked before any pixels exist.
  auto header = readPictureHeader(bytes);
  if (!header) {
    Log::warning("image: neither PNG nor JPEG");
    return std::nullopt;
  }
  if (header->width <= 0 || header->height <= 0 || header->width > limits::kPictureSide ||
      header->height > limits::kPictureSide) {
    Log::warning("image: " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                 " is larger than the largest picture");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return std::nullopt;
  SurfacePtr loaded(header->format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
  // The loaders leave rw open, so it is closed here whether or not decoding worked.
  SDL_RWclose(rw);
  if (!loaded) {
    Log::warning(std::string("image: cannot decode: ") + SDL_GetError());
    return std::nullopt;
  }
  // The limit was checked against the header alone, so a surface of another size has not passed
  // it.
  if (loaded->w != header->width || loaded->h != header->height) {
    Log::warning("image: decoded size differs from the header");
    return std::nullopt;
  }
  // Conversion also turns a colour key into alpha.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    Log::warning(std::string("image: cannot convert: ") + SDL_GetError());
    return std::nullopt;
  }
  PixelImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
  image.rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
  if (SDL_LockSurface(rgba.get()) != 0) return std::nullopt;
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // pitch may exceed rowBytes, so rows are copied one by one to drop the padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba.data() + rowBytes * static_cast<size_t>(y), src + static_cast<size_t>(rgba->pitch) * y,
                rowBytes);
  SDL_UnlockSurface(rgba.get());
  return image;
}

bool encodePng(const PixelImage& image, std::vector<uint8_t>& out) {
  out.clear();
  // The pitch handed to SDL below is width * 4 as an int and must not overflow.
  if (!image.valid() || image.width > std::numeric_limits<int>::max() / 4) {
    Log::warning("image: cannot encode an image of the wrong size");
    return false;
  }
  // SDL only reads the pixels here, whatever the cast says.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    Log::warning(std::string("image: cannot wrap pixels: ") + SDL_GetError());
    return false;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  VectorStream stream{&out};
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &stream;
  rw->size = VectorStream::size;
  rw->seek = VectorStream::seek;
  rw->read = VectorStream::read;
  rw->write = VectorStream::write;
  rw->close = VectorStream::close;
  // The 0 tells SDL_image not to close rw, which is freed just below while stream is still in
  // scope.
  bool ok = IMG_SavePNG_RW(surface.get(), rw, 0) == 0;
  SDL_FreeRW(rw);
  // A failed encode may leave part of a PNG in out, so it is emptied again.
  if (!ok || out.empty()) {
    Log::warning(std::string("image: cannot encode png: ") + SDL_GetError());
    out.clear();
    return false;
  }
  return true;
}

bool savePng(const PixelImage& image, const std::filesystem::path& file) {
  std::vector<uint8_t> png;
  // The order matters: when encoding fails, the existing file is not touched.
  return encodePng(image, png) && files::writeAtomic(file, png);
}

}  // namespace engine
