#pragma once
// Stroke guides: where each stroke of a letter or tone mark runs, in writing order, for the
// writing steps (drawController's "position" point groups and the strokes' line renderers).
//
// A guide is the built-in resource "strokes/NAME": NAME is the letter ("a" ... "z"), "v" for ü,
// and "tone1" ... "tone4" for ˉ ˊ ˇ ˋ. The file (assets/builtin/strokes/NAME.json, made by
// tools/strokes from the letters font):
//   {"letter": "a", "font": "letters", "emPerUnit": 2.008, "lines": [1.568, 1, 0, -0.48],
//    "width": 1.129, "strokes": [[[x, y], ...], ...]}
// Coordinates are in the four-line writing grid: y up, 0 on the baseline (third line), 1 on the
// x-height (second line); "lines" are the four lines' heights, top to bottom. x runs right from
// the left edge of the letter as the text rasterizer draws it alone. A Text showing the letter
// under its guide uses font "letters" and a pixel size of emPerUnit times the x-height. Each
// stroke's points run from where it is taught to begin to its end, about 0.2 apart; a dot has
// two points, so the writing controller completes it on the first touch.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Resources;
class Template;
}  // namespace engine

namespace pinyin {

struct StrokeGuide {
  std::string letter;
  float emPerUnit = 0;
  std::array<float, 4> lines{};
  float width = 0;
  std::vector<std::vector<engine::Vec2>> strokes;

  // The resource name for a letter: "ü" (or "v") gives "strokes/v", "ˇ" gives "strokes/tone3".
  static std::string resourcePath(std::string_view letter);
  // Null when the guide is missing or malformed.
  static std::optional<StrokeGuide> load(engine::Resources& resources, std::string_view letter);
  static std::optional<StrokeGuide> fromTemplate(const engine::Template& file);

  // A stroke's points placed with the baseline's left end at origin and one x-height = unit.
  std::vector<engine::Vec2> placed(size_t stroke, engine::Vec2 origin, float unit) const;
};

}  // namespace pinyin
