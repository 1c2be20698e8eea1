// Object and component lifecycle: creation hooks, starts, frame and fixed callbacks, destroy.
#include "engine/resources/Template.h"
#include "tests/engine/core/WorldFixture.h"

namespace engine::test {
namespace {

using CoreLifecycle = WorldFixture;

// Pins down when component hooks run in relation to frames, visibility and destruction. Probe
// writes lines such as b.onDisable to a shared journal, which tests compare whole, count with
// noted or order with indexOf. Hook runs a lambda during its update, so a test can act in the
// middle of a frame. Frames pass only when a test steps the world, which makes it possible to
// check what happens at once and what waits.
TEST_F(CoreLifecycle, DestroyTakesTheSubtreeAtTheEndOfTheFrame) {
  SceneObject* a = world().createObject("A");
  SceneObject* b = world().createObject("B", a);
  SceneObject* c = world().createObject("C", b);
  b->addComponent<Probe>("b");
  Probe* probeC = c->addComponent<Probe>("c");
  // Added after both probes. The count of 2 checked inside the lambda holds only if C's probe
  // updates before this hook in the frame.
  Hook* hook = a->addComponent<Hook>();
  step();
  // Refs turn false once their target is gone. After the frame the test asks these and no longer
  // touches the raw pointers b, c and probeC.
  Ref<SceneObject> refB(b), refC(c);
  Ref<Probe> refProbe(probeC);

  bool sameFrameChecked = false;
  hook->onUpdate = [&] {
    // Keeps the destroy to a single run should the hook update again. The flag also proves
    // afterwards that the checks in the lambda ran.
    if (sameFrameChecked) return;
    sameFrameChecked = true;
    world().destroy(b);
    // Still there for the rest of this frame.
    EXPECT_EQ(world().findObject("B"), b);
    EXPECT_EQ(world().findPath("A/B/C"), c);
    EXPECT_EQ(a->find("B/C"), c);
    EXPECT_TRUE(refB && refC && refProbe);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(noted("c.onDisable"), 0u);
    EXPECT_EQ(probeC->updates, 2);  // updated this frame too
  };
  // The journal is compared whole at the end, so the awake and enable lines from the setup must go
  // first.
  journal().clear();
  step();
  ASSERT_TRUE(sameFrameChecked);

  EXPECT_FALSE(refB);
  EXPECT_FALSE(refC);
  EXPECT_FALSE(refProbe);
  EXPECT_EQ(world().findObject("B"), nullptr);
  EXPECT_EQ(world().findPath("A/B"), nullptr);
  EXPECT_EQ(a->childCount(), 0u);
  // Every disable before any destroy; deepest destroyed first.
  EXPECT_EQ(journal(), (std::vector<std::string>{"b.onDisable", "c.onDisable", "c.onDestroy", "b.onDestroy"}));
}

TEST_F(CoreLifecycle, DestroyedComponentLeavesItsObject) {
  SceneObject* o = world().createObject("O");
  Probe* p = o->addComponent<Probe>("p");
  Ref<Probe> ref(p);
  step();
  world().destroy(p);
  // Destroying a component is deferred like destroying an object: it is still found until the
  // frame has run.
  EXPECT_EQ(o->getComponent<Probe>(), p);
  step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->getComponent<Probe>(), nullptr);
  EXPECT_TRUE(o->components().empty());
  EXPECT_EQ(world().findObject("O"), o);
  EXPECT_LT(indexOf("p.onDisable"), indexOf("p.onDestroy"));
}

// awake and onEnable run inside addComponent, while start waits for the next frame. That gap lets
// the creator set fields that start can rely on.
TEST_F(CoreLifecycle, CreationHooksAtOnceStartOnceBeforeTheFirstUpdate) {
  SceneObject* o = world().createObject("O");
  Probe* p = o->addComponent<Probe>("p");
  EXPECT_EQ(journal(), (std::vector<std::string>{"p.awake", "p.onEnable"}));
  p->value = 5;  // set by the creator after creation
  step();
  EXPECT_EQ(p->valueAtStart, 5);
  EXPECT_EQ(p->updates, 1);
  step(3);
  EXPECT_EQ(noted("p.start"), 1u);
  // One update from the first step and three from step(3).
  EXPECT_EQ(p->updates, 4);
}

TEST_F(CoreLifecycle, ComponentOfAHiddenObjectStartsWhenFirstShown) {
  SceneObject* parent = world().createObject("Parent");
  parent->setActive(false);
  SceneObject* child = world().createObject("Child", parent);
  Probe* p = child->addComponent<Probe>("p");
  step(3);
  EXPECT_EQ(noted("p.start"), 0u);
  EXPECT_EQ(noted("p.onEnable"), 0u);
  EXPECT_EQ(p->updates, 0);
  // The child's own flag stays true. It is hidden only through its parent, and that alone holds
  // back enable, start and updates.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->setActive(true);
  // setActive runs the hooks at once, with no step between. Only start and update wait for the
  // frame.
  EXPECT_EQ(noted("p.awake"), 1u);
  EXPECT_EQ(noted("p.onEnable"), 1u);
  EXPECT_LT(indexOf("p.awake"), indexOf("p.onEnable"));
  step();
  EXPECT_EQ(noted("p.start"), 1u);
  EXPECT_EQ(p->updates, 1);

  parent->setActive(false);
  EXPECT_EQ(noted("p.onDisable"), 1u);
  step(2);
  EXPECT_EQ(p->updates, 1);
  parent->setActive(true);
  step();
  EXPECT_EQ(noted("p.onEnable"), 2u);
  EXPECT_EQ(noted("p.start"), 1u);
  // One update before hiding, none in the two hidden frames, one after showing again.
  EXPECT_EQ(p->updates, 2);
}

// The probe is already awake and enabled when its object is hidden, so the pending start must be
// held back and not dropped.
TEST_F(CoreLifecycle, HiddenBeforeItsStartStartsOnlyWhenShownAgain) {
  SceneObject* o = world().createObject("O");
  Probe* p = o->addComponent<Probe>("p");
  o->setActive(false);
  step(2);
  EXPECT_EQ(noted("p.start"), 0u);
  o->setActive(true);
  step();
  EXPECT_EQ(noted("p.start"), 1u);
  EXPECT_EQ(p->updates, 1);
}

TEST_F(CoreLifecycle, InstantiatedBatchAwakesBeforeItStartsAndStartSeesCreatorFields) {
  Template t;
  t.root = nlohmann::json::parse(R"({
    "name": "Card",
    "components": [{"type": "test.Probe", "tag": "root"}],
    "children": [{"name": "Face", "components": [{"type": "test.Probe", "tag": "face"}]},
                 {"name": "Back", "components": [{"type": "test.Probe", "tag": "back"}]}]
  })");
  SceneObject* holder = world().createObject("Holder");
  Hook* hook = holder->addComponent<Hook>();
  SceneObject* clone = nullptr;
  SceneObject* copy = nullptr;
  hook->onUpdate = [&] {
    // The hook updates again in the second step. Without this return it would instantiate another
    // batch and spoil the counts.
    if (clone) return;
    clone = world().instantiate(t);
    // A failed ASSERT leaves only the lambda, so the pointer is checked again after the step.
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(noted("root.awake") + noted("face.awake") + noted("back.awake"), 3u);
    EXPECT_EQ(noted("root.start"), 0u);
    clone->getComponent<Probe>()->value = 7;
    clone->find("Back")->getComponent<Probe>()->value = 8;
    // Copies the clone before any start has run, so Back carries over its 8 while the root's 7 is
    // replaced by 9 on the next line.
    copy = world().instantiate(*clone);
    copy->getComponent<Probe>()->value = 9;
  };
  step();
  ASSERT_NE(clone, nullptr);
  // Objects made during an update do not start in that same frame.
  EXPECT_EQ(noted("root.start"), 0u);
  step();
  // The clone and its copy both have a probe tagged root, hence two.
  EXPECT_EQ(noted("root.start"), 2u);
  EXPECT_EQ(clone->getComponent<Probe>()->valueAtStart, 7);
  EXPECT_EQ(clone->find("Back")->getComponent<Probe>()->valueAtStart, 8);
  EXPECT_EQ(copy->getComponent<Probe>()->valueAtStart, 9);
  EXPECT_EQ(copy->find("Back")->getComponent<Probe>()->valueAtStart, 8);  // copied field
  // 1 << 30 lies above any index here, so the first start found replaces it. lastAwake needs no
  // max because the scan runs upwards.
  int lastAwake = 0, firstStart = 1 << 30;
  for (int i = 0; i < static_cast<int>(journal().size()); ++i) {
    const auto& l = journal()[i];
    if (l.ends_with(".awake")) lastAwake = i;
    if (l.ends_with(".start")) firstStart = std::min(firstStart, i);
  }
  EXPECT_LT(lastAwake, firstStart);
}

