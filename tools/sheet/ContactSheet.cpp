/*
 * Draws a contact sheet into one RGBA image and tests whether a picture is a single colour. The
 * sheet is sized from the tile count and cleared, then each tile gets its picture, or a grey box,
 * and its texts in the strip below. Pictures are only borrowed through pointers, so they must
 * outlive the call.
 */
#include "tools/sheet/ContactSheet.h"

#include <algorithm>
#include <cstring>

#include "engine/render/TextRasterizer.h"

namespace pinyin::sheet {

namespace {

constexpr engine::Color kBackground{0.16f, 0.16f, 0.18f, 1};
constexpr engine::Color kEmpty{0.3f, 0.3f, 0.32f, 1};
constexpr engine::Color kName{1, 1, 1, 1};
constexpr engine::Color kNote{0.75f, 0.75f, 0.78f, 1};
constexpr engine::Color kWarn{1, 0.6f, 0.15f, 1};
constexpr int kTextPixels = 24;

// Text in the label strip starting at row top: from x on, or ending at right when right is set.
void label(engine::PixelImage& sheet, engine::TextRasterizer& text, const std::string& s, int x, int top, int right,
           engine::Color color) {
  const engine::raster::Mask* m = text.render(s, kTextPixels);
  if (!m) return;
  // A right of 0 means unset, so text cannot be made to end at column 0. The mask is centred in
  // the strip: one 30 high starts 7 rows below top.
  int left = right ? right - m->width : x, y = top + (kLabelHeight - m->height) / 2;
  engine::raster::Quad q{{static_cast<float>(left), static_cast<float>(y)},
                         {static_cast<float>(m->width), 0},
                         {0, static_cast<float>(m->height)}};
  engine::raster::drawMask(sheet, q, *m, color);
}

}  // namespace

engine::PixelImage compose(const std::vector<Tile>& tiles) {
  const int n = static_cast<int>(tiles.size());
  engine::PixelImage sheet;
  // With no tiles the sheet still has room for one, 672 by 436, so the image is never empty.
  sheet.width = sheetWidth(std::max(n, 1));
  sheet.height = sheetHeight(std::max(n, 1));
  sheet.rgba.resize(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4);
  engine::raster::clear(sheet, kBackground);
  engine::TextRasterizer text;
  for (int i = 0; i < n; ++i) {
    const Tile& t = tiles[i];
    engine::raster::Box box = tileBox(i);
    if (t.picture && t.picture->valid()) {
      engine::raster::Quad q{{static_cast<float>(box.x0), static_cast<float>(box.y0)},
                             {static_cast<float>(kTileWidth), 0},
                             {0, static_cast<float>(kTileHeight)}};
      // The whole picture is stretched to the tile, so one that is not 16:9 is distorted.
      engine::Rect all{0, 0, static_cast<float>(t.picture->width), static_cast<float>(t.picture->height)};
      engine::raster::drawImage(sheet, q, *t.picture, all, {1, 1, 1, 1}, /*bilinear=*/true);
    } else {
      engine::raster::fillRect(sheet, box.x0, box.y0, kTileWidth, kTileHeight, kEmpty);
    }
    label(sheet, text, std::to_string(i + 1) + "  " + t.name, box.x0 + 4, box.y1, 0, kName);
    if (!t.note.empty()) label(sheet, text, t.note, 0, box.y1, box.x1 - 4, t.warn ? kWarn : kNote);
  }
  return sheet;
}

bool plain(const engine::PixelImage& picture) {
  if (!picture.valid()) return true;
  const uint8_t* first = picture.rgba.data();
  // Pixel 0 is the reference; all four bytes are compared, so a difference in alpha alone counts.
  for (size_t i = 4; i < picture.rgba.size(); i += 4)
    if (std::memcmp(first, &picture.rgba[i], 4) != 0) return false;
  return true;
}

}  // namespace pinyin::sheet
