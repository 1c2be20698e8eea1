/*
 * Answers taps on the map's decorations by playing a clip and switching child objects or
 * animations. The handlers share one audio source, which start must set up first, and reach their
 * scene objects through references or the object passed in. Most go through play for sound, and
 * some through swap to exchange two named children. Only eTap undoes its own change, by a timed
 * routine; the other changes stay until another call reverses them.
 */
#include "map/buttonEvent.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace pinyin {

namespace {
// Both prefixes end in a slash because clip names are appended directly.
const std::string k1 = "framwork/pinyin_map/pinyin_1map/";
const std::string k2 = "framwork/pinyin_map/pinyin_2map/";
}  // namespace

void buttonEvent::start() {
  audio_ = object().getComponent<engine::AudioSource>();
  // Reuses a source already on the object, so its settings below are overwritten.
  if (!audio_) audio_ = object().addComponent<engine::AudioSource>();
  audio_->playOnAwake = false;
  audio_->setLoop(false);
  audio_->setVolume(0.3f);
}

void buttonEvent::play(const std::string& path) {
  auto* a = audio_.get();
  // Before start has run there is no source, and the tap stays silent.
  if (!a) return;
  // All sounds share this source, so a new clip takes the place of the previous one.
  a->setClip(world().resources().load<engine::AudioClip>(path));
  a->play();
}

// Each child is looked up by name on its own, so a missing one does not stop the other from being
// switched.
void buttonEvent::swap(engine::SceneObject* parent, const std::string& hide, const std::string& show) {
  if (!parent) return;
  if (auto* h = parent->find(hide)) h->setActive(false);
  if (auto* s = parent->find(show)) s->setActive(true);
}

void buttonEvent::HLBclick() { play(k1 + "pinyin_map1_huluoboa"); }

void buttonEvent::GJclick(engine::SceneObject* obj) {
  play(k1 + "pinyin_map1_ji");
  if (auto* t = obj ? obj->getComponent<engine::Timeline>() : nullptr) {
    // Stopped before playing because the timeline may still be running from an earlier tap.
    t->stop();
    t->play();
  }
}

void buttonEvent::XTZclick(engine::SceneObject* obj) {
  play(k1 + "pinyin_map1_xiaotuzi");
  // The pointer is hidden even when no object is passed, and nothing in this class shows it again.
  if (auto* p = XTZpointer.get()) p->setActive(false);
  if (auto* a = obj ? obj->getComponent<engine::Animator>() : nullptr) a->setTrigger("dianji");
}

void buttonEvent::eTap() {
  play(k1 + "pinyin_map1_e");
  auto* e = eParent.get();
  if (!e) return;
  // Relies on child order: child 0 is the resting look and child 1 the tapped one.
  if (auto* c0 = e->child(0)) c0->setActive(false);
  if (auto* c1 = e->child(1)) c1->setActive(true);
  startRoutine(eReset(eWaitTime));
}

engine::Routine buttonEvent::eReset(float seconds) {
  co_await engine::seconds(seconds);
  // The reference is read again after the wait, since the object may have gone in the meantime.
  if (auto* e = eParent.get()) {
    if (auto* c0 = e->child(0)) c0->setActive(true);
    if (auto* c1 = e->child(1)) c1->setActive(false);
  }
}

void buttonEvent::treeClick() { play("framwork/pinyin_map/pinyin_map_zhihuishu_kekeke"); }

void buttonEvent::YHCclick() {
  auto* y = yhcObj.get();
  if (!y) return;
  y->setActive(false);
  // The flying object is found through the parent, so it can be shown although yhcObj itself is
  // now inactive.
  if (auto* p = y->parent())
    if (auto* fly = p->find("pinyin_map2_yinghuochong_fei")) fly->setActive(true);
}

void buttonEvent::YHCdestroy() {
  if (auto* y = yhcObj.get())
    if (auto* p = y->parent()) p->setActive(false);
}

void buttonEvent::QWclick() {
  play(k2 + "pinyin_map2_qinwa");
  swap(QWobj.get(), "qingwa_wait", "pinyin_map2_qingwa0001");
}

void buttonEvent::QWCdestroy() {
  if (auto* q = QWobj.get()) q->setActive(false);
}

void buttonEvent::HUAclick() { swap(HUAobj.get(), "huajingzhi", "huakai"); }
// Exact reverse of HUAclick, with the same two child names in swapped order.
void buttonEvent::resetHua() { swap(HUAobj.get(), "huakai", "huajingzhi"); }

void buttonEvent::wuyaClick(engine::SceneObject* obj) {
  play(k1 + "pinyin_map1_qimiduoduo");
  if (auto* t = obj ? obj->getComponent<engine::Timeline>() : nullptr) t->play();
}

void buttonEvent::daidaiClick(engine::SceneObject* obj) {
  play(k2 + "pinyin_map2_daidai_a");
  if (auto* a = obj ? obj->getComponent<engine::Animator>() : nullptr) a->setTrigger("dianji");
}

void buttonEvent::huaCllick(engine::SceneObject* obj) {
  if (!obj) return;
  // Uses the same child order as eTap, but without a timer to switch back.
  if (auto* c0 = obj->child(0)) c0->setActive(false);
  if (auto* c1 = obj->child(1)) c1->setActive(true);
}

void buttonEvent::baoshiClick() { play(k2 + "pinyin_map2_daidai_b"); }

}  // namespace pinyin
