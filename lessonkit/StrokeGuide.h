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

// Follows a finger along one stroke. The stroke counts once the finger has passed its points in
// order, each within `reach` and not short of it along the stroke's way; how far the finger moves
// between two samples does not matter (the path between them is taken as straight). An attempt
// begins on a press near the point to go on from (the first point, or after a release the last
// one passed) and ends, keeping what was passed, when the finger lifts or strays off the stroke.
// A stroke no longer than `reach` (a dot) counts on the press.
class StrokeTrace {
 public:
  enum class Result { Ignored, Moved, Passed, Done, Strayed };

  StrokeTrace() = default;
  StrokeTrace(std::vector<engine::Vec2> points, float reach);

  // True when the press begins an attempt.
  bool press(engine::Vec2 at);
  Result move(engine::Vec2 to);
  void release() { tracing_ = false; }

  bool tracing() const { return tracing_; }
  bool done() const { return !points_.empty() && passed_ == points_.size(); }
  size_t passed() const { return passed_; }
  // The share of the stroke's length up to the last point passed.
  float progress() const;
  // Where the next attempt starts.
  engine::Vec2 resumePoint() const;
  // The point at a share of the stroke's length.
  engine::Vec2 along(float share) const;
  // The stroke from `from` (a share of its length) on for `length`, in points.
  std::vector<engine::Vec2> stretch(float from, float length) const;
  float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
  float reach() const { return reach_; }
  const std::vector<engine::Vec2>& points() const { return points_; }

 private:
  bool reaches(engine::Vec2 a, engine::Vec2 b, size_t point) const;
  float distanceToStroke(engine::Vec2 p) const;

  std::vector<engine::Vec2> points_;
  std::vector<float> lengths_;  // along the stroke up to each point
  float reach_ = 0;
  size_t passed_ = 0;
  bool tracing_ = false;
  engine::Vec2 last_;
};

}  // namespace pinyin
