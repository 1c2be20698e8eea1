/*
 * Binds the scripts of lesson "a" to the string names under which the engine's type registry knows
 * them. One function walks through the lesson's types, from the controller and the animation
 * handlers to the click, video, writing and drag steps, and gives each its full name, its fields
 * and its callable methods. It handles only types and member pointers, so no lesson object has to
 * exist when it runs. The shared helpers mainFields, registerCommon and registerDrag are not
 * called here, so a field or method added to them does not reach this lesson.
 */
#include "lessons/vowels/a/LessonATypes.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "lessons/vowels/a/animContr.h"
#include "lessons/vowels/a/games.h"
#include "lessons/vowels/a/main.h"
#include "lessons/vowels/a/steps.h"
#include "lessons/vowels/a/writing.h"

namespace pinyin::pinyinIndex::danyunmu::a {

// Each chain starts with the type's full name and then pairs a string with a member pointer. The
// string is the key and the pointer is what it reaches, so a C++ member can be renamed freely
// while its string stays, but changing a string breaks whatever refers to the old one. A new
// member stays unknown to the registry until it gets a line here.
void registerTypes(engine::TypeRegistry& r) {
  // The trailing dot matters, because names are joined by plain concatenation: g + "main" gives
  // "pinyin.pinyinIndex.danyunmu.a.main", and without the dot it would end in "amain".
  const std::string g = "pinyin.pinyinIndex.danyunmu.a.";
  // Many of these fields are the narration clips that animContr picks by member pointer, so a new
  // spoken line needs a member in main, a field here and a handler there. thisStep is a field too,
  // and animContr::openBiHua overwrites it at run time. Note the last entry: the string
  // "playAudios" leads to playAudio, while C++ callers such as animContr use the separate
  // playAudios, which takes a list.
  r.add<main>(g + "main")
      .field("thisStep", &main::thisStep)
      .field("touchComp", &main::touchComp)
      .field("videoPlaySprite", &main::videoPlaySprite)
      .field("videoPauseSprite", &main::videoPauseSprite)
      .field("pinyin_a_line", &main::pinyin_a_line)
      .field("pinyin_a_line2", &main::pinyin_a_line2)
      .field("pinyin_danyunmu_a_zhi_shandong", &main::pinyin_danyunmu_a_zhi_shandong)
      .field("pinyin_danyunmu_a_zhi_fei", &main::pinyin_danyunmu_a_zhi_fei)
      .field("pinyin_danyunmu_a_zhi_speak", &main::pinyin_danyunmu_a_zhi_speak)
      .field("yashui_what_Variant", &main::yashui_what_Variant)
      .field("pinyin_shendiao", &main::pinyin_shendiao)
      .field("py_huayihua", &main::py_huayihua)
      .field("py_huayihua_1", &main::py_huayihua_1)
      .field("py_huayihua_2", &main::py_huayihua_2)
      .field("py_huayihua_3", &main::py_huayihua_3)
      .field("py_huayihua_4", &main::py_huayihua_4)
      .field("danyunmu", &main::danyunmu)
      .field("py_4xian3ge", &main::py_4xian3ge)
      .field("py_danyunmu_a_bihua", &main::py_danyunmu_a_bihua)
      .field("py_danyunmu_a_bihua1", &main::py_danyunmu_a_bihua1)
      .field("py_danyunmu_a_bihua2", &main::py_danyunmu_a_bihua2)
      .field("py_danyunmu_a_bihua1x", &main::py_danyunmu_a_bihua1x)
      .field("py_danyunmu_a_bihua2x", &main::py_danyunmu_a_bihua2x)
      .field("py_mofashi_a_gohome", &main::py_mofashi_a_gohome)
      .field("py_mofashi_a_gohome_drop", &main::py_mofashi_a_gohome_drop)
      .field("mofashi_tuo_a", &main::mofashi_tuo_a)
      .field("sm_b_red_xuanzheyanliao", &main::sm_b_red_xuanzheyanliao)
      .field("goodgame", &main::goodgame)
      .field("mcir__good", &main::mcir__good)
      .field("micro_no", &main::micro_no)
      .method("nextScense", &main::nextScense)
      .method("stopAudios", &main::stopAudios)
      .method("microStar", &main::microStar)
      .method("microStop", &main::microStop)
      .method("voiceChangeCallback", &main::voiceChangeCallback)
      .method("voiceCompleteCallback", &main::voiceCompleteCallback)
      .method("openNextScense", &main::openNextScense)
      .method("hideAllScense", &main::hideAllScense)
      .method("addTap", &main::addTap)
      .method("playAudios", &main::playAudio);
  // Every entry has the same string as its C++ method, and several also share their name with a
  // clip field of main, such as pinyin_shendiao. The two do not collide, since each name belongs
  // to its own type. The helpers showSibling and playSoundA are left out because they serve the
  // other handlers and are not called by name.
  r.add<animContr>(g + "animContr")
      .method("a01", &animContr::a01)
      .method("a03", &animContr::a03)
      .method("pinyin_danyunmu_a_zhi_shandong", &animContr::pinyin_danyunmu_a_zhi_shandong)
      .method("pinyin_danyunmu_a_zhi_fei", &animContr::pinyin_danyunmu_a_zhi_fei)
      .method("pinyin_danyunmu_a_zhi_speak", &animContr::pinyin_danyunmu_a_zhi_speak)
      .method("setAshow", &animContr::setAshow)
      .method("speakA", &animContr::speakA)
      .method("yashui_what_Variant", &animContr::yashui_what_Variant)
      .method("yashuiSpeak", &animContr::yashuiSpeak)
      .method("openVaeiant", &animContr::openVaeiant)
      .method("pinyin_shendiao", &animContr::pinyin_shendiao)
      .method("py_huayihua_1", &animContr::py_huayihua_1)
      .method("py_huayihua_2", &animContr::py_huayihua_2)
      .method("py_huayihua_3", &animContr::py_huayihua_3)
      .method("py_huayihua_4", &animContr::py_huayihua_4)
      .method("pinyin_danyunmu_a_bihua_BG", &animContr::pinyin_danyunmu_a_bihua_BG)
      .method("py_danyunmu_a_fei", &animContr::py_danyunmu_a_fei)
      .method("py_4xian3ge", &animContr::py_4xian3ge)
      .method("py_danyunmu_a_bihua", &animContr::py_danyunmu_a_bihua)
      .method("py_danyunmu_a_bihua1_show", &animContr::py_danyunmu_a_bihua1_show)
      .method("py_danyunmu_a_bihua1", &animContr::py_danyunmu_a_bihua1)
      .method("py_danyunmu_a_bihua2_show", &animContr::py_danyunmu_a_bihua2_show)
      .method("py_danyunmu_a_bihua2", &animContr::py_danyunmu_a_bihua2)
      .method("py_danyunmu_a_bihua1x", &animContr::py_danyunmu_a_bihua1x)
      .method("py_danyunmu_a_bihua2x", &animContr::py_danyunmu_a_bihua2x)
      .method("py_mofashi_a_gohome1", &animContr::py_mofashi_a_gohome1)
      .method("py_mofashi_a_gohome", &animContr::py_mofashi_a_gohome)
      .method("py_mofashi_a_gohome_drop", &animContr::py_mofashi_a_gohome_drop)
      .method("openMicro", &animContr::openMicro)
      .method("closeBaiduVoice", &animContr::closeBaiduVoice)
      .method("openNextScense", &animContr::openNextScense)
      .method("openBiHua", &animContr::openBiHua)
      .method("hideTipGirl", &animContr::hideTipGirl)
      .method("nextClassTip", &animContr::nextClassTip)
      .method("nextClassCanvas", &animContr::nextClassCanvas);
  // Registered without fields, so the object references animContr reads from this step, such as
  // fei and variant, are not filled through the registry.
  r.add<scense02Main>(g + "scense02Main");
  r.add<aClick>(g + "aClick");
  r.add<tongClick>(g + "tongClick").method("onTongClick", &tongClick::onTongClick);
  r.add<scense04Main>(g + "scense04Main")
      .method("setDrawEnable", &scense04Main::setDrawEnable)
      .method("setEnable", &scense04Main::setEnable);
  // The skip method is called onNext here, whereas registerCommon registers nextBtnClick for the
  // other lessons; the two names are not interchangeable.
  r.add<nextBtn>(g + "nextBtn").method("onNext", &nextBtn::onNext);
  r.add<video::videoController>(g + "video.videoController")
      .field("clip", &video::videoController::clip)
      .method("videoPause", &video::videoController::videoPause)
      .method("openControl", &video::videoController::openControl)
      .method("openNextScense", &video::videoController::openNextScense);
  // Two types are called bihuaCallBack, and the "a04." and "a07." parts keep their registered
  // names apart. The spelling changes after the first method, from shengdiao1 to shnegdiao2, and a
  // reference has to match it letter for letter.
  r.add<a04::bihuaCallBack>(g + "a04.bihuaCallBack")
      .method("shengdiao1", &a04::bihuaCallBack::shengdiao1)
      .method("shnegdiao2", &a04::bihuaCallBack::shnegdiao2)
      .method("shnegdiao3", &a04::bihuaCallBack::shnegdiao3)
      .method("shnegdiao4", &a04::bihuaCallBack::shnegdiao4);
  r.add<a07::bihuaCallBack>(g + "a07.bihuaCallBack")
      .method("bihua1Comp", &a07::bihuaCallBack::bihua1Comp)
      .method("bihua2Comp", &a07::bihuaCallBack::bihua2Comp);
  r.add<a08::a08main>(g + "a08.a08main")
      .field("selectRight", &a08::a08main::selectRight)
      .method("rockIsClick", &a08::a08main::rockIsClick)
      .method("openXieZi", &a08::a08main::openXieZi);
  r.add<a09::a09Main>(g + "a09.a09Main");
  // Here touchComp is a method, although main registers a field of the same name.
  r.add<a09::touchCallback>(g + "a09.touchCallback")
      .field("targetPosi", &a09::touchCallback::targetPosi)
      .method("touchComp", &a09::touchCallback::touchComp);
}

}  // namespace pinyin::pinyinIndex::danyunmu::a
