/*
 * Answers a yes-or-no question, with DianJi as the gate. Either answer closes it at once and a
 * delayed call reopens it, so repeated taps in between are ignored.
 */
#include "lessons/initials/m/tong.h"

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/catchStep.h"

namespace pinyin::shenmu::m09 {

void tong::Yes() {
  if (!DianJi) return;
  DianJi = false;
  engine::Log::info("答对了");
  kit::starAndCount();
  if (auto* t = PlayableDirector.get()) {
    // Cleared only when there is a timeline to play on.
    Timeline_::Stop_key = false;
    t->play();
  }
  invokeLater(kNextSeconds, [this] {
    kit::moveOn(FgameObject.get(), TgameObject.get());
    DianJi = true;
  });
}

void tong::No() {
  if (!DianJi) return;
  DianJi = false;
  // Stays 0 without a source or clip, so the reopening is then scheduled with no delay.
  double length = 0;
  if (auto* s = Audio.get()) {
    s->play();
    if (s->clip) length = s->clip->length;
  }
  if (auto* c = GoodGame::instance.get()) c->Add_hudong();
  engine::Log::info("答错了");
  invokeLater(length, [this] {
    DianJi = true;
    engine::Log::info("可以再答了");
  });
}

}  // namespace pinyin::shenmu::m09
