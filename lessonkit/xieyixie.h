#pragma once
// A write-it step for timeline-driven lessons: allows writing, narrates and scores each finished
// stroke, and after the last one resumes the timeline or swaps two objects.
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace pinyin {

class xieyixie : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> position;
  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  int numberBihua = 0;
  engine::Ref<engine::Timeline> PlayableDirector;
  engine::Ref<engine::SceneObject> FgameObject, TgameObject;

  void start() override;
  void startXieYiXie();
  void closeXieYiXie();
  void bihuaNext();
  void gameObject_Next();

 private:
  engine::Routine nextAfter(double seconds);
  engine::AudioSource* narration(int index) const;
};

}  // namespace pinyin
