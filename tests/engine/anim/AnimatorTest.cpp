// Animator: transitions on triggers and bools, speed, seeking, events at times, replay on show,
// and controllers authored in scene files.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "tests/engine/anim/MediaFixture.h"

namespace engine::test {
namespace {

// idle (1 s, loops) --go--> wave (0.5 s) --end--> idle; idle --open--> door --!open--> idle;
// from any state: locked --> door, reset --> idle.
AnimatorController lessonController() {
  AnimatorController c;
  c.states = {{"idle", 1.0, true, "", {}}, {"wave", 0.5, false, "idle", {}}, {"door", 0.25, false, "", {}}};
  c.defaultState = "idle";
  c.transitions = {{"idle", "wave", "go", "", true, {}},
                   {"idle", "door", "", "open", true, {}},
                   {"door", "idle", "", "open", false, {}},
                   {"*", "door", "", "locked", true, {}},
                   {"*", "idle", "reset", "", true, {}}};
  return c;
}

class AnimAnimator : public MediaFixture {
 protected:
  Animator* makeAnimator(AnimatorController c) {
    receiver_ = nullptr;
    return make<Animator>("Bear", [&](Animator& a) {
      a.controller = std::move(c);
      receiver_ = a.object().addComponent<Receiver>();
    });
  }
  Receiver* receiver_ = nullptr;
};

TEST_F(AnimAnimator, TriggerTakesItsTransitionOnceAndIsConsumed) {
  Animator* a = makeAnimator(lessonController());
  EXPECT_TRUE(a->isInState("idle"));
  EXPECT_EQ(a->currentStateName(), "idle");

  a->setTrigger("go");
  step();
  EXPECT_TRUE(a->isInState("wave"));
  EXPECT_FALSE(a->isTriggerSet("go"));
  EXPECT_DOUBLE_EQ(a->stateTime(), kFrame);

  // Set where no transition uses it, a trigger waits; wave ends into idle, which then takes it.
  a->setTrigger("go");
  advance(0.5 - kFrame);
  EXPECT_TRUE(a->isInState("idle"));
  EXPECT_TRUE(a->isTriggerSet("go"));
  step();
  EXPECT_TRUE(a->isInState("wave"));
  EXPECT_FALSE(a->isTriggerSet("go"));
  advance(1);
  EXPECT_TRUE(a->isInState("idle"));

  a->setTrigger("nope");
  EXPECT_TRUE(log_.contains("Animator parameter 'nope' does not exist"));
  a->resetTrigger("go");
  step();
  EXPECT_TRUE(a->isInState("idle"));
}

TEST_F(AnimAnimator, BoolsAndTriggersDriveTransitionsFromAStateAndFromAnyState) {
  Animator* a = makeAnimator(lessonController());
  a->setBool("open", true);
  EXPECT_TRUE(a->getBool("open"));
  step();
  EXPECT_TRUE(a->isInState("door"));
  a->setBool("open", false);
  step();
  EXPECT_TRUE(a->isInState("idle"));

  // An any-state bool enters its state once, not every frame it holds.
  a->play("wave");
  a->setBool("open", true);  // keeps door from leaving for idle
  a->setBool("locked", true);
  step(10);
  EXPECT_TRUE(a->isInState("door"));
  EXPECT_DOUBLE_EQ(a->stateTime(), 10 * kFrame);
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 10 * kFrame / 0.25);  // held past its end, unwrapped
  a->setBool("locked", false);

  // An any-state trigger leaves any state, and re-enters its own target.
  a->setTrigger("reset");
  step();
  EXPECT_TRUE(a->isInState("idle"));
  a->setBool("open", false);
  step(3);
  EXPECT_DOUBLE_EQ(a->stateTime(), 4 * kFrame);
  a->setTrigger("reset");
  step();
  EXPECT_DOUBLE_EQ(a->stateTime(), kFrame);
}

TEST_F(AnimAnimator, SpeedZeroFreezesAndSeeksReadBackUnwrapped) {
  Animator* a = makeAnimator(lessonController());
  advance(2.5);
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 2.5);

  a->setSpeed(0);
  advance(1);
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 2.5);
  a->setTrigger("go");  // transitions still run while frozen
  step();
  EXPECT_TRUE(a->isInState("wave"));
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 0);

  a->play("idle", 0.25);
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 0.25);
  a->setSpeed(2);
  advance(0.125);
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 0.5);
  a->play("idle");  // already there: keeps going
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 0.5);
  a->play("wave");
  EXPECT_TRUE(a->isInState("wave"));
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 0);
  a->play("missing");
  EXPECT_TRUE(a->isInState("wave"));
  EXPECT_TRUE(log_.contains("state not found: missing"));
}

