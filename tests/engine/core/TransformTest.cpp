// Rectangle layout: against the parent's rectangle, against the screen under a parent without
// one, and the whole screen for a root. The exit dialog's real template lays out on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/UiDrawList.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

struct Layout {
  Vec2 anchorMin, anchorMax, pivot, position, size;
};
constexpr Layout kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
constexpr Layout kBox{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 140}, {900, 560}};
constexpr Layout kCorner{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}};
constexpr Layout kInset{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -80}};

void apply(Transform& t, const Layout& l) {
  t.setAnchorMin(l.anchorMin);
  t.setAnchorMax(l.anchorMax);
  t.setPivot(l.pivot);
  t.setAnchoredPosition(l.position);
  t.setSizeDelta(l.size);
}

TEST(RectLayout, LaysOutAgainstTheParentRectOrTheScreen) {
  enum class Parent { None, Plain, Rect };
  struct Case {
    const char* name;
    Parent parent;
    Layout layout;
    Rect world;  // lower-left corner and size in world space
  };
  // Plain parent at (100, 50); rectangle parent 800 x 600 centred at (100, 50).
  const std::vector<Case> cases = {
      {"root fills the screen", Parent::None, kBox, {-960, -540, 1920, 1080}},
      {"stretched under a plain parent", Parent::Plain, kStretch, {-860, -490, 1920, 1080}},
      {"centred box under a plain parent", Parent::Plain, kBox, {-350, -90, 900, 560}},
      {"corner-anchored under a plain parent", Parent::Plain, kCorner, {-850, -470, 100, 50}},
      {"inset under a plain parent", Parent::Plain, kInset, {-810, -450, 1820, 1000}},
      {"stretched under a rectangle", Parent::Rect, kStretch, {-300, -250, 800, 600}},
      {"centred box under a rectangle", Parent::Rect, kBox, {-350, -90, 900, 560}},
      {"corner-anchored under a rectangle", Parent::Rect, kCorner, {-290, -230, 100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder data;
    World world{World::Options{PINYIN_ASSETS_DIR, data.path()}};
    SceneObject* parent = nullptr;
    if (c.parent != Parent::None) {
      parent = world.createObject("parent");
      parent->transform().setLocalPosition({100, 50, 0});
      if (c.parent == Parent::Rect) {
        apply(parent->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {800, 600}});
        // A rectangle parent needs a parent of its own to lay out; give it a full-screen root.
        SceneObject* root = world.createObject("root");
        root->transform().makeRect();
        parent->setParent(root);
      }
    }
    SceneObject* o = world.createObject("rect", parent);
    apply(o->transform(), c.layout);
    Vec3 w[4];
    o->transform().worldCorners(w);
    EXPECT_FLOAT_EQ(w[0].x, c.world.x);
    EXPECT_FLOAT_EQ(w[0].y, c.world.y);
    EXPECT_FLOAT_EQ(w[2].x - w[0].x, c.world.width);
    EXPECT_FLOAT_EQ(w[2].y - w[0].y, c.world.height);
    // Moving it in world space moves it by that much, whatever drives its position.
    o->transform().setPosition(o->transform().position() + Vec3{30, -40, 0});
    o->transform().worldCorners(w);
    EXPECT_FLOAT_EQ(w[0].x, c.world.x + 30);
    EXPECT_FLOAT_EQ(w[0].y, c.world.y - 40);
  }
}

// Corners are kept between calls: after any change to the chain they match a fresh copy's.
TEST(RectLayout, KeptCornersFollowEveryChange) {
  test::TempFolder data;
  World world{World::Options{PINYIN_ASSETS_DIR, data.path()}};
  registerEngineTypes(world.registry());
  SceneObject* root = world.createObject("root");
  root->transform().makeRect();
  SceneObject* mid = world.createObject("mid", root);
  apply(mid->transform(), kInset);
  SceneObject* leaf = world.createObject("leaf", mid);
  apply(leaf->transform(), kCorner);
  SceneObject* side = world.createObject("side", root);
  apply(side->transform(), kBox);

  struct Change {
    const char* name;
    void (*apply)(SceneObject& root, SceneObject& mid, SceneObject& leaf, SceneObject& side);
  };
  const std::vector<Change> changes = {
      {"mid resized",
       [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
         m.transform().setSizeDelta({-300, -20});
       }},
      {"mid moved",
       [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
         m.transform().setAnchoredPosition({15, -25});
       }},
      {"mid turned",
       [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
         m.transform().setLocalEulerAngles({0, 0, 30});
       }},
      {"mid scaled",
       [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
         m.transform().setLocalScale({2, 0.5f, 1});
       }},
      {"mid anchors",
       [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
         m.transform().setAnchorMax({0.5f, 1});
       }},
      {"mid pivot",
       [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
         m.transform().setPivot({0, 1});
       }},
      {"root moved",
       [](SceneObject& r, SceneObject&, SceneObject&, SceneObject&) {
         r.transform().setLocalPosition({40, 30, 0});
       }},
      {"leaf to side", [](SceneObject&, SceneObject&, SceneObject& l, SceneObject& s) { l.setParent(&s); }},
      {"side resized",
       [](SceneObject&, SceneObject&, SceneObject&, SceneObject& s) {
         s.transform().setSizeDelta({400, 300});
       }},
      {"leaf back", [](SceneObject&, SceneObject& m, SceneObject& l, SceneObject&) { l.setParent(&m); }},
      {"screen size",
       [](SceneObject&, SceneObject&, SceneObject&, SceneObject&) {
         Transform::setRootRectSize({1280, 720});
       }},
  };
  const Vec2 screen = Transform::rootRectSize();
  Vec3 kept[4], fresh[4];
  for (SceneObject* o : {root, mid, leaf, side}) o->transform().worldCorners(kept);  // fills what is kept
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply(*root, *mid, *leaf, *side);
    leaf->transform().worldCorners(kept);
    SceneObject* copy = world.instantiate(*root);
    ASSERT_TRUE(copy);
    SceneObject* copyLeaf = copy->find(leaf->parent() == mid ? "mid/leaf" : "side/leaf");
    ASSERT_TRUE(copyLeaf);
    copyLeaf->transform().worldCorners(fresh);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(kept[i].x, fresh[i].x) << i;
      EXPECT_FLOAT_EQ(kept[i].y, fresh[i].y) << i;
    }
    EXPECT_EQ(leaf->transform().rect(), copyLeaf->transform().rect());
    world.destroy(copy);
    // Fill what is kept again: the copy counted as a change.
    for (SceneObject* o : {root, mid, leaf, side}) o->transform().worldCorners(kept);
  }
  Transform::setRootRectSize(screen);
}

