// Scene switches, asynchronous loads, persistent objects and missing scenes.
#include "engine/core/Scene.h"
#include "tests/engine/core/WorldFixture.h"

namespace engine::test {
namespace {

// Its routines run on an object kept across scene switches: ticks shows that a routine was not
// dropped, and the journal line names the scene active when the load's waiter resumed.
class Ticker : public Component {
 public:
  int ticks = 0;
  bool loaded = false;
  Routine ticking() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  Routine awaitLoad(std::shared_ptr<AsyncOperation> op) {
    co_await waitFor(op);
    loaded = true;
    note("load awaited in " + world().activeScene()->name());
  }
};

class CoreScenes : public WorldFixture {
 protected:
  // The two scenes share no object names, so finding A or B tells which one is loaded.
  CoreScenes() {
    world().registry().add<Ticker>("test.Ticker");
    writeScene("one", nlohmann::json::parse(R"({"objects": [
      {"name": "A", "components": [{"type": "test.Probe", "tag": "a"}, {"type": "test.Hook"}],
       "children": [{"name": "AKid"}]}]})"));
    writeScene("two", nlohmann::json::parse(R"({"objects": [
      {"name": "B", "components": [{"type": "test.Probe", "tag": "b"}]}]})"));
  }
  std::string active() { return world().activeScene()->name(); }
};

TEST_F(CoreScenes, LoadSceneSwitchesAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  SceneObject* keeper = world().createObject("Keeper");
  SceneObject* keeperKid = world().createObject("KeeperKid", keeper);
  auto* ticker = keeperKid->addComponent<Ticker>();
  ticker->startRoutine(ticker->ticking());
  world().dontDestroyOnLoad(keeperKid);  // takes its root along
  EXPECT_TRUE(keeper->persistent());
  EXPECT_TRUE(keeperKid->scene()->persistent());
  SceneObject* loose = world().createObject("Loose");
  Ref<SceneObject> looseRef(loose);
  EXPECT_EQ(loose->scene(), world().activeScene());

  // This only asks for the switch: the old scene stays active and A cannot be found until the step
  // ends.
  world().loadScene("one");
  EXPECT_EQ(active(), "Untitled");
  EXPECT_EQ(world().findObject("A"), nullptr);
  step();
  EXPECT_EQ(active(), "one");
  EXPECT_FALSE(looseRef);
  SceneObject* a = world().findObject("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->scene()->name(), "one");
  EXPECT_EQ(world().findPath("A/AKid")->scene()->name(), "one");
  EXPECT_FALSE(a->persistent());
  Ref<SceneObject> aRef(a);

  bool checked = false;
  // The callback is owned by A's component and A dies at the end of the same step, so what it
  // checks is carried out through locals captured by reference.
  a->getComponent<Hook>()->onUpdate = [&] {
    if (checked) return;
    checked = true;
    // Asking in the middle of an update must leave A alive, since its own component is still
    // executing.
    world().loadScene("two");
    EXPECT_EQ(world().findObject("A"), a);
    EXPECT_EQ(active(), "one");
  };
  step();  // A starts here; its update asks for the switch
  ASSERT_TRUE(checked);
  EXPECT_FALSE(aRef);
  EXPECT_EQ(noted("a.onDestroy"), 1u);
  EXPECT_EQ(active(), "two");
  ASSERT_NE(world().findObject("B"), nullptr);
  // The scene "two" and the one holding the persistent objects; "one" has been unloaded.
  EXPECT_EQ(world().loadedScenes().size(), 2u);

  int before = ticker->ticks;
  step(3);
  EXPECT_EQ(world().findObject("Keeper"), keeper);
  EXPECT_EQ(world().findPath("Keeper/KeeperKid"), keeperKid);
  // Exactly one tick per frame: the routine started before both switches is still running, and
  // running once.
  EXPECT_EQ(ticker->ticks, before + 3);
}

TEST_F(CoreScenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  world().loadScene("one");
  step();
  auto* ticker = world().createObject("Waiter")->addComponent<Ticker>();
  // The waiter has to outlive scene "one", or its routine would be dropped before the load
  // completes.
  world().dontDestroyOnLoad(&ticker->object());

  auto op = world().loadSceneAsync("two");
  ASSERT_TRUE(op);
  // Set before the first step, so the load has no frame in which it could activate.
  op->allowSceneActivation = false;
  ticker->startRoutine(ticker->awaitLoad(op));
  EXPECT_FALSE(op->isDone());
  float last = op->progress();
  EXPECT_LT(last, 0.9f);
  // Progress may stand still but not fall, and it must not pass 0.9 while activation is held back.
  for (int i = 0; i < 12; ++i) {
    step();
    EXPECT_GE(op->progress(), last);
    EXPECT_LE(op->progress(), 0.9f);
    last = op->progress();
  }
  EXPECT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(active(), "one");
  EXPECT_FALSE(ticker->loaded);

  op->allowSceneActivation = true;
  // As long as the operation is not done the old scene must be active, so completion and the
  // switch have to fall in the same step. Five frames is the limit.
  for (int i = 0; i < 5 && !op->isDone(); ++i) {
    EXPECT_EQ(active(), "one");
    step();
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->error().empty());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(active(), "two");
  EXPECT_NE(world().findObject("B"), nullptr);
  EXPECT_EQ(world().findObject("A"), nullptr);
  // Gives the waiting routine a further frame in which to resume after the operation is done.
  step();
  EXPECT_TRUE(ticker->loaded);
  EXPECT_EQ(noted("load awaited in two"), 1u);
}

TEST_F(CoreScenes, MissingOrBrokenSceneFailsCleanly) {
  ASSERT_TRUE(files::writeAtomic(assets_ / "scenes/broken.json", std::string_view("{not json")));
  world().loadScene("one");
  step();
  EXPECT_TRUE(world().sceneExists("one"));
  EXPECT_FALSE(world().sceneExists("nope"));
  // A missing file, a file that is not JSON, and a path that would reach the existing one.json by
  // leaving the scenes folder, so the last is refused for its form and not for absence.
  for (std::string name : {"nope", "broken", "../scenes/one"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so that an earlier failure's lines cannot satisfy the check below.
    log_.clear();
    world().loadScene(name);
    step();
    EXPECT_EQ(active(), "one");
    EXPECT_NE(world().findObject("A"), nullptr);
    EXPECT_FALSE(log_.lines().empty());

    auto op = world().loadSceneAsync(name);
    // A failed load must still end: done, with an error text, and with the current scene
    // untouched.
    step(5);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->error().empty());
    EXPECT_EQ(active(), "one");
    EXPECT_NE(world().findObject("A"), nullptr);
  }
  // The log was last cleared for the final name, so this message comes from the path with "..".
  EXPECT_TRUE(log_.contains("scene not found"));
}

}  // namespace
}  // namespace engine::test
