// Animation clips: curve shapes, every animated property written through an animator's states,
// exact frames at any normalized time, loops and holds, switching states, shared resources and
// targets that do not exist.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/anim/MediaFixture.h"

namespace engine::test {
namespace {

// A loading context without any resources: references resolve to null, which suffices for curves
// made of plain numbers.
class NoAssets : public LoadContext {
 public:
  void resolveLater(const std::string&, std::function<void(SceneObject*)> fn) override { fn(nullptr); }
  AssetPtr loadAsset(const std::string&) override { return nullptr; }
};

// Wraps one curve in a minimal clip and loads it the way a real clip is loaded, so the sorting of
// keys and the default slopes are tested along with the evaluation.
float valueAt(const char* curveJson, double t) {
  NoAssets ctx;
  AnimationClip clip;
  clip.loadJson(nlohmann::json::parse(std::string(R"({"curves": [)") + curveJson + "]}"), ctx);
  // at(0) throws if the curve was not accepted, which fails the case instead of reading past the
  // end.
  return clip.curves.at(0).curve.evaluate(t);
}

TEST(AnimationCurve, ShapesBetweenKeys) {
  struct Case {
    const char* curve;
    double t;
    float expected;
  } cases[] = {
      // Linear, unsorted keys, held outside.
      {R"({"property": "position.x", "mode": "linear", "keys": [[2, 4], [0, 0]]})", 0.5, 1},
      {R"({"property": "position.x", "mode": "linear", "keys": [[2, 4], [0, 0]]})", -1, 0},
      {R"({"property": "position.x", "mode": "linear", "keys": [[2, 4], [0, 0]]})", 5, 4},
      // Constant holds until the next key, which then applies exactly at its time.
      {R"({"property": "active", "mode": "constant", "keys": [[0, 0], [1, 1]]})", 0.999, 0},
      {R"({"property": "active", "mode": "constant", "keys": [[0, 0], [1, 1]]})", 1, 1},
      // A key time that is no exact float still applies at that time.
      {R"({"property": "active", "mode": "constant", "keys": [[0, 0], [0.8, 1], [1, 2]]})", 0.8, 1},
      // Smooth between two keys eases: flat ends, 0.15625 of the way at a quarter.
      {R"({"property": "scale.y", "keys": [[0, 0], [1, 1]]})", 0.25, 0.15625f},
      {R"({"property": "scale.y", "keys": [[0, 0], [1, 1]]})", 0.5, 0.5f},
      // A smooth middle key takes the slope of its neighbours: 0..1..2 over 0..1..2 is a line there.
      {R"({"property": "scale.y", "keys": [[0, 0], [1, 1], [2, 2]]})", 1, 1},
      // An extreme stays flat: no overshoot above the peak.
      {R"({"property": "scale.y", "keys": [[0, 0], [1, 1], [2, 0]]})", 0.9, 0.972f},
      {R"({"property": "scale.y", "keys": [[0, 0], [1, 1], [2, 0]]})", 1.1, 0.972f},
      // Given slopes: 2 leaving 0, 0 into 1 -> Hermite at 0.5 is 0.5 + 0.25.
      {R"({"property": "alpha", "keys": [{"time": 0, "value": 0, "out": 2}, {"time": 1, "value": 1, "in": 0}]})", 0.5,
       0.75f},
      // A key's own mode shapes only the span after it.
      {R"({"property": "alpha", "mode": "linear", "keys": [{"time": 0, "value": 0, "mode": "constant"}, [1, 1], [2, 0]]})",
       0.5, 0},
      {R"({"property": "alpha", "mode": "linear", "keys": [{"time": 0, "value": 0, "mode": "constant"}, [1, 1], [2, 0]]})",
       1.5, 0.5f},
  };
  // The curve and time are printed on failure because several cases share the same keys.
  for (const Case& c : cases) EXPECT_NEAR(valueAt(c.curve, c.t), c.expected, 1e-5) << c.curve << " at " << c.t;
}

// A name is either a built-in property or a component and field split at the last dot:
// pinyin.lesson.meter.level is the field level of pinyin.lesson.meter. A bare unknown word, or a
// dot with nothing after it, is refused.
TEST(AnimationCurve, PropertyNames) {
  struct Case {
    const char* name;
    bool ok;
    // In the refused rows this is only a filler; the loop moves on before comparing it.
    ClipProperty property;
    const char* component;
    const char* field;
  } cases[] = {
      {"rotation.z", true, ClipProperty::RotationZ, "", ""},
      {"alpha", true, ClipProperty::ColorA, "", ""},
      {"LineRenderer.reveal", true, ClipProperty::Field, "LineRenderer", "reveal"},
      {"pinyin.lesson.meter.level", true, ClipProperty::Field, "pinyin.lesson.meter", "level"},
      {"reveal", false, ClipProperty::PositionX, "", ""},
      {"LineRenderer.", false, ClipProperty::PositionX, "", ""},
  };
  for (const Case& c : cases) {
    ClipCurve out;
    EXPECT_EQ(AnimationClip::parseProperty(c.name, out), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(out.property, c.property) << c.name;
    EXPECT_EQ(out.component, c.component) << c.name;
    EXPECT_EQ(out.field, c.field) << c.name;
  }
}

// A bird whose "fly" clip (2 s, a resource) moves it, turns its wing, fades and fills its parts,
// swaps the frames of its meter, shows a spark for the second half and reveals its stroke.
class AnimClip : public MediaFixture {
 protected:
  // The assets are written before any test loads them. The prefab's own pose differs from the
  // clip's start on purpose in places: the wing rests at 30 degrees while its curve begins at 0,
  // so a test can see that curves replace values rather than add to them.
  void SetUp() override {
    // The two frames have different sizes, but the tests tell them apart by sprite name.
    writeAsset("m/f0.png", pngBytes(2, 2));
    writeAsset("m/f1.png", pngBytes(4, 4));
    writeAsset("anims/fly.json", R"({"length": 2, "curves": [
      {"path": "", "property": "position.x", "mode": "linear", "keys": [[0, -4], [2, 4]]},
      {"path": "", "property": "position.y", "mode": "linear", "keys": [[0, 1], [2, 3]]},
      {"path": "wing", "property": "rotation.z", "mode": "linear", "keys": [[0, 0], [2, 90]]},
      {"path": "wing", "property": "scale.x", "mode": "constant", "keys": [[0, 1], [1, -1]]},
      {"path": "body", "property": "alpha", "mode": "linear", "keys": [[0, 0], [2, 1]]},
      {"path": "body", "property": "color.g", "mode": "linear", "keys": [[0, 1], [2, 0]]},
      {"path": "body/meter", "property": "fillAmount", "mode": "linear", "keys": [[0, 0], [2, 2]]},
      {"path": "frames", "property": "sprite", "sprites": [[0, "m/f0"], [1.5, "m/f1"]]},
      {"path": "spark", "property": "active", "mode": "constant", "keys": [[0, 0], [1, 1]]},
      {"path": "stroke", "property": "LineRenderer.reveal", "mode": "linear", "keys": [[0, 0], [2, 1]]}],
      "events": [{"time": 1, "method": "hit", "arg": "half"}]})");
    // The animator has speed 0, so time stands still until a test raises the speed, and a pose
    // chosen with play stays put. The rest state has its clip written inline, while fly names a
    // resource; both forms go through the same playback.
    writeAsset("prefabs/bird.json", R"({"name": "Bird", "components": [
        {"type": "test.Receiver"},
        {"type": "Animator", "speed": 0, "states": [
          {"name": "fly", "clip": "anims/fly"},
          {"name": "rest", "length": 1, "loop": true,
           "clip": {"curves": [{"property": "position.x", "mode": "linear", "keys": [[0, 10], [1, 20]]}]}}],
         "transitions": [{"from": "*", "to": "rest", "trigger": "land"}]}],
      "children": [
        {"name": "wing", "transform": {"rotation": [0, 0, 30]}},
        {"name": "body", "rect": {"size": [10, 10]}, "components": [{"type": "Image", "color": [0.5, 1, 0.5, 1]}],
         "children": [{"name": "meter", "rect": {}, "components": [{"type": "Image"}]}]},
        {"name": "frames", "components": [{"type": "SpriteRenderer"}]},
        {"name": "spark"},
        {"name": "stroke", "components": [{"type": "LineRenderer", "positions": [[0, 0], [1, 0]]}]}]})");
  }
  SceneObject* spawn() {
    // Loading by path a second time yields a template whose clip is shared with the first, which
    // the sharing test relies on.
    auto t = world().resources().load<Template>("prefabs/bird");
    EXPECT_TRUE(t);
    SceneObject* bird = world().instantiate(*t);
    // One frame lets the new components start before a test asks the animator for its state.
    step();
    return bird;
  }
};

