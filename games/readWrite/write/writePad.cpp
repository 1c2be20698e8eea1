/*
 * Lets a letter be traced stroke by stroke and judges each line when the finger lifts.
 * showLetter() lays the guides out in world units as one flat list, placed_, and next_ is the
 * index of the stroke expected now. update() collects the pointer's path into points_ and an ink
 * object, and finishLine() compares that path with placed_[next_], then either advances or removes
 * the ink. line_ and points_ belong together: while line_ is set, points_ holds at least the
 * starting point.
 */
#include "games/readWrite/write/writePad.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UiRaycaster.h"

namespace pinyin::readWrite::write {

namespace {

constexpr float kGap = 0.3f;  // between letters, in x-heights

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float toSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  engine::Vec2 ab = b - a;
  float l2 = ab.x * ab.x + ab.y * ab.y;
  // Clamping t measures to the nearer end once p lies beyond the segment: for a = (0,0), b =
  // (4,0), p = (6,0), t is 24/16 = 1.5, clamped to 1, a distance of 2. A segment of no length uses
  // t = 0, avoiding a division by zero.
  float t = l2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2, 0.0f, 1.0f) : 0.0f;
  return length(p - (a + ab * t));
}

float toPolyline(engine::Vec2 p, const std::vector<engine::Vec2>& line) {
  // A single point has no segments, so the loop below would leave the distance infinite.
  if (line.size() == 1) return length(p - line[0]);
  float best = INFINITY;
  for (size_t i = 0; i + 1 < line.size(); ++i) best = std::min(best, toSegment(p, line[i], line[i + 1]));
  return best;
}

// The line with a point at least every step along it, so a fast finger leaves no gaps.
std::vector<engine::Vec2> resampled(const std::vector<engine::Vec2>& line, float step) {
  std::vector<engine::Vec2> out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) {
      engine::Vec2 d = line[i] - line[i - 1];
      // n points cut the segment into n + 1 equal parts, each shorter than step: length 1 with
      // step 0.3 gives n = 3 and parts of 0.25. step must be above zero.
      int n = static_cast<int>(length(d) / step);
      for (int k = 1; k <= n; ++k) out.push_back(line[i - 1] + d * (static_cast<float>(k) / static_cast<float>(n + 1)));
    }
    out.push_back(line[i]);
  }
  return out;
}

engine::LineRenderer* dot(engine::World& world, engine::SceneObject* parent, const std::string& name, engine::Vec2 p,
                          float width, engine::Color colour, int order) {
  auto* o = world.createObject(name, parent);
  o->transform().setPosition({p.x, p.y, 0});
  auto* l = o->addComponent<engine::LineRenderer>();
  // Two points 0.01 apart give the line a direction while its width makes the visible mark.
  l->setPositions({{p.x, p.y, 0}, {p.x + 0.01f, p.y, 0}});
  l->setWidth(width, width);
  l->setColors(colour, colour);
  l->sortingOrder = order;
  return l;
}

}  // namespace

std::vector<std::vector<engine::Vec2>> placeLetters(const std::vector<StrokeGuide>& guides, engine::Vec2 centre,
                                                    engine::Vec2 size, float* unitOut) {
  std::vector<std::vector<engine::Vec2>> out;
  // Also keeps size() - 1 below from wrapping around; unitOut is left untouched.
  if (guides.empty()) return out;
  float width = kGap * static_cast<float>(guides.size() - 1);
  for (const auto& g : guides) width += g.width;
  const auto& lines = guides.front().lines;
  float span = lines[0] - lines[3];
  // The tighter fit wins. For a 6 by 6 picture, a span of 3 and a total width of 2.5, height
  // allows 5 / 3 = 1.67 and width 5.4 / 2.5 = 2.16, so unit is 1.67. The first letter's lines
  // stand for all of them.
  float unit = std::min(span > 0 ? size.y * 5 / 6 / span : size.y, width > 0 ? size.x * 0.9f / width : size.x);
  // Puts the midpoint between the outer lines at the picture's centre: lines at 2 and -1 have
  // their middle at 0.5, so the baseline sits half a unit below centre.
  float baseline = centre.y - (lines[0] + lines[3]) / 2 * unit;
  float x = centre.x - width * unit / 2;
  for (const auto& g : guides) {
    for (size_t s = 0; s < g.strokes.size(); ++s) out.push_back(g.placed(s, {x, baseline}, unit));
    x += (g.width + kGap) * unit;
  }
  if (unitOut) *unitOut = unit;
  return out;
}

bool followsStroke(const std::vector<engine::Vec2>& drawn, const std::vector<engine::Vec2>& guide, float tolerance) {
  if (drawn.empty() || guide.empty()) return false;
  if (length(drawn.front() - guide.front()) > tolerance) return false;
  if (guide.size() <= 2)
    return std::all_of(drawn.begin(), drawn.end(), [&](engine::Vec2 p) { return toPolyline(p, guide) <= tolerance; });
  if (length(drawn.back() - guide.back()) > tolerance) return false;
  for (engine::Vec2 p : drawn)
    if (toPolyline(p, guide) > tolerance) return false;
  // Every guide point in writing order: a round stroke written the other way round misses them.
  std::vector<engine::Vec2> line = resampled(drawn, tolerance / 4);
  // j only moves forward, which enforces the order, but it stays on a match, so one drawn point
  // may satisfy several close guide points.
  size_t j = 0;
  for (engine::Vec2 g : guide) {
    while (j < line.size() && length(line[j] - g) > tolerance) ++j;
    if (j == line.size()) return false;
  }
  return true;
}

