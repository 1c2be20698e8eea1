/*
 * Reads stroke guides from template data and checks a finger's path against one stroke.
 * fromTemplate accepts or rejects a whole guide, and placed scales a stroke's points to where it
 * is drawn. StrokeTrace keeps the count of points passed: press opens an attempt, move advances
 * the count or ends the attempt, and progress, resumePoint and the next press all work from that
 * count. The cumulative lengths built in the constructor turn shares of the stroke into points for
 * along and stretch.
 */
#include "lessonkit/StrokeGuide.h"

#include <algorithm>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace pinyin {

std::string StrokeGuide::resourcePath(std::string_view letter) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"ü", "v"}, {"ˉ", "tone1"}, {"ˊ", "tone2"}, {"ˇ", "tone3"}, {"ˋ", "tone4"}};
  for (auto [text, name] : kNames)
    if (letter == text) return "strokes/" + std::string(name);
  return "strokes/" + std::string(letter);
}

std::optional<StrokeGuide> StrokeGuide::fromTemplate(const engine::Template& file) {
  const auto& j = file.root;
  if (!j.is_object() || !j.contains("strokes") || !j["strokes"].is_array()) return std::nullopt;
  StrokeGuide g;
  try {
    g.letter = j.value("letter", "");
    g.emPerUnit = j.value("emPerUnit", 0.0f);
    g.width = j.value("width", 0.0f);
    // The four line heights are optional: with another shape the zeros stay and the guide still
    // loads.
    if (auto l = j.find("lines"); l != j.end() && l->is_array() && l->size() == 4)
      for (size_t i = 0; i < 4; ++i) g.lines[i] = (*l)[i].get<float>();
    for (const auto& s : j["strokes"]) {
      auto& stroke = g.strokes.emplace_back();
      // A point with fewer than two entries or a non-numeric entry throws, and the catch below
      // turns that into a rejected guide.
      for (const auto& p : s) stroke.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
      if (stroke.empty()) return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (g.strokes.empty() || g.emPerUnit <= 0) return std::nullopt;
  return g;
}

std::optional<StrokeGuide> StrokeGuide::load(engine::Resources& resources, std::string_view letter) {
  const std::string path = resourcePath(letter);
  auto file = resources.load<engine::Template>(path);
  auto g = file ? fromTemplate(*file) : std::nullopt;
  if (!g) engine::Log::error("stroke guide not found: " + path);
  return g;
}

std::vector<engine::Vec2> StrokeGuide::placed(size_t stroke, engine::Vec2 origin, float unit) const {
  std::vector<engine::Vec2> out;
  if (stroke >= strokes.size()) return out;
  for (engine::Vec2 p : strokes[stroke]) out.push_back(origin + p * unit);
  return out;
}

}  // namespace pinyin

namespace pinyin {

namespace {
float dot(engine::Vec2 a, engine::Vec2 b) { return a.x * b.x + a.y * b.y; }

// Distance from p to the segment a..b.
float toSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  engine::Vec2 ab = b - a;
  float len2 = dot(ab, ab);
  float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).length();
}

// How much farther than `reach` a press may be from its point, how far short of a point (along
// the stroke) the finger may turn, and how far off the stroke it may wander.
constexpr float kPressScale = 1.25f, kSlackScale = 0.35f, kStrayScale = 2.2f;
}  // namespace

// lengths_ gets one running total per point: (0,0), (3,0), (3,4) give 0, 3, 7. It stays parallel
// to points_, which the indexing in progress, along and stretch relies on.
StrokeTrace::StrokeTrace(std::vector<engine::Vec2> points, float reach) : points_(std::move(points)), reach_(reach) {
  float sum = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) sum += (points_[i] - points_[i - 1]).length();
    lengths_.push_back(sum);
  }
}

