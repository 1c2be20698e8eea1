#pragma once
// Background music as an endless random playlist, plus a second player for sound effects.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace pinyin {

class backSound : public engine::Component {
 public:
  static inline engine::Ref<backSound> instance;

  std::vector<std::shared_ptr<engine::AudioClip>> backgroundAudio;
  std::shared_ptr<engine::AudioClip> globalTapAudio;
  engine::Ref<engine::AudioSource> audioComponent;
  engine::RoutineHandle audioIent;

  void start() override;
  void playAudio();
  void stopPlayAudio();
  void goPlayAudio();
  bool getBackGroundMusicIsPlaying() const;
  void setColume(float val);
  void playLocalSound(std::shared_ptr<engine::AudioClip> clip);
  engine::AudioSource* localSound() const;

 private:
  engine::Routine waitTrack(double seconds);
};

// The map's volume control: its first child is the panel with the slider "Slider".
class volumeCtrl : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> volumePanel;
  engine::Ref<engine::SceneObject> volumeProgressObject;
  void start() override;
  void openVolumePanel();
  void closeVolumePanel();
  void onVolumeChange();
};

}  // namespace pinyin
