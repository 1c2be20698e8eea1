/*
 * Plays background music as a chain of random clips, keeps the volume in the store and drives the
 * volume panel. playAudio starts a clip together with a routine that waits for the clip's length;
 * when the wait ends, the routine calls playAudio again, so the music goes on until stopPlayAudio
 * ends that routine. A second player on the child "localSound" plays single clips beside the
 * music. volumeCtrl reaches the music through backSound::instance, so backSound::start has to run
 * first.
 */
#include "settings/backSound.h"

#include <charconv>

#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/platform/Random.h"
#include "engine/ui/Controls.h"

namespace pinyin {

void backSound::start() {
  instance = this;
  world().dontDestroyOnLoad(&object());
  audioComponent = object().getComponent<engine::AudioSource>();
  if (!audioComponent) audioComponent = object().addComponent<engine::AudioSource>();
  audioComponent->playOnAwake = false;
  if (auto* local = object().find("localSound"); local && !local->getComponent<engine::AudioSource>())
    local->addComponent<engine::AudioSource>()->playOnAwake = false;
  // Read only after the player exists, because setColume applies the value to it.
  std::string stored = world().store().getString("backgroundVolume");
  if (!stored.empty()) {
    if (auto v = engine::parseDouble(stored))
      setColume(static_cast<float>(*v));
    else
      engine::Log::error("stored background volume is not a number: " + stored);
  }
}

void backSound::playAudio() {
  auto* player = audioComponent.get();
  // A playing clip turns the call into a no-op, which is why waitTrack stops the player before it
  // comes back here.
  if (!player || backgroundAudio.empty() || player->isPlaying()) return;
  auto track = backgroundAudio[engine::Random::range(0, static_cast<int>(backgroundAudio.size()))];
  if (!track) return;
  player->pause();
  player->setClip(track);
  player->play();
  // The handle is what lets stopPlayAudio and goPlayAudio cancel the pending wait.
  audioIent = startRoutine(waitTrack(track->length));
}

engine::Routine backSound::waitTrack(double seconds) {
  co_await engine::seconds(seconds);
  // The track has ended (or the wait was cut short): the next random one.
  if (auto* player = audioComponent.get()) player->stop();
  playAudio();
}

void backSound::stopPlayAudio() {
  // The wait has to end too; left running, it would start another clip after the player was
  // stopped.
  audioIent.stop();
  if (auto* player = audioComponent.get()) player->stop();
}

void backSound::goPlayAudio() {
  if (!audioIent) return;  // no track started in this run
  // Resuming the playlist cuts the wait short: a new random track at once. While music plays
  // there is nothing to resume, and the running playlist goes on.
  if (getBackGroundMusicIsPlaying()) return;
  // Two waits must not run side by side: the older one would cut the new clip short.
  audioIent.stop();
  playAudio();
  // playAudio returns without starting when the list is empty; the player then resumes with the
  // clip it already has.
  if (auto* player = audioComponent.get(); player && !player->isPlaying()) player->play();
}

bool backSound::getBackGroundMusicIsPlaying() const {
  auto* player = audioComponent.get();
  return player && player->isPlaying();
}

void backSound::setColume(float val) {
  // Both ends, 0 and 100, are accepted. A rejected value changes neither the player nor the store.
  if (val < 0 || val > 100) {
    engine::Log::error("error: background music volume value not allowd");
    return;
  }
  if (auto* player = audioComponent.get()) player->setVolume(val);
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, val).ptr;  // shortest form of the float
  world().store().setString("backgroundVolume", std::string(text, end));
}

engine::AudioSource* backSound::localSound() const {
  auto* local = object().find("localSound");
  return local ? local->getComponent<engine::AudioSource>() : nullptr;
}

void backSound::playLocalSound(std::shared_ptr<engine::AudioClip> clip) {
  auto* player = localSound();
  if (!player) return;
  player->pause();
  player->setClip(std::move(clip));
  player->play();
}

void volumeCtrl::start() {
  volumePanel = object().child(0);
  if (auto* p = volumePanel.get()) {
    volumeProgressObject = p->find("Slider");
    p->setActive(false);
  }
}

void volumeCtrl::openVolumePanel() {
  auto* music = backSound::instance.get();
  if (!music || !music->audioComponent) {
    engine::Log::error("error: background music audioSource null");
    return;
  }
  // Set before the panel appears, so that it opens showing the current volume.
  if (auto* s = volumeProgressObject.get())
    if (auto* slider = s->getComponent<engine::Slider>()) slider->setValue(music->audioComponent->volume, false);
  if (auto* p = volumePanel.get()) p->setActive(true);
}

void volumeCtrl::closeVolumePanel() {
  if (auto* p = volumePanel.get()) p->setActive(false);
}

void volumeCtrl::onVolumeChange() {
  auto* music = backSound::instance.get();
  auto* s = volumeProgressObject.get();
  auto* slider = s ? s->getComponent<engine::Slider>() : nullptr;
  if (music && slider) music->setColume(slider->value);
}

}  // namespace pinyin
