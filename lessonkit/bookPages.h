#pragma once
// The words of a picture book's open spread: shows the text of the two open pages while the book
// rests, hides it during a turn, and reads each newly opened page aloud, left then right. Once the
// last spread has been read, the ending (praise and the way back to the shelf) shows.
#include "engine/core/SceneObject.h"
#include "lessonkit/book.h"

namespace pinyin {

class bookPages : public engine::Component {
 public:
  engine::Ref<book> Book;
  engine::Ref<engine::SceneObject> texts;   // one child per page
  engine::Ref<engine::SceneObject> voices;  // one audio player per page
  engine::Ref<engine::SceneObject> ending;  // shown after the last spread is read; may be unset

  void onEnable() override;
  void update() override;

 private:
  engine::Routine read(int left);
  void show(int left, bool visible);
  void showEnding(bool shown);
  int shown_ = -1;
  engine::RoutineHandle reading_;
};

}  // namespace pinyin
