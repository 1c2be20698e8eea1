/*
 * Ties the lesson's component classes, and selected fields and methods of each, to the strings
 * they are registered under. One function fills the registry it is given, with one chain of calls
 * per class, and keeps no state of its own.
 */
#include "lesson/LessonTypes.h"

#include "engine/core/TypeRegistry.h"
#include "lesson/GoodGame.h"
#include "lesson/LessonSteps.h"
#include "lesson/microContrl.h"

namespace pinyin {

// The compiler checks the member pointers but not the strings: renaming a C++ member stops the
// build here, while a mistyped string still compiles. Each member must be accessible from this
// free function, so a private one cannot be listed.
void registerLessonTypes(engine::TypeRegistry& r) {
  // Strings repeat the C++ spelling letter for letter, as in "TostarRecoder"; tidying one changes
  // the name it is registered under.
  r.add<microContrl>("microContrl")
      .field("valMine", &microContrl::valMine)
      .field("voiceReturnValue", &microContrl::voiceReturnValue)
      .field("waitForSecond", &microContrl::waitForSecond)
      .field("audioPath_yes", &microContrl::audioPath_yes)
      .field("audioPath_no", &microContrl::audioPath_no)
      .method("TostarRecoder", &microContrl::TostarRecoder)
      .method("AndroidControlTip", &microContrl::AndroidControlTip)
      .method("voiceChange", &microContrl::voiceChange)
      .method("stopRecorder", &microContrl::stopRecorder)
      .method("next", &microContrl::next)
      .method("voiceCallback", &microContrl::voiceCallback)
      .method("voiceComplete", &microContrl::voiceComplete)
      .method("openMicro_yes", &microContrl::openMicro_yes)
      .method("openMicro_no", &microContrl::openMicro_no)
      .method("controlTip", &microContrl::controlTip)
      .method("openMicro", &microContrl::openMicro)
      .method("closeMicro", &microContrl::closeMicro)
      .method("StartClose", &microContrl::StartClose)
      .method("StopClose", &microContrl::StopClose);
  r.add<GoodGame>("GoodGame").method("Add_hudong", &GoodGame::Add_hudongBound).method("Add_kaikou", &GoodGame::Add_kaikouBound);
  // C++ reserves identifiers that begin with an underscore and a capital, so the class is
  // Timeline_ while its registered name is "_Timeline". The two must not be swapped when searching
  // for either.
  r.add<Timeline_>("_Timeline")
      .field("TgameObject", &Timeline_::TgameObject)
      .field("FgameObject", &Timeline_::FgameObject)
      .field("goodgame", &Timeline_::goodgame)
      .method("TimelineStop", &Timeline_::TimelineStop)
      .method("TimelineBegin", &Timeline_::TimelineBegin)
      .method("TimelineGo", &Timeline_::TimelineGo)
      .method("TimelinePlay", &Timeline_::TimelinePlay)
      .method("GameObject_TimelinePlay", &Timeline_::GameObject_TimelinePlay)
      .method("GoTime", &Timeline_::GoTime)
      .method("gameObjectSetAciveTrue", &Timeline_::gameObjectSetAciveTrue)
      .method("gameObjectSetAciveFalse", &Timeline_::gameObjectSetAciveFalse)
      .method("TimelineAudio", &Timeline_::TimelineAudio)
      .method("Audio", &Timeline_::Audio)
      .method("chooseGameObject", &Timeline_::chooseGameObject)
      .method("chooseGameObjectSetAciveTrue", &Timeline_::chooseGameObjectSetAciveTrue)
      .method("dianji_GameObjectNext", &Timeline_::dianji_GameObjectNext)
      .method("GameObjectNext", &Timeline_::GameObjectNext)
      .method("Sound", &Timeline_::Sound)
      .method("Go", &Timeline_::Go)
      .method("No", &Timeline_::No);
  // The underscore moves here in the same way. TgameObject and FgameObject are listed under
  // "_Timeline" too, but each chain names its members for itself, so an entry added there does not
  // appear here.
  r.add<VideoPlayer_>("_VideoPlayer")
      .field("TgameObject", &VideoPlayer_::TgameObject)
      .field("FgameObject", &VideoPlayer_::FgameObject)
      .method("Video_Stop", &VideoPlayer_::Video_Stop)
      .method("Video_Play", &VideoPlayer_::Video_Play)
      .method("Skip", &VideoPlayer_::Skip)
      .method("UI_Yes", &VideoPlayer_::UI_Yes)
      .method("UI_No", &VideoPlayer_::UI_No);
  r.add<videoControlMain>("videoControlMain")
      .method("openControl", &videoControlMain::openControl)
      .method("userConfirm", &videoControlMain::userConfirm)
      .method("userCancel", &videoControlMain::userCancel);
  // A further class needs its own add call like this one, since the field and method calls chained
  // after an add belong to that class.
  r.add<Next>("Next").method("press", &Next::press);
}

}  // namespace pinyin