TEST_F(AnimClip, PlayAtANormalizedTimeShowsThatFrameOfEveryProperty) {
  SceneObject* bird = spawn();
  auto* a = bird->getComponent<Animator>();
  // Without any call to play, the first state in the list is the one entered.
  ASSERT_TRUE(a->isInState("fly"));
  EXPECT_DOUBLE_EQ(a->currentStateLength(), 2) << "a state takes its clip's length";
  // Each row is a normalized time and the values it must give. At 0.25 the clip is 0.5 s in, so x
  // is -4 + 8 * 0.25 = -2. The sprite changes at 1.5 s, which is 0.75, so 0.8 shows f1. The fill
  // curve climbs to 2, but the image limits it to 1: at 0.8 the curve says 1.6 and the fill reads
  // 1.
  struct Frame {
    double t;
    float x, y, wingZ, wingScaleX, alpha, green, fill;
    const char* sprite;
    bool spark;
    float reveal;
  } frames[] = {
      {0, -4, 1, 0, 1, 0, 1, 0, "f0", false, 0},
      {0.25, -2, 1.5f, 22.5f, 1, 0.25f, 0.75f, 0.5f, "f0", false, 0.25f},
      {0.5, 0, 2, 45, -1, 0.5f, 0.5f, 1, "f0", true, 0.5f},
      {0.8, 2.4f, 2.6f, 72, -1, 0.8f, 0.2f, 1, "f1", true, 0.8f},
      {0.1, -3.2f, 1.2f, 9, 1, 0.1f, 0.9f, 0.2f, "f0", false, 0.1f},  // backwards too
      {1, 4, 3, 90, -1, 1, 0, 1, "f1", true, 1},
      {3, 4, 3, 90, -1, 1, 0, 1, "f1", true, 1},  // held past the end
  };
  SceneObject* wing = bird->find("wing");
  auto* body = bird->find("body")->getComponent<Image>();
  // The rows share one bird and jump back and forth, so a property left over from the row before
  // shows up as a failure. Switching spark off again at 0.1 depends on this.
  for (const Frame& f : frames) {
    // The pose is applied inside play, not on the next frame; the first pass of the loop below
    // checks it with no step between.
    a->play("fly", f.t);
    SCOPED_TRACE(f.t);
    for (int k = 0; k < 2; ++k) {  // at once, and the same after a frame at speed 0
      EXPECT_NEAR(bird->transform().localPosition().x, f.x, 1e-4);
      EXPECT_NEAR(bird->transform().localPosition().y, f.y, 1e-4);
      EXPECT_NEAR(wing->transform().localEulerAngles().z, f.wingZ, 1e-3);
      // Exactly 0.5 is 1 s, the time of the second key, and there the constant curve has already
      // switched to -1.
      EXPECT_FLOAT_EQ(wing->transform().localScale().x, f.wingScaleX);
      EXPECT_NEAR(body->color.a, f.alpha, 1e-5);
      EXPECT_NEAR(body->color.g, f.green, 1e-5);
      EXPECT_FLOAT_EQ(body->color.r, 0.5f) << "unanimated channels keep their value";
      EXPECT_NEAR(bird->find("body/meter")->getComponent<Image>()->fillAmount, f.fill, 1e-5);
      auto* sprite = bird->find("frames")->getComponent<SpriteRenderer>()->sprite.get();
      // An assertion, because the next line reads the sprite's name.
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->name, f.sprite);
      EXPECT_EQ(bird->find("spark")->activeSelf(), f.spark);
      EXPECT_NEAR(bird->find("stroke")->getComponent<LineRenderer>()->reveal, f.reveal, 1e-5);
      step();
    }
  }
}

