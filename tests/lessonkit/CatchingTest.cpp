// The catching mechanics of the initials' games: the ray on the insect layer, the falling insect
// and the end of a catching step.
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "lessonkit/catching.h"
#include "support/AppFixture.h"

namespace pinyin::test {

class CatchingTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boot();
    step(2);
    insects = world().createObject("chongzi_All");
  }
  engine::SceneObject* insect(const char* name, engine::Vec3 at, int layer = engine::kInsectLayer) {
    auto* o = world().createObject(name, insects);
    o->transform().setLocalPosition(at);
    auto* c = o->addComponent<engine::BoxCollider2D>();
    c->size = {1, 1};
    c->layer = layer;
    return o;
  }
  engine::SceneObject* insects = nullptr;
};

TEST_F(CatchingTest, TheRaySeesOnlyTheInsectLayerToTheRight) {
  insect("leaf", {1, 0, 0}, engine::kDefaultLayer);
  auto* bug = insect("bug", {2.5f, 0, 0});
  insect("behind", {-2, 0, 0});
  step();
  struct Case {
    engine::Vec2 from;
    float length;
    engine::SceneObject* expected;
  } cases[] = {{{0, 0}, 3, bug}, {{0, 0}, 1.8f, nullptr}, {{0, 2}, 5, nullptr}, {{2.5f, 0}, 0.1f, bug}};
  for (const Case& k : cases) EXPECT_EQ(kit::rayCatch(world(), k.from, k.length), k.expected) << k.from.x;
}

TEST_F(CatchingTest, ACaughtInsectFallsSpinsAndGoesOneAtATime) {
  auto* first = insect("first", {0, 0, 0});
  auto* second = insect("second", {3, 0, 0});
  kit::FallingInsect fall;
  fall.droptime = fall.resetTo = 1.5f;
  ASSERT_TRUE(fall.take(first));
  EXPECT_FALSE(fall.take(second));  // a second catch while one still falls catches nothing
  for (int i = 0; i < 10; ++i) fall.update(0.1f);
  EXPECT_NEAR(first->transform().localPosition().y, -4.0f, 1e-3f);
  EXPECT_LT(first->transform().localRotation().z, 0);
  EXPECT_FALSE(kit::containerEmpty(insects));
  for (int i = 0; i < 6; ++i) fall.update(0.1f);
  EXPECT_FALSE(fall.falling());
  EXPECT_FLOAT_EQ(fall.droptime, 1.5f);
  EXPECT_TRUE(first->markedForDestroy());
  EXPECT_FALSE(kit::containerEmpty(insects));  // the one being destroyed no longer counts
  ASSERT_TRUE(fall.take(second));
  world().destroy(second);  // gone with a scene change: not touched again
  fall.update(0.1f);
  EXPECT_FALSE(fall.falling());
  EXPECT_TRUE(kit::containerEmpty(insects));
  EXPECT_TRUE(kit::containerEmpty(nullptr));
}

TEST_F(CatchingTest, ClassStateStartsAfreshInEachLoadedScene) {
  kit::PerScene statics;
  EXPECT_TRUE(statics.firstIn(*insects));
  EXPECT_FALSE(statics.firstIn(*insect("second", {0, 0, 0})));
  world().loadScene(world().activeScene()->name());
  step(2);
  auto* again = world().createObject("again");
  EXPECT_TRUE(statics.firstIn(*again));
  EXPECT_FALSE(statics.firstIn(*again));
}

TEST(QuickTapAndDrag, ThresholdsAndOffsets) {
  kit::QuickTap tap;
  tap.dragged(0.05f);
  EXPECT_TRUE(tap.released(0.1f));
  tap.dragged(0.15f);
  EXPECT_FALSE(tap.released(0.1f));  // a long press moved the tool but does not act
  EXPECT_EQ(tap.ClickTime, 0);
  kit::OffsetDrag drag;
  drag.press({1, 1, 0}, {2, 3, 0});
  auto at = drag.follow({5, 5, 0});
  EXPECT_EQ(at, (engine::Vec3{6, 7, 0}));
}

}  // namespace pinyin::test
