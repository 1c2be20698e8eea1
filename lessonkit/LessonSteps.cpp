/*
 * Moves a lesson from step to step. A timeline pauses itself through TimelineStop, which opens the
 * Stop_key gate; a tap or spoken answer then closes the gate and plays on, often giving a star and
 * counting an interaction. Narration started in between shuts out some taps through dianji until
 * its clip has run. Videos end by themselves or through the skip panel, and both paths meet in
 * onEnd. A next object named as the star screen finishes the lesson through GoodGame.
 */
#include "lessonkit/LessonSteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/microContrl.h"
#include "progress/scoreMain.h"

namespace pinyin {

// ---- timeline steps ----------------------------------------------------------------------

void Timeline_::start() {
  PlayableDirector = object().getComponent<engine::Timeline>();
  Stop_key = false;
  dianji = true;
}

void Timeline_::playOn() {
  if (auto* t = PlayableDirector.get()) t->play();
}

void Timeline_::starAndCount() {
  if (auto* bar = scoreMain::instance.get()) bar->createXing();
  if (auto* c = GoodGame::instance.get()) c->Add_hudong();
}

// Opens the gate: until this has run, the tap handlers that test Stop_key ignore their taps.
void Timeline_::TimelineStop() {
  if (auto* t = PlayableDirector.get()) t->pause();
  Stop_key = true;
}

void Timeline_::TimelineBegin() {
  if (auto* t = PlayableDirector.get()) {
    t->stop();
    t->play();
  }
}

// Needs a paused timeline and no narration running. Clearing Stop_key makes a quick second tap do
// nothing.
void Timeline_::TimelineGo() {
  if (!Stop_key || !dianji) return;
  playOn();
  Stop_key = false;
}

void Timeline_::TimelinePlay() {
  if (!Stop_key || !dianji) return;
  starAndCount();
  playOn();
  Stop_key = false;
}

// Leaves dianji untested, so unlike TimelinePlay it also answers while narration is running.
void Timeline_::GameObject_TimelinePlay(engine::SceneObject* obj) {
  if (!Stop_key) return;
  starAndCount();
  if (obj) obj->setActive(false);
  Stop_key = false;
  playOn();
}

void Timeline_::GoTime() { playOn(); }

void Timeline_::gameObjectSetAciveTrue(engine::SceneObject* obj) {
  if (dianji && obj) obj->setActive(true);
}

void Timeline_::gameObjectSetAciveFalse(engine::SceneObject* obj) {
  if (dianji && obj) obj->setActive(false);
}

bool Timeline_::clipPlaying(const engine::AudioClip* clip) const {
  auto* a = object().getComponent<engine::AudioSource>();
  return a && clip && a->clip.get() == clip && a->isPlaying();
}

void Timeline_::playClip(std::shared_ptr<engine::AudioClip> clip) {
  auto* a = object().getComponent<engine::AudioSource>();
  if (!a) {
    a = object().addComponent<engine::AudioSource>();
    a->playOnAwake = false;
  }
  // Read before the move below, which leaves clip empty.
  double length = clip->length;
  a->setClip(std::move(clip));
  a->play();
  dianji = false;
  startRoutine(narrationLock(length));
}

// Adds up frame times and then lets taps through again. A 1 second clip at 0.4 seconds a frame
// unlocks after the third frame, at 1.2 seconds.
engine::Routine Timeline_::narrationLock(double seconds) {
  double t = 0;
  while (t < seconds) {
    co_await engine::nextFrame();
    t += world().time().deltaTime();
  }
  dianji = true;
}

void Timeline_::TimelineAudio(engine::AssetPtr asset) {
  auto clip = std::dynamic_pointer_cast<engine::AudioClip>(asset);
  // An asset that is not an audio clip casts to null and is ignored, and so is a repeat of the
  // clip now playing. Stop_key stays set, so the timeline remains paused after the narration.
  if (!Stop_key || !clip || clipPlaying(clip.get())) return;
  playClip(clip);
}

void Timeline_::Audio(engine::AssetPtr asset) {
  auto clip = std::dynamic_pointer_cast<engine::AudioClip>(asset);
  if (!Stop_key || !clip || clipPlaying(clip.get())) return;
  // Counted after the checks, so tapping again while the same clip plays adds no interaction.
  if (auto* c = GoodGame::instance.get()) c->Add_hudong();
  playClip(clip);
}

// Sets the group that has to be visible before chooseGameObjectSetAciveTrue plays on. A null
// parent leaves the group empty.
void Timeline_::chooseGameObject(engine::SceneObject* parent) {
  gameObjects1.clear();
  if (!parent) return;
  for (auto& c : parent->children()) gameObjects1.emplace_back(c.get());
}

void Timeline_::chooseGameObjectSetAciveTrue(engine::SceneObject* obj) {
  if (!Stop_key || !obj) return;
  if (!obj->activeSelf()) {  // a second tap on a shown object gives nothing more
    obj->setActive(true);
    starAndCount();
  }
  if (gameObjects1.empty()) {
    engine::Log::warning("需要判定的GameObjects组未获取到");
    return;
  }
  // One hidden or vanished member keeps the step waiting. With three members and two shown, the
  // tap still gives its star but the gate stays open for the third.
  for (auto& o : gameObjects1)
    if (!o || !o->activeInHierarchy()) return;
  // The last object stays in view for 2 seconds before the timeline goes on. The gate closes at
  // once, so taps during the wait give nothing.
  invokeLater(2, [this] { GoTime(); });
  Stop_key = false;
  gameObjects1.clear();
}

void Timeline_::dianji_GameObjectNext(bool defen) {
  if (defen) starAndCount();
  if (auto* t = TgameObject.get()) t->setActive(true);
  if (auto* f = FgameObject.get()) f->setActive(false);
}

// Swaps FgameObject for TgameObject, except when the next object carries the goodgame name: then
// the lesson is finished, the timeline stops and FgameObject stays active.
void Timeline_::GameObjectNext() {
  if (Stop_key) Stop_key = false;
  auto* next = TgameObject.get();
  if (next && next->name() == goodgame) {
    engine::Scene* scene = object().scene();
    GoodGame::finishLesson(world(), scene ? scene->name() : "");
    if (auto* t = PlayableDirector.get()) t->stop();
  } else if (auto* f = FgameObject.get()) {
    f->setActive(false);
  }
  if (next) next->setActive(true);
}

void Timeline_::Sound() {
  // The two names are those of the Go and No methods below, as registered for this type; keep them
  // in step.
  if (auto* mic = microContrl::instance.get()) mic->starRecoder(&object(), "Go", "No");
}

engine::Routine Timeline_::playOnAfter(double seconds) {
  double t = 0;
  while (t < seconds) {
    co_await engine::nextFrame();
    t += world().time().deltaTime();
  }
  playOn();
}

// Counts the answer as both an interaction and a spoken answer, then waits for the length of the
// Micro_yes clip before playing on. Without a panel or clip the wait is 0.
void Timeline_::Go() {
  auto* mic = microContrl::instance.get();
  double wait = 0;
  if (mic) {
    mic->openMicro_yes();
    if (auto* o = mic->Micro_yes.get())
      if (auto* a = o->getComponent<engine::AudioSource>(); a && a->clip) wait = a->clip->length;
  }
  if (auto* c = GoodGame::instance.get()) c->Add_hudong().Add_kaikou();
  Stop_key = false;
  startRoutine(playOnAfter(wait));
}

// Nothing is counted here, but the timeline still plays on after the Micro_no clip, so a failed
// answer does not hold up the lesson.
void Timeline_::No() {
  auto* mic = microContrl::instance.get();
  double wait = 0;
  if (mic) {
    mic->openMicro_no();
    if (auto* o = mic->Micro_no.get())
      if (auto* a = o->getComponent<engine::AudioSource>(); a && a->clip) wait = a->clip->length;
  }
  Stop_key = false;
  startRoutine(playOnAfter(wait));
}

// ---- video steps -------------------------------------------------------------------------

void VideoPlayer_::start() {
  if (auto* first = object().child(0)) video = first->getComponent<engine::VideoPlayer>();
  if (!FgameObject) FgameObject = object().parent();
  if (auto* p = object().parent()) {
    Button_Stop = p->find("control2/pinyin_stop");
    Button_Play = p->find("control2/pinyin_play");
  }
  auto* v = video.get();
  if (!v) {
    engine::Log::error("video step without a video player: " + object().name());
    return;
  }
  v->playOnAwake = true;
  v->isLooping = false;
  // The listeners hold a Ref and check it on each call, so an event that arrives after this
  // component is gone does nothing.
  engine::Ref<VideoPlayer_> self(this);
  v->prepareCompleted.addListener([self] {
    if (auto* s = self.get()) s->onPrepared();
  });
  v->loopPointReached.addListener([self] {
    if (auto* s = self.get()) s->onEnd();
  });
  // Comes after both listeners are added, so the prepared event cannot be missed.
  v->prepare();
}

void VideoPlayer_::onPrepared() {
  engine::Log::info("视频准备完成");
  if (auto* v = video.get()) v->play();
}

void VideoPlayer_::Video_Stop() {
  if (auto* v = video.get()) v->pause();
  if (auto* b = Button_Play.get()) b->setActive(true);
  if (auto* b = Button_Stop.get()) b->setActive(false);
}

void VideoPlayer_::Video_Play() {
  if (auto* v = video.get()) v->play();
  if (auto* b = Button_Play.get()) b->setActive(false);
  if (auto* b = Button_Stop.get()) b->setActive(true);
}

void VideoPlayer_::Skip() {
  if (auto* c = videoControlMain::instance.get()) c->openControl(&object());
}

void VideoPlayer_::UI_Yes() { onEnd(); }

void VideoPlayer_::UI_No() {
  if (auto* v = video.get()) v->play();
}

void VideoPlayer_::onEnd() {
  // The end can arrive twice, from the video itself and from UI_Yes; only the first may finish the
  // lesson or switch steps.
  if (ended_) return;
  ended_ = true;
  auto* next = TgameObject.get();
  auto* confirm = videoControlMain::instance.get();
  if (next && next->name() == "goodgame") {
    engine::Scene* scene = object().scene();
    GoodGame::finishLesson(world(), scene ? scene->name() : "");
    // FgameObject is not hidden in this branch, so the video is paused explicitly.
    if (auto* v = video.get()) v->pause();
    if (confirm) confirm->userCancel();
  } else {
    if (auto* v = video.get(); v && v->targetTexture) v->targetTexture->release();
    if (confirm) confirm->userCancel();
    engine::Log::info("清除视频完成，打开下一个场景");
    if (auto* f = FgameObject.get()) f->setActive(false);
  }
  if (next) next->setActive(true);
  engine::Log::info("打开完毕");
}

void videoControlMain::start() {
  instance = this;
  if (auto* p = panel()) p->setActive(false);
}

void videoControlMain::openControl(engine::SceneObject* obj) {
  currentTapObj = obj;
  if (auto* p = panel()) p->setActive(true);
}

// Presses the button of the object that openControl remembered, so what a confirmation does is set
// by that button's onClick listeners.
void videoControlMain::userConfirm() {
  if (auto* o = currentTapObj.get())
    if (auto* b = o->getComponent<engine::Button>()) b->onClick.invoke(world());
  if (auto* p = panel()) p->setActive(false);
}

void videoControlMain::userCancel() {
  if (auto* p = panel()) p->setActive(false);
}

// ---- tap to advance ----------------------------------------------------------------------

void Next::start() {
  gameObjects.clear();
  if (auto* p = object().parent())
    for (auto& c : p->children()) gameObjects.emplace_back(c.get());
}

void Next::press() {
  int count = static_cast<int>(gameObjects.size());
  // The first child is never hidden and the last one stays once shown. With four children, a press
  // while child 1 is active shows child 2, the next shows child 3, and further presses change
  // nothing.
  for (int i = 1; i <= count - 2; ++i) {
    auto* o = gameObjects[i].get();
    if (o && o->activeSelf()) {
      o->setActive(false);
      if (auto* n = gameObjects[i + 1].get()) n->setActive(true);
      // Stopping here keeps a press to one step; otherwise the loop would find the object just
      // shown and move past it too.
      return;
    }
  }
}

}  // namespace pinyin
