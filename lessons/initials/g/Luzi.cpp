#include "lessons/initials/g/Luzi.h"

#include "engine/anim/Animator.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/LessonSteps.h"
#include "progress/scoreMain.h"

namespace pinyin::shenmu::g15 {

void Luzi::AnimatorNext() {
  if (auto* bar = scoreMain::instance.get()) bar->createXing();
  if (auto* c = GoodGame::instance.get()) c->Add_hudong();
  if (auto* a = object().getComponent<engine::Animator>()) a->setTrigger("2");
  if (auto* t = PlayableDirector.get()) t->play();
  Timeline_::Stop_key = false;
}

}  // namespace pinyin::shenmu::g15
