#pragma once
// A contact sheet: pictures scaled into tiles of a grid, rows of kColumns, each with a label
// strip under it (its number and name on the left, a note on the right, orange when it warns).
#include <string>
#include <vector>

#include "engine/media/PixelImage.h"
#include "engine/render/Raster.h"

namespace pinyin::sheet {

struct Tile {
  std::string name;
  std::string note;
  const engine::PixelImage* picture = nullptr;  // null: an empty tile
  bool warn = false;
};

constexpr int kColumns = 3;
constexpr int kTileWidth = 640, kTileHeight = 360;  // a picture's place, 16:9
constexpr int kLabelHeight = 44, kGap = 16;

// The grid's size for n tiles, and where tile i's picture goes.
inline int rowsFor(int n) { return (n + kColumns - 1) / kColumns; }
inline int sheetWidth(int n) { return kGap + (n < kColumns ? n : kColumns) * (kTileWidth + kGap); }
inline int sheetHeight(int n) { return kGap + rowsFor(n) * (kTileHeight + kLabelHeight + kGap); }
inline engine::raster::Box tileBox(int i) {
  int x = kGap + (i % kColumns) * (kTileWidth + kGap), y = kGap + (i / kColumns) * (kTileHeight + kLabelHeight + kGap);
  return {x, y, x + kTileWidth, y + kTileHeight};
}

engine::PixelImage compose(const std::vector<Tile>& tiles);

// True when every pixel of the picture has the same colour.
bool plain(const engine::PixelImage& picture);

}  // namespace pinyin::sheet
