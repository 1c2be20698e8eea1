/*
 * Recomputes the cell of each child on every update, skipping those marked for destruction so they
 * leave no gap.
 */
#include "games/shizipindu/Grid.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace pinyin::shizipindu {

void Grid::update() { arrange(); }

void Grid::arrange() {
  // With 3 columns and 100 by 100 cells, child 4 is in column 1, row 1, centred at (150, -150).
  int cols = std::max(columns, 1), i = 0;
  for (auto& c : object().children()) {
    if (c->markedForDestroy()) continue;
    auto& t = c->transform();
    t.setAnchorMin({0, 1});
    t.setAnchorMax({0, 1});
    t.setPivot({0.5f, 0.5f});
    t.setAnchoredPosition(
        {cellWidth * (static_cast<float>(i % cols) + 0.5f), -cellHeight * (static_cast<float>(i / cols) + 0.5f)});
    ++i;
  }
}

}  // namespace pinyin::shizipindu
