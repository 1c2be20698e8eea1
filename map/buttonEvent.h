/*
 * Declares one component that holds the handlers for all these decorations, so each handler uses
 * just the references it needs and the rest may stay unset.
 */
#pragma once
// The map's tappable decorations: a sound and a short animation each, no effect on progress.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace pinyin {

class buttonEvent : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> eParent;
  // Seconds eTap waits before the resting look returns.
  float eWaitTime = 1.5f;
  // Must sit beside the flying object under a common parent, because YHCclick searches there and
  // YHCdestroy hides that parent.
  engine::Ref<engine::SceneObject> yhcObj;
  engine::Ref<engine::SceneObject> QWobj;
  engine::Ref<engine::SceneObject> HUAobj;
  engine::Ref<engine::SceneObject> XTZpointer;

  void start() override;
  void HLBclick();
  void GJclick(engine::SceneObject* obj);
  void XTZclick(engine::SceneObject* obj);
  void eTap();
  void treeClick();
  void YHCclick();
  void YHCdestroy();
  void QWclick();
  void QWCdestroy();
  void HUAclick();
  void resetHua();
  void wuyaClick(engine::SceneObject* obj);
  void daidaiClick(engine::SceneObject* obj);
  void huaCllick(engine::SceneObject* obj);
  void baoshiClick();

  // Null until start has found or added the source.
  engine::AudioSource* player() const { return audio_.get(); }

 private:
  void play(const std::string& path);
  void swap(engine::SceneObject* parent, const std::string& hide, const std::string& show);
  // Takes the delay by value, so changing eWaitTime does not affect a wait already running.
  engine::Routine eReset(float seconds);
  engine::Ref<engine::AudioSource> audio_;
};

}  // namespace pinyin
