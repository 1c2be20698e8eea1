/*
 * Checks that images survive encoding to PNG and decoding again, that JPEG decodes to close
 * values, and that malformed input is refused. A generated gradient supplies known pixels, which
 * go through encodePng or savePng and come back through decodeImage for comparison. The JPEG bytes
 * are built with SDL directly, because the input has to come from outside the code under test.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "../platform/TempFolder.h"
#include "engine/media/PixelImage.h"
#include "engine/platform/Files.h"

// No test here calls SDL_Init: decoding and encoding must work before any window exists.
namespace engine {
namespace {

// Both w and h must be at least 2, since the ramps divide by w - 1 and h - 1. At 13 by 7, x = 6
// gives red 6 * 255 / 12 = 127. The left column has alpha 0 but still carries colour, so an
// encoder that dropped the colour of clear pixels would fail the exact comparison.
PixelImage gradient(int w, int h) {
  PixelImage img{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.rgba.insert(img.rgba.end(), {static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                                       static_cast<uint8_t>((x + y) * 8), static_cast<uint8_t>(x == 0 ? 0 : 128 + y)});
  return img;
}

TEST(PixelImage, PngRoundTripIsExact) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // Odd width, so a padded row pitch would show.
  PixelImage img = gradient(13, 7);
  ASSERT_TRUE(img.valid());
  std::vector<uint8_t> png;
  ASSERT_TRUE(encodePng(img, png));
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  auto back = decodeImage(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 13);
  EXPECT_EQ(back->height, 7);
  EXPECT_EQ(back->rgba, img.rgba);  // top row first, alpha kept

  test::TempFolder tmp;
  // Nothing here creates the shots folder, so savePng has to make it.
  ASSERT_TRUE(savePng(img, tmp / "shots/a.png"));
  auto file = files::readBytes(tmp / "shots/a.png");
  ASSERT_TRUE(file);
  auto fromFile = decodeImage(*file);
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->rgba, img.rgba);
}

TEST(PixelImage, DecodesJpeg) {
  // JPEG bytes made by SDL2_image from a flat opaque colour; lossy, so compare loosely.
  PixelImage img{16, 16, {}};
  for (int i = 0; i < 16 * 16; ++i) img.rgba.insert(img.rgba.end(), {200, 40, 90, 255});
  // The surface borrows the pixels in img, so img must outlive it. The pitch of 64 is 16 pixels of
  // 4 bytes.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), 16, 16, 32, 64, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(s);
  std::vector<uint8_t> jpeg(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(jpeg.data(), static_cast<int>(jpeg.size()));
  ASSERT_EQ(IMG_SaveJPG_RW(s, rw, 0, 95), 0) << SDL_GetError();
  // The write position is the encoded length, and must be read before the stream is closed.
  jpeg.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  ASSERT_EQ(jpeg[0], 0xFF);
  ASSERT_EQ(jpeg[1], 0xD8);

  auto back = decodeImage(jpeg);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width, 16);
  ASSERT_EQ(back->height, 16);
  for (size_t i = 0; i < back->rgba.size(); ++i) ASSERT_LE(std::abs(back->rgba[i] - img.rgba[i]), 6) << "byte " << i;
}

TEST(PixelImage, RejectsBadInput) {
  EXPECT_FALSE(decodeImage({}));
  const std::string junk = "definitely not an image, just some text";
  EXPECT_FALSE(decodeImage({reinterpret_cast<const uint8_t*>(junk.data()), junk.size()}));

  std::vector<uint8_t> png;
  ASSERT_TRUE(encodePng(gradient(4, 4), png));
  // The remaining half still begins with the PNG signature, so recognising the format is not
  // enough to pass.
  png.resize(png.size() / 2);  // truncated
  EXPECT_FALSE(decodeImage(png));

  PixelImage wrongSize{4, 4, std::vector<uint8_t>(10)};
  EXPECT_FALSE(encodePng(wrongSize, png));
  // png still held the truncated bytes, so this shows that a failed encode clears its output.
  EXPECT_TRUE(png.empty());
  EXPECT_FALSE(encodePng(PixelImage{}, png));
}

}  // namespace
}  // namespace engine
