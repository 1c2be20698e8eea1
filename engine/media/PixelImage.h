#pragma once
// Images as plain RGBA8 pixels, decoded and encoded through SDL2_image.
// Needs no SDL_Init; safe to use before a window exists.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// RGBA8, rows top to bottom, no padding: rgba.size() == width * height * 4.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool valid() const {
    return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  }
};

enum class PictureFormat { Png, Jpeg };
struct PictureHeader {
  PictureFormat format;
  int width = 0, height = 0;
};
// The format by its signature and the size from the header; none for anything but PNG and JPEG.
std::optional<PictureHeader> readPictureHeader(std::span<const uint8_t> bytes);

// PNG or JPEG, chosen by the signature; nullopt when the bytes are neither, or the picture is
// larger than limits::kPictureSide either way.
std::optional<PixelImage> decodeImage(std::span<const uint8_t> bytes);
// Replaces out with PNG bytes.
bool encodePng(const PixelImage& image, std::vector<uint8_t>& out);
// Written atomically; creates parent folders.
bool savePng(const PixelImage& image, const std::filesystem::path& file);

}  // namespace engine