// Follows a running animator through one clip's end, a triggered change of state and a looping
// state, then stops it again to test whole and fractional loop counts.
TEST_F(AnimClip, PlaybackLoopsHoldsAndSwitchesWithoutBlending) {
  SceneObject* bird = spawn();
  auto* a = bird->getComponent<Animator>();
  // The prefab stops the animator, so it has to be set running before advance can have an effect.
  a->setSpeed(1);
  a->play("fly", 0);
  advance(1);
  // One second is half of the 2 s clip, halfway from -4 to 4.
  EXPECT_NEAR(bird->transform().localPosition().x, 0, 1e-4);
  // Exactly once: the event sits at 1 s, right where this advance ends, and must be neither missed
  // nor repeated.
  EXPECT_EQ(noted("hit:half"), 1u) << "the clip's events fire";
  advance(2);
  // Three seconds have passed in a 2 s clip that does not loop, so it stays on its last key
  // instead of starting over.
  EXPECT_NEAR(bird->transform().localPosition().x, 4, 1e-4) << "held at the end";
  // The transition starts from any state, so the trigger works although fly has already finished.
  a->setTrigger("land");
  step();
  EXPECT_TRUE(a->isInState("rest"));
  // The step that makes the switch also plays the new clip for its 1/64 s. At 10 units a second
  // that is 10.156, with no trace of the old x of 4.
  EXPECT_NEAR(bird->transform().localPosition().x, 10 + 10.0 / 64, 1e-4) << "switched to the new clip at once";
  advance(1);
  // The state is one second long, so another full second returns it to the same phase. The
  // tolerance is wider because 64 small steps have been added up.
  EXPECT_NEAR(bird->transform().localPosition().x, 10 + 10.0 / 64, 1e-3) << "looped";
  a->setSpeed(0);
  a->play("rest", 2);
  // At a whole count the remainder would be 0 and show the first frame, x = 10. The end of the
  // loop is shown instead, so playing to 1 or 2 gives the finished pose.
  EXPECT_NEAR(bird->transform().localPosition().x, 20, 1e-4) << "a whole number of loops shows the last frame";
  a->play("rest", 2.25);
  // Here the remainder counts: a quarter into the loop is 10 + 10 * 0.25.
  EXPECT_NEAR(bird->transform().localPosition().x, 12.5f, 1e-4);
}

