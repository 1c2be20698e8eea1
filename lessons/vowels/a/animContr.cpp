/*
 * Handlers that turn named events of the lesson's animations into speech and scene changes. Most
 * go through main::instance: say reads one clip member of the live controller and passes it to
 * playAudios as a list of one. Others show or hide siblings of their own object, or objects held
 * by the scense02Main found through the parents. Each lookup is checked, so a handler whose target
 * is absent skips that part.
 */
#include "lessons/vowels/a/animContr.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "lessons/vowels/a/main.h"
#include "lessons/vowels/a/steps.h"
#include "net/mySdk.h"

namespace pinyin::pinyinIndex::danyunmu::a {

namespace {
// Takes a pointer to member rather than a clip, so the clip is read from whichever main is live at
// the call: say(&main::danyunmu) ends as playAudios({m->danyunmu}).
void say(const ClipPtr main::*clip) {
  if (auto* m = main::instance.get()) m->playAudios({m->*clip});
}
void hide(const engine::Ref<engine::SceneObject>& o) {
  if (auto* p = o.get()) p->setActive(false);
}
}  // namespace

void animContr::showSibling(const std::string& name, bool show) {
  if (auto* parent = object().parent())
    if (auto* s = parent->find(name)) s->setActive(show);
}

// The cast yields null both for a missing resource and for one that is not an audio clip; that is
// logged, and the list passed on then holds a null clip.
void animContr::playSoundA() {
  auto clip = std::dynamic_pointer_cast<engine::AudioClip>(world().resources().load(kSoundA));
  if (!clip) engine::Log::info(std::string("找不到读音：") + kSoundA);
  if (auto* m = main::instance.get()) m->playAudios({clip});
}

void animContr::a01() { say(&main::pinyin_a_line); }
void animContr::a03() { say(&main::pinyin_a_line2); }
void animContr::pinyin_danyunmu_a_zhi_shandong() { say(&main::pinyin_danyunmu_a_zhi_shandong); }
void animContr::pinyin_danyunmu_a_zhi_fei() { say(&main::pinyin_danyunmu_a_zhi_fei); }

void animContr::pinyin_danyunmu_a_zhi_speak() {
  say(&main::pinyin_danyunmu_a_zhi_speak);
  setAshow();
}

void animContr::setAshow() {
  showSibling("pinyin_danyunmu_a_zhi_shandong", true);
  object().setActive(false);
  say(&main::pinyin_danyunmu_a_zhi_shandong);
}

void animContr::speakA() { say(&main::pinyin_danyunmu_a_zhi_speak); }

// The clip is spoken even when no scense02Main is found; only hiding fei depends on it.
void animContr::yashui_what_Variant() {
  if (auto* step = object().getComponentInParent<scense02Main>()) hide(step->fei);
  say(&main::yashui_what_Variant);
}

void animContr::yashuiSpeak() {
  auto* step = object().getComponentInParent<scense02Main>();
  if (!step) return;
  hide(step->yashui);
  hide(step->line);
  hide(step->shan);
  if (auto* s = step->yashui_speak.get()) s->setActive(true);
  // fei stays active here and only its animator flags change; yashui_what_Variant is the handler
  // that hides it.
  if (auto* f = step->fei.get())
    if (auto* anim = f->getComponent<engine::Animator>()) {
      anim->setBool("stop", true);
      anim->setBool("star", false);
    }
}

// Counterpart of yashuiSpeak: it hides the yashui_speak object shown there and puts variant in its
// place.
void animContr::openVaeiant() {
  auto* step = object().getComponentInParent<scense02Main>();
  if (!step) return;
  hide(step->yashui_speak);
  if (auto* v = step->variant.get()) v->setActive(true);
}

void animContr::pinyin_shendiao() { say(&main::pinyin_shendiao); }
void animContr::py_huayihua_1() { say(&main::py_huayihua_1); }
void animContr::py_huayihua_2() { say(&main::py_huayihua_2); }
void animContr::py_huayihua_3() { say(&main::py_huayihua_3); }
void animContr::py_huayihua_4() { say(&main::py_huayihua_4); }
void animContr::pinyin_danyunmu_a_bihua_BG() { say(&main::py_huayihua); }
void animContr::py_danyunmu_a_fei() { say(&main::danyunmu); }
void animContr::py_4xian3ge() { say(&main::py_4xian3ge); }
void animContr::py_danyunmu_a_bihua() { say(&main::py_danyunmu_a_bihua); }
void animContr::py_danyunmu_a_bihua1_show() { showSibling("py_danyunmu_a_bihua1", true); }
void animContr::py_danyunmu_a_bihua1() { say(&main::py_danyunmu_a_bihua1); }
void animContr::py_danyunmu_a_bihua2_show() { showSibling("py_danyunmu_a_bihua2", true); }
void animContr::py_danyunmu_a_bihua2() { say(&main::py_danyunmu_a_bihua2); }
// Plays the kSoundA resource, not the main field of the same name.
void animContr::py_danyunmu_a_bihua1x() { playSoundA(); }
void animContr::py_danyunmu_a_bihua2x() { playSoundA(); }
void animContr::py_mofashi_a_gohome1() { playSoundA(); }
void animContr::py_mofashi_a_gohome() { say(&main::py_mofashi_a_gohome); }
void animContr::py_mofashi_a_gohome_drop() { say(&main::py_mofashi_a_gohome_drop); }

void animContr::openMicro() {
  if (auto* m = main::instance.get()) m->microStar();
}

// Goes straight to the SDK, whereas openMicro starts listening through main.
void animContr::closeBaiduVoice() {
  if (auto* sdk = mySdk::instance.get()) sdk->voicePause();
}

void animContr::openNextScense() {
  if (auto* m = main::instance.get()) m->nextScense();
}

// Sets the step number alone; unlike openNextScense it does not call nextScense.
void animContr::openBiHua() {
  if (auto* m = main::instance.get()) m->thisStep = 2;
}

void animContr::hideTipGirl() { showSibling("qimiduoduo_huishou_rw_mawei", false); }
void animContr::nextClassTip() { showSibling("py_zhaohuan_o", true); }

// "goodgame" names the sibling object, while main::goodgame is the clip; a missing sibling does
// not keep the clip from being spoken.
void animContr::nextClassCanvas() {
  showSibling("goodgame", true);
  say(&main::goodgame);
}

}  // namespace pinyin::pinyinIndex::danyunmu::a
