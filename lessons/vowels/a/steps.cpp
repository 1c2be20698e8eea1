/*
 * Turns pointer events, bucket choices and video playback in lesson "a" into progress through its
 * steps. The handlers hold little state of their own and reach the lesson through main::instance,
 * which speaks the narration, counts taps and switches steps. The right bucket starts a chain of
 * two narrations, each followed by a delayed call, that ends by enabling drawing. The video step
 * moves on after its last frame or on request, whichever comes first.
 */
#include "lessons/vowels/a/steps.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/drawController.h"
#include "lessonkit/wrongAnswer.h"
#include "lessons/vowels/a/main.h"

namespace pinyin::pinyinIndex::danyunmu::a {

void scense02Main::awake() {
  auto& o = object();
  yashui = o.find("yashui_zhayan");
  line = o.find("pinyin_danyunmu_a_line");
  shan = o.find("pinyin_danyunmu_a_zhi_shandong");
  fei = o.find("pinyin_danyunmu_a_zhi_fei");
  yashui_speak = o.find("yashui_speak");
  variant = o.find("yashui_what_Variant");
}

void scense02Main::start() {
  if (auto* l = line.get()) l->setActive(true);
}

void aClick::onPointerEnter(const engine::PointerEvent&) { touched(); }
void aClick::onPointerDown(const engine::PointerEvent&) { touched(); }

// Enter and down can both arrive for one touch. Hiding the object first makes the second call stop
// at the active check, so one touch gives one tap and one star.
void aClick::touched() {
  if (!object().activeInHierarchy()) return;
  object().setActive(false);
  auto* m = main::instance.get();
  if (m) {
    m->stopAudios();
    m->addTap();
  }
  if (auto* step = object().getComponentInParent<scense02Main>())
    if (auto* f = step->fei.get()) {
      f->setActive(true);
      if (auto* anim = f->getComponent<engine::Animator>()) {
        anim->setBool("stop", false);
        anim->setBool("star", true);
      }
    }
  vowels::playTapSound();
  if (m) m->playAudios({m->pinyin_danyunmu_a_zhi_fei});
  vowels::giveStar();
}

void tongClick::onTongClick() {
  const std::string& name = object().name();
  // The colour is the text after the last underscore: "x_y_red" gives "red". A name without an
  // underscore is taken whole.
  auto cut = name.rfind('_');
  std::string colour = cut == std::string::npos ? name : name.substr(cut + 1);
  if (colour == "red") {
    engine::Log::info("input right");
    if (auto* ui = object().parent())
      if (auto* ask = ui->find("prompt")) ask->setActive(false);  // asked for the red paint: no more
    auto* m = main::instance.get();
    if (!m) return;
    m->playAudios({m->sm_b_red_xuanzheyanliao});
    // The wait matches the clip just started. If the lesson changes step meanwhile, the call is
    // dropped, so drawing is not enabled for a step already left.
    m->onThisStepAfter(vowels::lengthOf(m->sm_b_red_xuanzheyanliao), [] {
      if (auto* s = scense04Main::instance.get()) s->setDrawEnable();
    });
    return;
  }
  for (const char* wrong : {"green", "yellow", "pink", "orange", "watts", "blue", "purple"})
    if (colour == wrong) {
      engine::Log::info("input error" + colour);
      wrongAnswer::answer(object());
      return;
    }
  engine::Log::info("engin error");
}

void scense04Main::setDrawEnable() {
  auto* m = main::instance.get();
  if (!m) return;
  m->playAudios({m->py_huayihua});
  engine::Log::info("set draw enable ");
  m->onThisStepAfter(vowels::lengthOf(m->py_huayihua), [] {
    if (auto* s = scense04Main::instance.get()) s->setEnable();
  });
}

void scense04Main::setEnable() {
  engine::Log::info("允许涂画");
  if (auto* d = drawController::instance.get()) d->enAbeldDraw = true;
}

void nextBtn::onNext() {
  // The video is looked up from two levels above this control; a step without one still moves on.
  if (auto* grand = object().parent() ? object().parent()->parent() : nullptr)
    if (auto* v = grand->find("video/videoPlayer"))
      if (auto* p = v->getComponent<engine::VideoPlayer>()) p->pause();
  if (auto* m = main::instance.get()) m->openNextScense();
}

}  // namespace pinyin::pinyinIndex::danyunmu::a

namespace pinyin::pinyinIndex::danyunmu::a::video {

void videoController::start() {
  auto* o = object().find("videoPlayer");
  player = o ? o->getComponent<engine::VideoPlayer>() : nullptr;
  auto* p = player.get();
  if (!p) {
    engine::Log::info("video player not find");
    return;
  }
  engine::Log::info("video player clipe" + std::to_string(clip ? clip->length : 0.0));
  if (clip) p->setClip(clip);
  p->isLooping = false;
  p->play();
}

void videoController::update() {
  auto* p = player.get();
  if (!p || ended_ || !p->isPrepared()) return;
  long long frames = p->frameCount();
  // Frames count from 0, so a video of 250 frames ends at frame 249. A frame count of 0 is not
  // taken as an end.
  if (frames > 0 && p->frame() + 1 >= frames) {
    p->pause();
    openNextScense();
  }
}

void videoController::videoPause() {
  auto* m = main::instance.get();
  vowels::toggleVideo(player.get(), object(), m ? &m->videoPlaySprite : nullptr, m ? &m->videoPauseSprite : nullptr);
}

void videoController::openControl() {
  if (auto* c = videoControlMain::instance.get()) c->openControl(&object());
}

// Both update and outside calls lead here, and ended_ lets just the first one advance the lesson.
// The time scale belongs to the whole world, so it returns to 1 before the next step shows.
void videoController::openNextScense() {
  if (ended_) return;
  ended_ = true;
  world().time().setTimeScale(1);
  if (auto* p = player.get()) p->pause();
  if (auto* m = main::instance.get()) m->nextScense();
}

}  // namespace pinyin::pinyinIndex::danyunmu::a::video
