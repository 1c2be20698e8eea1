/*
 * Drives a bird that fetches one insect at a time. A tap on an insect closes further taps through
 * Dianji and calls flyTo(); update() then moves the bird until the insect's collision handler
 * calls take(), which turns it home. arrive() opens taps again. The flight state is static, so
 * insects and bird read the same fei, back and chongzi.
 */
#include "lessons/initials/b/BirdGame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "lessonkit/catching.h"

namespace pinyin::shenmu::b07 {

namespace {
// Moves p towards target by at most step; true once it stands there.
bool stepTowards(engine::Transform& t, engine::Vec3 target, float step) {
  engine::Vec3 p = t.position();
  engine::Vec3 d{target.x - p.x, target.y - p.y, 0};
  float len = d.length();
  // Also catches a distance of zero, so the division below never has a zero length.
  if (len <= step) {
    t.setPosition({target.x, target.y, p.z});
    return true;
  }
  // With a step of 0.14 and an offset of (3, 4), the length is 5 and the move is (0.084, 0.112).
  t.setPosition({p.x + d.x * step / len, p.y + d.y * step / len, p.z});
  return false;
}
}  // namespace

void Niao::start() {
  // Static state outlives a scene, so the first bird of a new one clears what the last flight
  // left.
  if (scene.firstIn(object())) {
    fei = back = false;
    chongzi.reset();
  }
  Ps = transform().position();
  if (!anim) anim = object().getComponent<engine::Animator>();
}

bool Niao::free() const { return object().activeInHierarchy() && !fei && !back && kit::containerEmpty(&object()); }

void Niao::flyTo(engine::SceneObject& insect) {
  chongzi = &insect;
  fei = true;
  if (auto* a = anim.get()) {
    a->setBool("idle", false);
    a->setBool("fei", true);
  }
}

void Niao::take(engine::SceneObject& insect) {
  if (auto* s = insect.getComponent<engine::AudioSource>(); s && s->clip) s->play();
  // As a child of the bird the insect keeps free() false and holds back the move-on until it is
  // destroyed 0.7 s later.
  insect.setParent(&object());
  insect.transform().setLocalPosition({0.25f, -0.35f, 0});
  insect.transform().setLocalScale({0.8f, 0.7f, 0});
  engine::Log::info("销毁虫子");
  engine::Ref<engine::SceneObject> carried = &insect;
  invokeLater(0.7, [this, carried] {
    if (auto* o = carried.get()) world().destroy(o);
  });
  back = true;
  transform().setLocalEulerAngles({0, 180, -70});
}

void Niao::arrive() {
  if (auto* a = anim.get()) {
    a->setBool("idle", true);
    a->setBool("fei", false);
  }
  transform().setLocalEulerAngles({0, 0, 0});
  ChongZi::Dianji = true;
  back = false;
  engine::Log::info("小鸟回到家");
}

void Niao::update() {
  float step = speed * world().time().deltaTime();
  if (fei && !back) {
    if (auto* target = chongzi.get(); target && !target->markedForDestroy())
      stepTowards(transform(), target->transform().position(), step);
    else
      back = true;  // the insect went away before the bird got there
  }
  // Runs in the same frame in which the target was lost, so the bird turns round without a pause.
  if (back) {
    fei = false;
    if (stepTowards(transform(), Ps, step)) arrive();
  }
  if (!movedOn_ && kit::containerEmpty(chongzi_All.get()) && kit::containerEmpty(&object())) {
    movedOn_ = true;
    kit::moveOn(FgameObject.get(), TgameObject.get());
  }
}

void ChongZi::start() {
  if (scene.firstIn(object())) Dianji = true;
}

void ChongZi::onMouseUpAsButton() {
  auto* bird = niao.get();
  if (!Dianji || !bird || !bird->free()) return;
  Dianji = false;
  bird->flyTo(object());
  kit::starAndCount();
}

void ChongZi::onTriggerEnter2D(engine::Collider2D& other) {
  auto* bird = niao.get();
  if (!bird || &other.object() != &bird->object() || Niao::chongzi.get() != &object() || !Niao::fei) return;
  // fei stays true until the bird's next update, so a second contact before then would take the
  // insect twice.
  if (object().parent() == &bird->object()) return;  // already carried
  bird->take(object());
}

void sm_b_Tong::GameObjectNext() {
  kit::moveOn(FgameObject.get(), TgameObject.get());
  kit::starAndCount();
}

}  // namespace pinyin::shenmu::b07