// One clip object serves many animators, so it must not store anything about the objects it moves.
// Targets and playing time belong to each animator.
TEST_F(AnimClip, ResourceClipsAreSharedAndBindToEachCopy) {
  SceneObject* one = spawn();
  SceneObject* two = spawn();
  auto* a = one->getComponent<Animator>();
  auto* b = two->getComponent<Animator>();
  // Checked first, because two null clips would also compare as equal.
  ASSERT_NE(a->controller.states[0].clip, nullptr);
  EXPECT_EQ(a->controller.states[0].clip.get(), b->controller.states[0].clip.get());
  a->play("fly", 0.25);
  b->play("fly", 0.75);
  // Both are read after both have played: if the second call moved shared state, the first bird
  // would no longer be at -4 + 8 * 0.25 = -2.
  EXPECT_NEAR(one->transform().localPosition().x, -2, 1e-4);
  EXPECT_NEAR(two->transform().localPosition().x, 2, 1e-4);
  // A live copy carries the clip and drives its own parts.
  SceneObject* three = world().instantiate(*two);
  // The copy needs a frame to start before its animator is asked to play.
  step();
  three->getComponent<Animator>()->play("fly", 0.5);
  // Half of 90 degrees on the copy, while the bird it was copied from stays at 0.75 of 90. The
  // copy therefore found its own wing and did not keep a reference to the original's.
  EXPECT_NEAR(three->find("wing")->transform().localEulerAngles().z, 45, 1e-3);
  EXPECT_NEAR(two->find("wing")->transform().localEulerAngles().z, 67.5f, 1e-3);
}

// A curve whose target is absent is logged and dropped, and the rest of the clip plays on. Three
// ways to miss are covered: a child that does not exist, a component field that cannot be driven
// as a float, and a built-in property whose component is not on the object.
TEST_F(AnimClip, MissingTargetsAreLoggedAndSkipped) {
  writeScene("c", nlohmann::json::parse(R"({"objects": [{"name": "Duck", "components": [
    {"type": "test.Probe"},
    {"type": "Animator", "speed": 0, "states": [{"name": "turn", "clip": {"length": 1, "curves": [
      {"path": "head", "property": "rotation.y", "keys": [[0, 0], [1, 180]]},
      {"path": "", "property": "test.Probe.value", "keys": [[0, 0], [1, 5]]},
      {"path": "", "property": "fillAmount", "keys": [[0, 0], [1, 1]]},
      {"path": "", "property": "scale.x", "mode": "linear", "keys": [[0, 1], [1, 3]]}]}}]}]}]})"));
  world().loadScene("c");
  step();
  auto* a = world().findObject("Duck")->getComponent<Animator>();
  // Played explicitly because the speed is 0; at the middle the good curve gives 1 + 2 * 0.5 = 2.
  a->play("turn", 0.5);
  // The valid curve comes last in the list, so this also shows that the failures before it did not
  // end the binding.
  EXPECT_FLOAT_EQ(a->object().transform().localScale().x, 2);
  EXPECT_TRUE(log_.contains("animation target not found: Duck/head"));
  EXPECT_TRUE(log_.contains("test.Probe.value (a float field)"));
  // The curve has an empty path, so nothing follows the slash before the name of the missing
  // component.
  EXPECT_TRUE(log_.contains("Duck/ Image"));
  // The rejected field keeps its initial value; the curve would have brought it to 2.5.
  EXPECT_EQ(a->object().getComponent<Probe>()->value, 0);
  // An unknown property is a bad value in the scene file, not a crash.
  writeScene("d", nlohmann::json::parse(R"({"objects": [{"name": "Duck", "components": [
    {"type": "Animator", "states": [{"name": "s", "clip": {"curves": [{"property": "wobble", "keys": [[0, 1]]}]}}]}]}]})"));
  world().loadScene("d");
  // The load is followed by two frames before the log is read, and getting through them shows that
  // the bad clip did not stop the world.
  step(2);
  EXPECT_TRUE(log_.contains("unknown clip property wobble"));
}

}  // namespace
}  // namespace engine::test
