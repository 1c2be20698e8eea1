/*
 * Helpers shared by the single-vowel lessons: they switch the visible step, narrate clip lists as
 * a coroutine, parse loudness reports and handle tap sounds, stars and the video toggle. They keep
 * no state of their own. The music and score bar are looked up on each call, so a scene without
 * them still runs.
 */
#include "lessons/vowels/VowelLesson.h"

#include <exception>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Parse.h"
#include "engine/ui/Widgets.h"
#include "progress/scoreMain.h"
#include "settings/backSound.h"

namespace pinyin::vowels {

bool showStep(engine::SceneObject& lesson, int index) {
  engine::SceneObject* next = index >= 0 ? lesson.child(static_cast<size_t>(index)) : nullptr;
  if (!next) {
    engine::Log::info("没有下一步了：" + std::to_string(index));
    return false;
  }
  // Names are compared, not pointers, so a sibling sharing the chosen child's name keeps its
  // current state.
  for (auto& c : lesson.children())
    if (c->name() != next->name()) c->setActive(false);
  next->setActive(true);
  return true;
}

engine::Routine playClips(engine::Ref<engine::AudioSource> player, std::vector<ClipPtr> clips) {
  if (auto* p = player.get(); p && p->isPlaying()) p->pause();
  for (auto& clip : clips) {
    // Fetched again for each clip, because the player may be gone after a wait; the rest of the
    // list is then dropped.
    auto* p = player.get();
    if (!p) co_return;
    if (!clip) continue;
    p->setClip(clip);
    p->play();
    // The wait follows the clip's length, not the playback state: clips of 2 s and 3 s end the
    // routine after about 5 s.
    co_await engine::seconds(clip->length);
  }
}

engine::AudioSource& playerOf(engine::SceneObject& o) {
  if (auto* p = o.getComponent<engine::AudioSource>()) return *p;
  auto* p = o.addComponent<engine::AudioSource>();
  p->playOnAwake = false;
  return *p;
}

std::optional<float> loudness(const std::string& report) {
  auto v = engine::parseDouble(report);
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

void playTapSound() {
  try {
    auto* music = backSound::instance.get();
    if (!music) throw std::runtime_error("no background music");
    music->playLocalSound(music->globalTapAudio);
  } catch (const std::exception& e) {
    engine::Log::info(std::string("全局音效错误：") + e.what());
  }
}

void giveStar() {
  if (auto* bar = scoreMain::instance.get()) bar->createXing();
}

void toggleVideo(engine::VideoPlayer* player, engine::SceneObject& control,
                 const std::shared_ptr<engine::Sprite>* playFace, const std::shared_ptr<engine::Sprite>* pauseFace) {
  engine::SceneObject* face = control.parent() ? control.parent()->find("control2/pinyin_stop") : nullptr;
  auto* image = face ? face->getComponent<engine::Image>() : nullptr;
  if (!player) return;
  // Read before the toggle, since the face below is chosen from the state the player is leaving.
  const bool playing = player->isPlaying();
  if (playing)
    player->pause();
  else
    player->play();
  if (const auto* f = playing ? playFace : pauseFace; image && f) image->sprite = *f;
}

}  // namespace pinyin::vowels
