#pragma once
// The write half's writing: the child writes the shown letter stroke by stroke with a finger over
// its picture. The letter's stroke guides give the next stroke's start (a red dot) and its path
// (small dots); each line is checked against its stroke when the finger lifts: a right one stays
// as ink and the next stroke comes up, a wrong one goes away with a hint to start at the dot.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "lessonkit/StrokeGuide.h"

namespace engine {
class LineRenderer;
}

namespace pinyin::readWrite::write {

// The strokes of letters written side by side over a picture of size (world units) centred at
// centre, laid out as the page's writing pictures are drawn: the four lines fill five sixths of
// the height, the letters at most nine tenths of the width, 0.3 x-heights apart. unit gets the
// x-height used.
std::vector<std::vector<engine::Vec2>> placeLetters(const std::vector<StrokeGuide>& guides, engine::Vec2 centre,
                                                    engine::Vec2 size, float* unit = nullptr);

// Whether a drawn line follows a guide stroke: it starts within tolerance of the stroke's start,
// passes every guide point in order, ends at the last and never strays farther than tolerance
// from the stroke. A dot (two guide points or fewer) is a touch at its place.
bool followsStroke(const std::vector<engine::Vec2>& drawn, const std::vector<engine::Vec2>& guide, float tolerance);

class writePad : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> area;                   // the picture written over; its rect is the writing area
  engine::Ref<engine::SceneObject> pen;                    // template of one ink line (a LineRenderer)
  engine::Ref<engine::SceneObject> strokes;                // where the ink lines go
  engine::Ref<engine::SceneObject> guide;                  // the next stroke's dots
  engine::Ref<engine::SceneObject> done;                   // shown once the letter is written
  engine::Ref<engine::SceneObject> voiceGood, voiceAgain;  // audio sources
  float tolerance = 0.3f;                                  // in x-heights

  // Writing starts over on a letter ("a", "zh"; "v" for ü).
  void showLetter(const std::string& key);
  // The ink was wiped: the letter is written again from its first stroke.
  void restart();
  void update() override;

  const std::string& letter() const { return key_; }
  int strokeCount() const { return static_cast<int>(placed_.size()); }
  int written() const { return next_; }

 private:
  void showGuide();
  void finishLine();
  void play(engine::SceneObject* voice);
  std::string key_;
  std::vector<std::vector<engine::Vec2>> placed_;
  float unit_ = 1;
  int next_ = 0;
  engine::Ref<engine::SceneObject> line_;
  std::vector<engine::Vec2> points_;
};

}  // namespace pinyin::readWrite::write
