// Drag helpers: the box drag through the first touch, offset drags that snap back and succeed on
// contact, and the gem that flies into the furnace.
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "lessonkit/GoodGame.h"
#include "lessonkit/LessonSteps.h"
#include "lessonkit/touchControl.h"
#include "support/AppFixture.h"

namespace pinyin::test {

class DragTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    canvas = world().createObject("canvas");
    canvas->addComponent<engine::Canvas>();
  }
  // Screen point (reference pixels, lower-left origin) for a canvas position.
  static engine::Vec2 screen(engine::Vec2 canvasPoint) { return {canvasPoint.x + 960, canvasPoint.y + 540}; }
  engine::SceneObject* canvas = nullptr;
};

TEST_F(DragTest, BoxDragArrivesOnlyStrictlyInsideTheBox) {
  auto* ctrlObj = world().createObject("drag", canvas);
  auto* tl = world().createObject("TL", ctrlObj);
  auto* br = world().createObject("BR", ctrlObj);
  tl->transform().setPosition({100, 100, 0});
  br->transform().setPosition({300, -100, 0});
  auto* ctrl = ctrlObj->addComponent<touchControl>();
  ctrl->TLObj = tl;
  ctrl->BRObj = br;
  auto* item = world().createObject("letter", canvas);
  item->transform().setSizeDelta({80, 60});
  auto* anim = world().createObject("look", item)->addComponent<engine::Animator>();
  int arrivals = 0;
  item->addComponent<engine::Button>()->onClick.addListener([&] { ++arrivals; });
  item->addComponent<iTouch>()->canvas = canvas->getComponent<engine::Canvas>();
  step(2);
  const engine::Vec3 home = item->transform().position();

  auto drag = [&](engine::Vec2 to) {
    world().events().pressObject(world(), *item, screen({0, 0}));
    world().input().setPointer(screen({0, 0}), true);
    step(1);
    // The object rides 60 (its height) above the finger.
    world().input().setPointer(screen({to.x, to.y - 60}), true);
    world().events().dragTo(world(), item, screen({to.x, to.y - 60}));
    step(1);
  };
  drag({100, 0});  // on the left border: not inside
  EXPECT_EQ(arrivals, 0);
  EXPECT_FLOAT_EQ(anim->speed, 0);  // held: its look pauses
  EXPECT_NEAR(item->transform().position().x, 100, 1e-3);
  world().events().releaseObject(world(), item, screen({100, -60}));
  world().input().setPointer(screen({100, -60}), false);
  step(1);
  EXPECT_FLOAT_EQ(anim->speed, 1);
  // A drop outside the box is a wrong answer: a shake, a sound, and the glide home.
  EXPECT_TRUE(log_->contains("再试一次：letter"));
  advance(iTouch::kHomeSeconds + 0.1);
  EXPECT_LT((item->transform().position() - home).length(), 1e-3f);
  EXPECT_TRUE(log_->contains("回到原位：letter"));
  drag({200, 0});
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(ctrl->touchObj);
}

TEST_F(DragTest, OffsetDragSnapsBackAndSucceedsOnContact) {
  auto* obj = world().createObject("mofashi");
  obj->transform().setPosition({1, 1, 0});
  auto* d = obj->addComponent<dy_mofashi>();
  auto* other = world().createObject("target")->addComponent<engine::BoxCollider2D>();
  step(2);
  d->onMouseDown();
  d->onMouseDrag();
  EXPECT_EQ(obj->transform().position(), (engine::Vec3{1, 1, 0}));  // not allowed yet
  d->startTuoDong();
  d->onMouseDown();
  world().input().setPointer({1200, 700}, true);
  step(1);
  d->onMouseDrag();
  EXPECT_NE(obj->transform().position(), (engine::Vec3{1, 1, 0}));
  d->onMouseUp();
  EXPECT_EQ(obj->transform().position(), (engine::Vec3{1, 1, 0}));
  int before = GoodGame::instance ? GoodGame::instance->hudong : 0;
  Timeline_::Stop_key = true;
  d->onTriggerEnter2D(*other);
  EXPECT_FALSE(Timeline_::Stop_key);
  EXPECT_FALSE(d->TuoDong);
  if (GoodGame::instance) {
    EXPECT_EQ(GoodGame::instance->hudong, before + 1);
  }
}

TEST_F(DragTest, GemFliesIntoTheFurnaceAndTheWaterFades) {
  auto* furnace = world().createObject("luzi");
  furnace->transform().setPosition({2, 0, 0});
  auto* furnaceCollider = furnace->addComponent<engine::BoxCollider2D>();
  auto* water = world().createObject("shui")->addComponent<engine::SpriteRenderer>();
  water->color = {1, 1, 1, 1};
  auto* gem = world().createObject("baoshi");
  auto* g = gem->addComponent<baoshi>();
  g->luzi = furnace;
  g->shui = water;
  g->R = 0.5f;
  g->G = 0.5f;
  g->B = 1;
  g->A = 1;
  step(2);
  g->onTriggerEnter2D(*furnaceCollider);
  EXPECT_TRUE(g->move);
  advance(1.0);
  EXPECT_NEAR(gem->transform().position().x, 1.0f, 0.05f);
  EXPECT_LE(gem->transform().localScale().x, 0.02f);
  advance(1.05);
  EXPECT_EQ(gem->transform().position(), (engine::Vec3{2, 0, 0}));  // exactly at the furnace
  EXPECT_GE(gem->transform().localScale().x, 0.0f);
  EXPECT_TRUE(g->color || !gem->activeSelf());
  advance(0.6);
  EXPECT_FALSE(gem->activeSelf());
  EXPECT_LE(water->color.r, 0.5f);
}

}  // namespace pinyin::test
