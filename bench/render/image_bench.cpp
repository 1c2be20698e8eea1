// Drawing pictures on the software frame: bitmaps scaled up with linear filtering (a score digit,
// a full-screen loading picture), an exact 1:1 blit, a turned sprite, and an SVG picture
// rasterised once per size and then drawn from its cached raster.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/media/SvgImage.h"
#include "engine/render/Raster.h"
#include "engine/render/Sprite.h"

namespace {

using engine::PixelImage;
using engine::raster::Quad;

PixelImage gradient(int w, int h) {
  PixelImage img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
      p[0] = static_cast<uint8_t>(x * 255 / w), p[1] = static_cast<uint8_t>(y * 255 / h), p[2] = 128;
      p[3] = static_cast<uint8_t>((x + y) % 7 == 0 ? 0 : 255);
    }
  return img;
}

PixelImage frame() { return PixelImage{1920, 1080, std::vector<uint8_t>(1920u * 1080u * 4, 40)}; }

void drawCase(benchmark::State& state, PixelImage src, Quad q, bool bilinear) {
  PixelImage dst = frame();
  engine::Rect r{0, 0, static_cast<float>(src.width), static_cast<float>(src.height)};
  for (auto _ : state) {
    engine::raster::drawImage(dst, q, src, r, {1, 1, 1, 1}, bilinear);
    benchmark::DoNotOptimize(dst.rgba.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(q.ex.length() * q.ey.length()));
}

void BM_DigitUpscaled3x(benchmark::State& s) {
  drawCase(s, gradient(56, 72), {{100.3f, 50.6f}, {168, 0}, {0, 216}}, true);
}
void BM_LoadingPictureFullScreen(benchmark::State& s) {
  drawCase(s, gradient(960, 540), {{0, 0}, {1920, 0}, {0, 1080}}, true);
}
void BM_LoadingPictureNearest(benchmark::State& s) {
  drawCase(s, gradient(960, 540), {{0, 0}, {1920, 0}, {0, 1080}}, false);
}
void BM_ExactBlit(benchmark::State& s) { drawCase(s, gradient(480, 320), {{200, 100}, {480, 0}, {0, 320}}, true); }
void BM_TurnedSprite(benchmark::State& s) {
  drawCase(s, gradient(128, 128), {{600, 200}, {300, 150}, {-150, 300}}, true);
}
BENCHMARK(BM_DigitUpscaled3x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadingPictureFullScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadingPictureNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TurnedSprite)->Unit(benchmark::kMicrosecond);

const std::string kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80" viewBox="0 0 120 80">
  <circle cx="40" cy="40" r="30" fill="#f4b400"/><rect x="70" y="10" width="40" height="60" rx="8" fill="#4285f4"/>
  <path d="M10 70 Q60 0 110 70" stroke="#db4437" stroke-width="6" fill="none"/></svg>)";

// A size not in the cache each time: the cost of one rasterisation at about 600 x 400.
void BM_SvgRasteriseOnce(benchmark::State& state) {
  auto svg = engine::SvgImage::decode({reinterpret_cast<const uint8_t*>(kSvg.data()), kSvg.size()}, "bench");
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(svg->rasterAt(600 + (n++ % 8), 400));
}
// The steady frame: the sprite's pixels for the size it is drawn at come from the cache.
void BM_SvgSpriteCachedDraw(benchmark::State& state) {
  auto tex = std::make_shared<engine::Texture>();
  tex->svg =
      engine::SvgImage::decode({reinterpret_cast<const uint8_t*>(kSvg.data()), kSvg.size()}, "bench", &tex->image);
  auto sprite = engine::Sprite::fromTexture(tex);
  PixelImage dst = frame();
  for (auto _ : state) {
    engine::Sprite::Pixels px = sprite->pixelsFor(600, 400);
    engine::raster::drawImage(dst, {{300, 200}, {600, 0}, {0, 400}}, *px.image, px.rect, {1, 1, 1, 1}, true);
    benchmark::DoNotOptimize(dst.rgba.data());
  }
}
BENCHMARK(BM_SvgRasteriseOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgSpriteCachedDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