void writePad::showLetter(const std::string& key) {
  key_ = key;
  std::vector<StrokeGuide> guides;
  // "zh" loads z and h in turn, and a character without a guide is skipped. Keys are read byte by
  // byte, so each letter must be a single-byte character.
  for (char c : key)
    if (auto g = StrokeGuide::load(world().resources(), std::string(1, c))) guides.push_back(std::move(*g));
  placed_.clear();
  if (auto* a = area.get()) {
    engine::Rect r = a->transform().rect();
    engine::Vec3 s = a->transform().lossyScale(), c = a->transform().position();
    placed_ = placeLetters(guides, {c.x, c.y}, {r.width * s.x, r.height * s.y}, &unit_);
  }
  // Comes last because restart() shows the first stroke out of placed_.
  restart();
}

void writePad::restart() {
  next_ = 0;
  // Drops the reference only; the ink object itself is not destroyed here.
  line_.reset();
  points_.clear();
  if (auto* d = done.get()) d->setActive(false);
  showGuide();
}

void writePad::showGuide() {
  auto* g = guide.get();
  if (!g) return;
  // Old dots go before the check below, so a finished letter is left with none.
  for (auto& c : g->children()) world().destroy(c.get());
  if (next_ >= strokeCount()) return;
  const auto& pts = placed_[static_cast<size_t>(next_)];
  // The path first, the start dot over it.
  for (size_t i = pts.size(); i-- > 1;)
    dot(world(), g, "p" + std::to_string(i), pts[i], 0.16f, {0.55f, 0.43f, 0.39f, 0.9f}, 6);
  dot(world(), g, "p0", pts[0], 0.6f, {0.898f, 0.224f, 0.208f, 1}, 7);
}

void writePad::play(engine::SceneObject* voice) {
  if (auto* a = voice ? voice->getComponent<engine::AudioSource>() : nullptr) a->play();
}

void writePad::update() {
  auto& in = world().input();
  auto* cam = engine::Camera::main(world());
  if (!cam) return;
  engine::Vec2 s = in.pointerPosition();
  engine::Vec3 w3 = cam->screenToWorldPoint({s.x, s.y, 10});
  engine::Vec2 w{w3.x, w3.y};
  // A press on a UI element doesn't start a line, nor does one after the last stroke is written.
  if (in.pointerPressedThisFrame() && next_ < strokeCount() && !engine::raycastUi(world(), s)) {
    auto* a = area.get();
    engine::Rect r = a ? a->transform().rect() : engine::Rect{};
    engine::Vec3 c = a ? a->transform().position() : engine::Vec3{};
    bool inside = a && std::fabs(w.x - c.x) <= r.width / 2 && std::fabs(w.y - c.y) <= r.height / 2;
    if (inside && pen && strokes) {
      auto* o = world().instantiate(*pen, strokes.get());
      o->setActive(true);
      line_ = o;
      points_ = {w};
      if (auto* l = o->getComponent<engine::LineRenderer>()) l->setPositions({{w.x, w.y, 0}, {w.x + 0.01f, w.y, 0}});
    }
  } else if (in.pointerHeld() && line_) {
    // Skipping moves under 0.04 keeps a resting finger from adding a point each frame.
    if (length(w - points_.back()) >= 0.04f) {
      points_.push_back(w);
      if (auto* l = line_->getComponent<engine::LineRenderer>()) {
        std::vector<engine::Vec3> ps;
        for (engine::Vec2 p : points_) ps.push_back({p.x, p.y, 0});
        l->setPositions(std::move(ps));
      }
    }
  } else if (!in.pointerHeld() && line_) {
    finishLine();
  }
}

void writePad::finishLine() {
  engine::SceneObject* line = line_.get();
  // Released before judging, so the next update() doesn't finish the same line again.
  line_.reset();
  if (next_ >= strokeCount()) return;
  // The floor keeps small letters writable: at unit 1, 0.3 * 1 is raised to 0.35, while at unit 2
  // the result is 0.6.
  if (!followsStroke(points_, placed_[static_cast<size_t>(next_)], std::max(0.35f, tolerance * unit_))) {
    engine::Log::info("再写一次: " + key_ + " 第" + std::to_string(next_ + 1) + "笔");
    world().destroy(line);
    play(voiceAgain.get());
    // next_ and the dots are unchanged, so the same stroke is asked for again.
    return;
  }
  ++next_;
  engine::Log::info("写对一笔: " + key_ + " " + std::to_string(next_) + "/" + std::to_string(strokeCount()));
  showGuide();
  if (next_ == strokeCount()) {
    engine::Log::info("写对啦: " + key_);
    if (auto* d = done.get()) d->setActive(true);
    play(voiceGood.get());
  }
}

}  // namespace pinyin::readWrite::write