TEST_F(CoreLifecycle, FixedStepsOverASecond) {
  struct Case {
    float fixedDelta;
    unsigned long long steps;
  };
  // The count is one second divided by the delta: 1 / 0.02 = 50, 1 / 0.05 = 20. Values such as
  // 0.02f have no exact binary form, so rounding must not lose or add a step over the 64 frames.
  for (const Case& c : {Case{0.02f, 50}, Case{0.05f, 20}, Case{0.1f, 10}, Case{1.0f / 32, 32}}) {
    SCOPED_TRACE(c.fixedDelta);
    // A new world for each case starts with its clock and step count at zero.
    World w({assets_.path(), data_.path()});
    w.registry().add<Probe>("test.Probe");
    w.time().setFixedDeltaTime(c.fixedDelta);
    Probe* p = w.createObject("O")->addComponent<Probe>();
    for (int i = 0; i < 64; ++i) w.step(kFrame);
    EXPECT_EQ(w.time().frameCount(), 64u);
    EXPECT_DOUBLE_EQ(w.time().time(), 1.0);
    EXPECT_EQ(w.time().fixedStepCount(), c.steps);
    EXPECT_EQ(p->fixedUpdates, static_cast<int>(c.steps));
    EXPECT_EQ(p->updates, 64);
  }
  world_.reset();  // the fixture's world is no longer current
}

// Disabling a component acts like hiding its object: onDisable runs at once, updates pause, and
// enabling it again does not repeat start.
TEST_F(CoreLifecycle, DisabledComponentGetsNoFrameCallbacks) {
  SceneObject* o = world().createObject("O");
  Probe* p = o->addComponent<Probe>("p");
  step();
  p->setEnabled(false);
  EXPECT_EQ(noted("p.onDisable"), 1u);
  EXPECT_FALSE(p->isActiveAndEnabled());
  step(2);
  EXPECT_EQ(p->updates, 1);
  p->setEnabled(true);
  step();
  EXPECT_EQ(p->updates, 2);
  EXPECT_EQ(noted("p.start"), 1u);
}

}  // namespace
}  // namespace engine::test