bool StrokeTrace::press(engine::Vec2 at) {
  if (points_.empty() || done()) return false;
  if ((at - resumePoint()).length() > reach_ * kPressScale) return false;
  tracing_ = true;
  last_ = at;
  // The press itself passes the first point, so move tests from index 1 up and reaches can read
  // points_[i - 1]. After a release passed_ is kept.
  if (passed_ == 0) passed_ = 1;
  if (length() <= reach_) passed_ = points_.size();
  return true;
}

StrokeTrace::Result StrokeTrace::move(engine::Vec2 to) {
  if (!tracing_ || done()) return Result::Ignored;
  if (distanceToStroke(to) > reach_ * kStrayScale) {
    tracing_ = false;
    return Result::Strayed;
  }
  // One long move may pass several points, so the loop goes on until a point is not reached.
  size_t before = passed_;
  while (passed_ < points_.size() && reaches(last_, to, passed_)) ++passed_;
  last_ = to;
  if (done()) {
    tracing_ = false;
    return Result::Done;
  }
  return passed_ > before ? Result::Passed : Result::Moved;
}

bool StrokeTrace::reaches(engine::Vec2 a, engine::Vec2 b, size_t i) const {
  engine::Vec2 p = points_[i];
  engine::Vec2 way = p - points_[i - 1];
  float wayLen = way.length();
  float t0 = 0, t1 = 1;
  if (wayLen > 0) {
    // Only the part of a..b not short of p along the way counts.
    way = way * (1 / wayLen);
    // fa and fb are how far each end lies past the cut-off, which is slack before p. With fa = -1
    // and fb = 3, t0 = -1 / -4 = 0.25, so the first quarter of the path is dropped.
    float slack = reach_ * kSlackScale;
    float fa = dot(a - p, way) + slack, fb = dot(b - p, way) + slack;
    if (fa < 0 && fb < 0) return false;
    if (fa < 0) t0 = fa / (fa - fb);
    if (fb < 0) t1 = fa / (fa - fb);
  }
  engine::Vec2 ab = b - a;
  return toSegment(p, a + ab * t0, a + ab * t1) <= reach_;
}

float StrokeTrace::distanceToStroke(engine::Vec2 p) const {
  if (points_.size() == 1) return (p - points_[0]).length();
  float best = std::numeric_limits<float>::max();
  for (size_t i = 1; i < points_.size(); ++i) best = std::min(best, toSegment(p, points_[i - 1], points_[i]));
  return best;
}

float StrokeTrace::progress() const {
  if (passed_ == 0 || length() <= 0) return done() ? 1.0f : 0.0f;
  return lengths_[passed_ - 1] / length();
}

engine::Vec2 StrokeTrace::resumePoint() const {
  if (points_.empty()) return {};
  return points_[passed_ == 0 ? 0 : std::min(passed_, points_.size()) - 1];
}

engine::Vec2 StrokeTrace::along(float share) const {
  if (points_.empty()) return {};
  float at = std::clamp(share, 0.0f, 1.0f) * length();
  for (size_t i = 1; i < points_.size(); ++i)
    if (lengths_[i] >= at) {
      float seg = lengths_[i] - lengths_[i - 1];
      // Coinciding points give a zero segment, so t falls back to 1 rather than dividing by zero.
      float t = seg > 0 ? (at - lengths_[i - 1]) / seg : 1.0f;
      return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
    }
  return points_.back();
}

std::vector<engine::Vec2> StrokeTrace::stretch(float from, float span) const {
  std::vector<engine::Vec2> out;
  if (points_.empty()) return out;
  // from is a share but span is a distance: with length 10, from 0.5 and span 2 the result runs
  // from 5 to 7, with interpolated ends and the stored points strictly between.
  float start = std::clamp(from, 0.0f, 1.0f) * length(), end = std::min(length(), start + span);
  out.push_back(along(length() > 0 ? start / length() : 0));
  for (size_t i = 0; i < points_.size(); ++i)
    if (lengths_[i] > start && lengths_[i] < end) out.push_back(points_[i]);
  if (length() > 0) out.push_back(along(end / length()));
  return out;
}

}  // namespace pinyin
