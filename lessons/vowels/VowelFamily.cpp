/*
 * Drives a vowel lesson as a row of steps, the children of the lesson object. A step does its own
 * work, reports taps or speech to the live familyMain, and calls nextScense() to show the next
 * child. The static active reference links steps to controller and is checked for null at each
 * use. Narration runs through one replaceable routine on the controller's player, while recording
 * and drag steps play their replies on their own object. Waits are mostly set from clip lengths,
 * not from a signal that the sound has ended.
 */
#include "lessons/vowels/VowelFamily.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/drawController.h"
#include "lessonkit/microContrl.h"
#include "net/mySdk.h"
#include "settings/backSound.h"

namespace pinyin::vowels {

// ---- lesson controller ----

void familyMain::awake() { active = this; }

void familyMain::onDestroy() {
  // Another controller may have taken over active in its awake() already; the check keeps this one
  // from clearing that newer reference.
  if (active.get() == this) active.reset();
}

void familyMain::start() {
  active = this;
  if (!audioComp) audioComp = &object();
  scenseList.clear();
  for (auto& c : object().children()) scenseList.emplace_back(c.get());
  player();
}

engine::AudioSource& familyMain::player() { return playerOf(audioComp ? *audioComp : object()); }

ClipPtr familyMain::clip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

void familyMain::nextScense() {
  int next = currentScenseIndex + 1;
  if (!showStep(object(), next)) return;  // past the last child: logged, nothing changes
  currentScenseIndex = next;
}

void familyMain::playAudios(std::vector<ClipPtr> clips) {
  // The old routine is stopped first so that two narrations never run side by side: the latest
  // request wins. A name that clip() does not find still arrives here as a null entry and cuts off
  // the current narration.
  narration_.stop();
  narration_ = startRoutine(playClips(&player(), std::move(clips)));
}

// An asset of another type casts to null and is passed on as a null entry.
void familyMain::playAudio(engine::AssetPtr c) { playAudios({std::dynamic_pointer_cast<engine::AudioClip>(c)}); }

void familyMain::stopAudios() { player().pause(); }

void familyMain::addTap() {
  tapTime += 1;
  if (auto* g = GoodGame::instance.get()) g->Add_hudong();
}

void familyMain::addSpeak() {
  speakTime += 1;
  if (auto* g = GoodGame::instance.get()) g->Add_kaikou();
}

void say(const std::string& clipName) {
  if (auto* m = familyMain::active.get()) m->playAudios({m->clip(clipName)});
}

void showSibling(engine::SceneObject& o, const std::string& name, bool show) {
  if (auto* parent = o.parent())
    for (auto& c : parent->children())
      if (c->name() == name) {
        c->setActive(show);
        // Only the first sibling of that name is changed, even if several share it.
        return;
      }
}

engine::Animator* animatorOf(engine::SceneObject* o) { return o ? o->getComponent<engine::Animator>() : nullptr; }

void setAnimSpeed(engine::SceneObject* o, float speed) {
  if (auto* a = animatorOf(o)) a->setSpeed(speed);
}

// ---- direct recording ----

void microCallback::start() {
  map = object().find("map");
  listening = object().find("listening");
  showListening(false);
  // At speed 0 the bar does not run by itself; voiceCallback() places it from each report.
  setAnimSpeed(map.get(), 0);
  if (auto* m = familyMain::active.get()) m->addSpeak();
  if (startsRecorderAtOnce()) recorderStart();
  startRoutine(listen());
}

void microCallback::recorderStart() {
  if (auto* sdk = mySdk::instance.get()) sdk->voiceStart(&object());
}

void microCallback::recorderPause() {
  if (auto* sdk = mySdk::instance.get()) sdk->voicePause();
}

void microCallback::showListening(bool on) {
  open_ = on;
  if (auto* l = listening.get()) l->setActive(on);
}

bool microCallback::voiceSounds() {
  auto* m = familyMain::active.get();
  if (m && m->player().isPlaying()) return true;
  auto* own = object().getComponent<engine::AudioSource>();
  return own && own->isPlaying();
}

void microCallback::voiceChange(std::string report) { voiceCallback(std::move(report)); }

void microCallback::voiceCallback(std::string report) {
  auto v = level(report);
  if (!v) return;
  // Only the child's answer counts, not what the recorder hears while the lesson still asks.
  if (*v > 70.0f && open_) isResoleRecorder = true;
  auto* a = animatorOf(map.get());
  if (!a) return;
  std::string state = a->currentStateName();
  // An animator that has not entered a state yet reports an empty name, so the controller's
  // default state is used; a negative index means there is none.
  if (state.empty()) {
    int i = a->controller.defaultStateIndex();
    if (i < 0) return;
    state = a->controller.states[static_cast<size_t>(i)].name;
  }
  // The level is scaled to a fraction of the animation: 70 gives 0.7 and 130 is held at 1. A level
  // of exactly 70 moves the bar but does not pass, since the test above asks for more.
  a->play(state, std::clamp(*v / 100.0, 0.0, 1.0));
}

engine::Routine microCallback::listen() {
  for (;;) {
    // The ask is heard out first (it starts just after the step shows): the child answers it
    // instead of talking over it.
    if (time == 0 && !open_) co_await engine::seconds(kAskStart);
    // This local lives in the coroutine frame, so the lambda's reference to it stays valid while
    // the routine is suspended.
    double waited = 0;
    co_await engine::until([this, &waited] {
      waited += world().time().deltaTime();
      return !voiceSounds() || waited >= kAskLimit;
    });
    recorderStart();
    showListening(true);
    co_await engine::seconds(kWindow);
    showListening(false);
    // time counts the windows that failed. A first silent window has time 0 and falls through to
    // the try-again line; a second one finds time 1 and moves on without a star.
    if (!isResoleRecorder && time > 0) {
      recorderPause();
      if (auto* m = familyMain::active.get()) m->nextScense();
      co_return;
    }
    auto& own = playerOf(object());
    // Both replies below are waited for by one clip length, which a looping source would outlast.
    own.setLoop(false);
    if (isResoleRecorder) {
      recorderPause();
      giveStar();
      // What the loud answer brings about (the door opening), when the step shows one.
      if (auto* passed = object().find("passed")) passed->setActive(true);
      auto* m = familyMain::active.get();
      ClipPtr good = m ? m->mcir__good : nullptr;
      own.setClip(good);
      own.play();
      co_await engine::seconds(lengthOf(good));
      // The controller is fetched afresh after the wait, because it may have been destroyed while
      // the praise was playing.
      if (auto* lesson = familyMain::active.get()) lesson->nextScense();
      co_return;
    }
    time += 1;
    auto* m = familyMain::active.get();
    ClipPtr again = m ? m->micro_no : nullptr;
    own.setClip(again);
    own.play();
    co_await engine::seconds(lengthOf(again));
  }
}

// ---- video step ----

void videoControl::start() {
  auto* o = object().find("videoPlayer");
  player = o ? o->getComponent<engine::VideoPlayer>() : nullptr;
  length = player ? player->length() : 0;
  engine::Log::info("video player clipe" + std::to_string(length));
}

void videoControl::update() {
  auto* p = player.get();
  if (!p || isNext) return;
  // The length may not be known yet when start() runs, so it is read again until it is positive.
  if (length <= 0) length = p->length();
  // Equal whole seconds are enough, as playback need not stop exactly on the length: time 11.6 and
  // length 12.3 both round to 12 and end the step.
  if (std::round(p->time()) != std::round(length)) return;
  p->pause();
  isNext = true;
  if (auto* m = familyMain::active.get()) m->nextScense();
}

void videoControl::videoPause() {
  auto* m = familyMain::active.get();
  vowels::toggleVideo(player.get(), object(), m ? &m->videoPlaySprite : nullptr, m ? &m->videoPauseSprite : nullptr);
}

void videoControl::openControl() {
  if (auto* c = videoControlMain::instance.get()) c->openControl(&object());
}

void videoControl::openNextScense() {
  // isNext is shared with update(), so a skip and the natural end cannot both advance the lesson.
  if (isNext) return;
  isNext = true;
  // The time scale belongs to the world, not to this step, so it is put back to normal before the
  // next step shows.
  world().time().setTimeScale(1);
  if (auto* p = player.get()) p->pause();
  if (auto* m = familyMain::active.get()) m->nextScense();
}

void nextBtn::nextBtnClick() {
  if (auto* grand = object().parent() ? object().parent()->parent() : nullptr)
    if (auto* v = grand->find("video/videoPlayer"))
      if (auto* p = v->getComponent<engine::VideoPlayer>()) p->pause();
  if (auto* m = familyMain::active.get()) m->nextScense();
}

void goodgame::start() { say("goodgame"); }

// ---- writing ----

void writingStart::start() {
  std::string name = clipName();
  if (name.empty()) {
    invokeLater(0.2, [this] { setDrawEnable(); });
    return;
  }
  auto* m = familyMain::active.get();
  ClipPtr c = m ? m->clip(name) : nullptr;
  say(name);
  // Writing is unlocked by a timer of the clip's length, so it does not depend on whether the
  // narration is cut short.
  invokeLater(lengthOf(c), [this] { setDrawEnable(); });
}

void writingStart::setDrawEnable() {
  if (auto* d = drawController::instance.get()) d->enAbeldDraw = true;
}

// Without a live controller the star is still given and the stroke routine still runs, with a null
// clip; only the counting is left out.
void bihuaSteps::strokeDone(int k) {
  auto* m = familyMain::active.get();
  startRoutine(afterStroke(m ? m->clip(clipFor(k)) : nullptr));
  giveStar();
  if (!m) return;
  switch (countFor(k)) {
    case Count::Tap:
      m->addTap();
      break;
    case Count::Speak:
      m->addSpeak();
      break;
    case Count::None:
      break;
  }
}

engine::Routine bihuaSteps::afterStroke(ClipPtr clip) {
  if (auto* m = familyMain::active.get()) m->playAudios({clip});
  co_await engine::seconds(lengthOf(clip));
  auto* d = drawController::instance.get();
  // With a bihuaSum of 3, a currentBiHua of 2 goes on to another stroke and 3 ends the step. A
  // missing drawController also leads to the next step.
  if (d && d->currentBiHua < d->bihuaSum) {
    if (separateMarks()) d->hidePrevBihua();
    d->nextBiHua();
  } else if (auto* m = familyMain::active.get()) {
    m->nextScense();
  }
}

// ---- final drag game ----

void dragLetter::start() {
  auto* m = familyMain::active.get();
  auto& own = playerOf(object());
  own.setLoop(false);
  own.setClip(m ? m->clip(askClip()) : nullptr);
  own.play();
}

std::optional<size_t> dragLetter::praiseIndex(size_t n) {
  if (n == 0) return std::nullopt;
  if (n == 1) return 0;
  // For n = 4 the call is range(0, 3), whose upper end is not drawn, so the result is 0, 1 or 2.
  // One clip is handled above because the range would be empty.
  return static_cast<size_t>(engine::Random::range(0, static_cast<int>(n) - 1));
}

void dragLetter::touchComp() {
  // Contact can be reported more than once; the flag keeps praise, hold and wait to a single run.
  if (arrived_) return;
  arrived_ = true;
  showSibling(object(), "mofashi_juhe", true);
  if (auto* m = familyMain::active.get())
    if (auto i = praiseIndex(m->touchComp.size())) {
      auto& own = playerOf(object());
      own.setLoop(false);
      own.setClip(m->touchComp[*i]);
      own.play();
    }
  if (auto* t = targetPosi.get()) transform().setPosition(t->transform().position());
  arrived();
  // The star and the count still to come hold the star screen back (the step's timeline may
  // hand over to "goodgame" before the wait ends).
  if (auto* counters = GoodGame::instance.get()) counters->holdStarScreen();
  startRoutine(afterWait());
}

engine::Routine dragLetter::afterWait() {
  co_await engine::seconds(waitSeconds());
  // finish() comes before the release, so what it adds is in place when the star screen may open.
  // Each hold taken in touchComp() is matched by the release here.
  finish();
  if (auto* counters = GoodGame::instance.get()) counters->releaseStarScreen();
}

void dragLetter::openRating() {
  // One star screen with one count (the lesson kit's counters, which the lesson's mirror), once
  // the stars given have landed; whoever asks first, it opens once.
  GoodGame::openStarScreen(world(), activeSceneName(world()));
}

}  // namespace pinyin::vowels