// An object that becomes a rectangle (a UI component added) stays where it was, also when it was
// a root and is put under a parent afterwards.
TEST(RectLayout, BecomingARectangleKeepsTheLocalPosition) {
  enum class Parent { None, Plain, Rect };
  for (Parent kind : {Parent::None, Parent::Plain, Parent::Rect}) {
    SCOPED_TRACE(static_cast<int>(kind));
    test::TempFolder data;
    World world{World::Options{PINYIN_ASSETS_DIR, data.path()}};
    SceneObject* parent = world.createObject("parent");
    if (kind == Parent::Rect) parent->transform().setSizeDelta({800, 600});
    SceneObject* o = world.createObject("o", kind == Parent::None ? nullptr : parent);
    o->transform().setLocalPosition({30, 40, 2});
    o->transform().makeRect();
    EXPECT_EQ(o->transform().localPosition(), (Vec3{30, 40, 2}));
    if (kind == Parent::None) {
      o->setParent(parent);
      EXPECT_EQ(o->transform().localPosition(), (Vec3{30, 40, 2}));
    }
  }
}

// The exit dialog is a canvas under the persistent framework object, which has no rectangle: its
// box and both buttons are drawn inside the screen, and a press there lands on the button.
TEST(RectLayout, ExitDialogTemplateIsOnTheScreen) {
  test::TempFolder data;
  World world{World::Options{PINYIN_ASSETS_DIR, data.path()}};
  registerEngineTypes(world.registry());
  auto t = world.resources().load<Template>("framwork/perfab/GLOBAL_DATA");
  ASSERT_TRUE(t);
  SceneObject* global = world.instantiate(*t);
  ASSERT_TRUE(global);
  world.step(1.0f / 64);
  SceneObject* panel = global->find("outApp/Panel");
  ASSERT_TRUE(panel);
  panel->setActive(true);

  const Vec2 screen = Transform::rootRectSize();
  std::vector<UiDrawItem> items = collectUiDrawList(world);
  for (const char* path : {"box", "box/close", "box/goOut"}) {
    SCOPED_TRACE(path);
    SceneObject* o = panel->find(path);
    ASSERT_TRUE(o);
    const UiDrawItem* item = nullptr;
    for (auto& i : items)
      if (&i.graphic->object() == o) item = &i;
    ASSERT_TRUE(item) << "not drawn";
    Vec2 lo = item->corners[0], hi = item->corners[2];
    EXPECT_GE(lo.x, 0);
    EXPECT_GE(lo.y, 0);
    EXPECT_LE(hi.x, screen.x);
    EXPECT_LE(hi.y, screen.y);
    EXPECT_GT(hi.x - lo.x, 300);
    EXPECT_GT(hi.y - lo.y, 100);
    if (o->getComponent<Button>()) {
      SceneObject* hit = raycastUi(world, (lo + hi) * 0.5f);
      ASSERT_TRUE(hit);
      EXPECT_EQ(EventSystem::handlerFor(hit), o);
    }
  }
  // The box sits in the middle of the screen.
  Vec3 w[4];
  panel->find("box")->transform().worldCorners(w);
  EXPECT_FLOAT_EQ((w[0].x + w[2].x) * 0.5f, 0);
  EXPECT_FLOAT_EQ((w[0].y + w[2].y) * 0.5f, 0);
}

}  // namespace
}  // namespace engine