TEST_F(AnimAnimator, EventsFireOncePerCrossingWhateverTheFrameSize) {
  // Loop of 1 s with events at 0 and 0.5, played for 3 s; then a one-shot state with an event at
  // its very end that hands over to the loop.
  const std::vector<std::string> expected{"ping", "hit:m", "ping", "hit:m", "ping", "hit:m", "ping"};
  for (float dt : {1.0f / 64, 0.25f, 1.0f, 3.0f}) {
    SCOPED_TRACE(dt);
    journal().clear();
    AnimatorController c;
    c.states = {{"loop", 1.0, true, "", {{0.5, "hit", "m"}, {0, "ping", {}}}},
                {"once", 0.5, false, "loop", {{0.5, "hit", "end"}}}};
    Animator* a = makeAnimator(c);
    for (int i = 0; i < static_cast<int>(3 / dt); ++i) world().step(dt);
    EXPECT_EQ(journal(), expected);
    EXPECT_DOUBLE_EQ(a->normalizedTime(), 3);

    journal().clear();
    a->play("once");
    for (int i = 0; i < static_cast<int>(std::ceil(0.75 / dt)); ++i) world().step(dt);
    // "end" once, then the loop it hands over to starts with its own start event.
    ASSERT_GE(journal().size(), 2u);
    EXPECT_EQ(journal()[0], "hit:end");
    EXPECT_EQ(journal()[1], "ping");
    EXPECT_EQ(noted("hit:end"), 1u);
    EXPECT_TRUE(a->isInState("loop"));
    world().destroy(&a->object());
    step();
  }
}

TEST_F(AnimAnimator, ShowingAgainRestartsTheDefaultStateWithFreshParameters) {
  AnimatorController c = lessonController();
  c.parameters = {{"open", ParameterKind::Bool, false}, {"ready", ParameterKind::Bool, true}};
  Animator* a = makeAnimator(c);
  a->play("wave", 0.5);
  a->setBool("ready", false);
  a->setTrigger("go");
  a->object().setActive(false);
  step(5);
  EXPECT_TRUE(a->isInState("wave"));  // hidden: not advanced
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 0.5);
  a->object().setActive(true);
  EXPECT_TRUE(a->isInState("idle"));
  EXPECT_DOUBLE_EQ(a->normalizedTime(), 0);
  EXPECT_TRUE(a->getBool("ready"));
  EXPECT_FALSE(a->isTriggerSet("go"));
}

TEST_F(AnimAnimator, ControllersAuthoredInSceneFilesAndResources) {
  writeAsset("anims/bird.json", R"({
    "defaultState": "fly",
    "states": [{"name": "fly", "length": 0.5, "loop": true, "events": [{"time": 0.25, "method": "hit", "arg": "flap"}]},
               {"name": "land", "length": 0.25, "next": "fly"}],
    "transitions": [{"from": "fly", "to": "land", "trigger": "down"}]})");
  writeAsset("prefabs/bird.json", R"({"name": "Bird", "components": [
    {"type": "Animator", "controller": "anims/bird"}, {"type": "test.Receiver"}]})");
  writeScene("anim", nlohmann::json::parse(R"({"objects": [
    {"name": "Bear", "components": [{"type": "test.Receiver"}, {"type": "Animator", "speed": 2,
      "defaultState": "idle",
      "parameters": {"happy": true, "laugh": "trigger"},
      "states": [{"name": "idle", "length": 1, "loop": true},
                 {"name": "laugh", "length": 0.5, "next": "idle",
                  "events": [{"time": 0, "method": "ping"}, {"time": 0.5, "method": "hit", "arg": "done"}]}],
      "transitions": [{"from": "*", "to": "laugh", "trigger": "laugh"},
                      {"from": "idle", "to": "idle", "bool": "happy", "value": false},
                      {"from": "laugh", "to": "idle", "exitTime": 0.5}]}]}
  ]})"));
  world().loadScene("anim");
  step();
  auto* bear = world().findObject("Bear")->getComponent<Animator>();
  ASSERT_NE(bear, nullptr);
  EXPECT_TRUE(bear->isInState("idle"));
  EXPECT_TRUE(bear->getBool("happy"));
  EXPECT_FLOAT_EQ(bear->speed, 2);
  ASSERT_TRUE(world().sendMessage(bear->object(), "setTrigger", std::string("laugh")));
  journal().clear();
  step();
  EXPECT_TRUE(bear->isInState("laugh"));
  EXPECT_EQ(journal(), (std::vector<std::string>{"ping"}));
  advance(0.125);  // speed 2: past the exit time at half the state
  step();
  EXPECT_TRUE(bear->isInState("idle"));
  EXPECT_EQ(noted("hit:done"), 0u);

  auto t = world().resources().load<Template>("prefabs/bird");
  ASSERT_TRUE(t);
  SceneObject* bird = world().instantiate(*t);
  auto* copy = world().instantiate(*bird)->getComponent<Animator>();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isInState("fly"));
  journal().clear();
  advance(0.5);
  EXPECT_EQ(noted("hit:flap"), 2u);  // once per bird
  copy->setTrigger("down");
  step();
  EXPECT_TRUE(copy->isInState("land"));
  EXPECT_TRUE(bird->getComponent<Animator>()->isInState("fly"));
}

}  // namespace
}  // namespace engine::test