namespace pinyin::vowels {

void scense01AnimaStop(engine::SceneObject& o) {
  setAnimSpeed(&o, 0);
  if (auto* b = o.find("dym_o_btn")) b->setActive(true);
}

void openGooodGame(engine::SceneObject& o) {
  if (auto* g = o.find("goodgame")) g->setActive(true);
}

void gohomeExchange(engine::SceneObject& o) {
  showSibling(o, "u_mofashi_gohome2", true);
  o.setActive(false);
}

void openMicro(engine::SceneObject& o, const std::string& pass, const std::string& fail) {
  if (auto* mic = microContrl::instance.get()) mic->starRecoder(&o, pass, fail);
}

void askAgain(engine::Component& owner, const std::string& pass, const std::string& fail) {
  auto* m = familyMain::active.get();
  ClipPtr voice = m ? m->micro_no : nullptr;
  if (m) m->playAudios({voice});
  engine::Log::info("再读一次");
  engine::Ref<engine::SceneObject> step = &owner.object();
  // The lambda keeps a Ref and its own copies of the names, because the step can be destroyed or
  // hidden, and the caller's strings gone, before the voice ends. The extra 0.2 s leaves a short
  // gap between the voice and the new check.
  owner.invokeLater(lengthOf(voice) + 0.2, [step, pass, fail] {
    if (auto* o = step.get(); o && o->activeInHierarchy()) openMicro(*o, pass, fail);
  });
}

std::string activeSceneName(engine::World& w) {
  engine::Scene* s = w.activeScene();
  return s ? s->name() : "";
}

}  // namespace pinyin::vowels

namespace pinyin::vowels {
void tapSound(const std::string& clipName) {
  try {
    auto* music = backSound::instance.get();
    // Missing music is thrown so that it takes the same logging path as an error from
    // playLocalSound(); the caller's tap handling then carries on. A missing controller is no
    // error here and passes a null clip.
    if (!music) throw std::runtime_error("no background music");
    auto* m = familyMain::active.get();
    music->playLocalSound(m ? m->clip(clipName) : nullptr);
  } catch (const std::exception& e) {
    engine::Log::info(std::string("全局音效错误：") + e.what());
  }
}
}  // namespace pinyin::vowels
