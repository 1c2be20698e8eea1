/*
 * Runs the 2D physics through a small game world: objects are built with colliders and bodies,
 * time is advanced, and then transforms, ray casts, point queries or journaled events are checked.
 * An object with only a collider goes where its transform puts it, while one with a rigid body is
 * moved by the simulation. Contact events reach the tests through the shared journal, whose counts
 * keep adding up within a test. Layer names, layer masks and the signed angle helper are checked
 * from tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "../core/WorldFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

using test::journal;
using test::note;
using test::noted;

// Journals overlap events as "<object>.<event>:<other object>".
class Contacts : public Component {
 public:
  // The receiver's name comes first, so the two sides of one contact leave different entries, such
  // as "Gate.triggerEnter:Ball" and "Ball.triggerEnter:Gate".
  void onTriggerEnter2D(Collider2D& o) override { note(object().name() + ".triggerEnter:" + o.object().name()); }
  void onTriggerExit2D(Collider2D& o) override { note(object().name() + ".triggerExit:" + o.object().name()); }
  void onCollisionEnter2D(Collider2D& o) override { note(object().name() + ".collisionEnter:" + o.object().name()); }
};

// Applies a force every fixed step.
class Pusher : public Component {
 public:
  Vec2 force;
  // Needs a Rigidbody2D on the same object. The force is added anew in each fixed step, which is
  // what makes the push continuous.
  void fixedUpdate() override { object().getComponent<Rigidbody2D>()->addForce(force); }
};

class Physics : public test::WorldFixture {
 public:
  // Makes a collider without a body, so gravity does not move it. The position is the box's
  // centre: a size of 1 reaches 0.5 to either side.
  SceneObject* box(const std::string& name, Vec3 at, Vec2 size = {1, 1}) {
    SceneObject* o = world().createObject(name);
    o->transform().setLocalPosition(at);
    o->addComponent<BoxCollider2D>()->size = size;
    return o;
  }
  // The same unit box with a body added, so the simulation takes over its position.
  SceneObject* body(const std::string& name, Vec3 at) {
    SceneObject* o = box(name, at);
    o->addComponent<Rigidbody2D>();
    return o;
  }
  Physics2D& physics() { return physics2D(world()); }
};

TEST_F(Physics, BodiesComeAndGoAtRunTimeAndLandOnTransformColliders) {
  box("Ground", {0, -3, 0}, {20, 1});  // top at -2.5
  SceneObject* a = body("A", {0, 0, 0});
  advance(0.5);
  float aAtHalf = a->transform().position().y;
  EXPECT_LT(aAtHalf, -0.9f);  // about g t^2 / 2 = 1.2
  EXPECT_GT(aAtHalf, -1.5f);

  SceneObject* b = body("B", {5, 0, 0});  // added while the world runs
  advance(3);
  // The ground's top at -2.5 plus half of the unit box gives a resting centre of -2.0.
  EXPECT_NEAR(a->transform().position().y, -2.0f, 0.05f) << "rests on the ground";
  EXPECT_NEAR(b->transform().position().y, -2.0f, 0.05f);
  EXPECT_NEAR(b->transform().position().x, 5.0f, 1e-3f);

  // Without its body the object stays where the code puts it; its collider still blocks.
  world().destroy(b->getComponent<Rigidbody2D>());
  step();
  b->transform().setPosition({5, 2, 0});
  // A body would fall about 1.2 in this half second, so an unchanged 2.0 shows that gravity no
  // longer acts on the object.
  advance(0.5);
  EXPECT_FLOAT_EQ(b->transform().position().y, 2.0f);
  // The ray comes down from y = 10 and meets B's top at 2.5 long before the ground at -2.5.
  ASSERT_TRUE(physics().raycast({5, 10}, {0, -1}));
  EXPECT_EQ(&physics().raycast({5, 10}, {0, -1})->collider->object(), b);

  world().destroy(b);
  world().destroy(a);
  step();
  // The same ray as before now reaches the ground, so the destroyed object's collider is gone from
  // the queries too.
  auto hit = physics().raycast({5, 10}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Ground");
}

TEST_F(Physics, ForcesImpulsesDragAndTeleports) {
  // With no gravity the only changes of speed come from the forces, impulse and drag set here. The
  // objects start 3 apart in y and move along x, so they do not touch.
  physics().setGravity({0, 0});
  SceneObject* pushed = body("Pushed", {0, 0, 0});
  pushed->getComponent<Rigidbody2D>()->mass = 2;
  pushed->addComponent<Pusher>()->force = {10, 0};
  SceneObject* kicked = body("Kicked", {0, 3, 0});
  kicked->getComponent<Rigidbody2D>()->mass = 2;
  // An impulse changes the speed at once: 4 divided by the mass of 2 gives 2 m/s, hence 2 m after
  // one second.
  kicked->getComponent<Rigidbody2D>()->addForce({4, 0}, Rigidbody2D::Impulse);
  SceneObject* slowed = body("Slowed", {0, 6, 0});
  slowed->getComponent<Rigidbody2D>()->drag = 2;
  slowed->getComponent<Rigidbody2D>()->setVelocity({10, 0});
  SceneObject* coasting = body("Coasting", {0, 9, 0});
  coasting->getComponent<Rigidbody2D>()->setVelocity({10, 0});

  advance(1);
  // 10 N on 2 kg: 5 m/s after one second, about 2.5 m travelled.
  EXPECT_NEAR(pushed->getComponent<Rigidbody2D>()->velocity().x, 5.0f, 0.1f);
  EXPECT_NEAR(pushed->transform().position().x, 2.5f, 0.1f);
  EXPECT_NEAR(kicked->getComponent<Rigidbody2D>()->velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(kicked->transform().position().x, 2.0f, 0.05f);
  // Drag 2 leaves about e^-2 of the speed.
  EXPECT_NEAR(slowed->getComponent<Rigidbody2D>()->velocity().x, 1.4f, 0.15f);
  // The control case: without drag or force the speed stays at 10, so the loss seen on the other
  // body comes from its drag.
  EXPECT_NEAR(coasting->getComponent<Rigidbody2D>()->velocity().x, 10.0f, 1e-3f);
  EXPECT_NEAR(coasting->transform().position().x, 10.0f, 0.05f);

  // Moving the transform in code moves the body; the speed is kept.
  coasting->transform().setPosition({-20, 9, 0});
  advance(0.5);
  // From -20, half a second at the kept speed of 10 leads to -15.
  EXPECT_NEAR(coasting->transform().position().x, -15.0f, 0.1f);
  // Body and transform must agree after the move, or the next step would start from a different
  // place than the one shown.
  EXPECT_NEAR(coasting->getComponent<Rigidbody2D>()->position().x, coasting->transform().position().x, 1e-4f);
}

// Three unit boxes stand in a row on layers 0, 3 and 5, with their near faces at x = 1.5, 3.5 and
// 5.5. These are the distances expected from a ray that starts at the origin.
TEST_F(Physics, RayCastsWithLayerMasks) {
  box("Near", {2, 0, 0})->getComponent<Collider2D>()->layer = 0;
  box("Mid", {4, 0, 0})->getComponent<Collider2D>()->layer = 3;
  SceneObject* far = box("Far", {6, 0, 0});
  far->getComponent<Collider2D>()->layer = 5;
  far->getComponent<Collider2D>()->isTrigger = true;
  step();

  // One ray per row. A direction of {2, 0} still reports 3.5, so distance is in world units and
  // not in multiples of the direction. A reach of 1.4 stops just short of the face at 1.5. An
  // origin inside a box hits at distance 0, and a zero direction tests only the origin, still
  // under the mask.
  struct Case {
    const char* what;
    Vec2 origin, direction;
    float distance;
    int mask;
    const char* expected;  // nullptr: no hit
    float at;
  } cases[] = {
      {"everything", {0, 0}, {1, 0}, 100, kAllLayers, "Near", 1.5f},
      {"layer 3 only", {0, 0}, {1, 0}, 100, layerBit(3), "Mid", 3.5f},
      {"triggers are hit", {0, 0}, {1, 0}, 100, layerBit(5), "Far", 5.5f},
      {"two layers, nearest", {0, 0}, {2, 0}, 100, layerBit(3) | layerBit(5), "Mid", 3.5f},
      {"too short", {0, 0}, {1, 0}, 1.4f, kAllLayers, nullptr, 0},
      {"a layer with nothing", {0, 0}, {1, 0}, 100, layerBit(7), nullptr, 0},
      {"pointing away", {0, 0}, {-1, 0}, 100, kAllLayers, nullptr, 0},
      {"from inside", {2, 0.2f}, {1, 0}, 100, kAllLayers, "Near", 0},
      {"zero direction, nothing there", {0, 0}, {0, 0}, 100, kAllLayers, nullptr, 0},
      {"zero direction tests its point", {2, 0.2f}, {0, 0}, 0, kAllLayers, "Near", 0},
      {"zero direction keeps the mask", {2, 0.2f}, {0, 0}, 3, layerBit(3), nullptr, 0},
  };
  for (const Case& k : cases) {
    auto hit = physics().raycast(k.origin, k.direction, k.distance, k.mask);
    if (!k.expected) {
      EXPECT_FALSE(hit) << k.what;
      continue;
    }
    ASSERT_TRUE(hit) << k.what;
    EXPECT_EQ(hit->collider->object().name(), k.expected) << k.what;
    EXPECT_NEAR(hit->distance, k.at, 1e-3f) << k.what;
  }
  auto hit = physics().raycast({0, 0}, {1, 0});
  // The normal points out of the face that was hit, back towards the ray's origin.
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  EXPECT_NEAR(hit->point.x, 1.5f, 1e-3f);

  // Without a mask the result holds solid colliders and the trigger alike, ordered from near to
  // far.
  auto all = physics().raycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->object().name(), "Near");
  EXPECT_EQ(all[1].collider->object().name(), "Mid");
  EXPECT_EQ(all[2].collider->object().name(), "Far");
}

// None of these objects has a body, so contacts have to be found from colliders that are moved by
// their transforms alone.
TEST_F(Physics, OverlapsOfTransformDrivenCollidersReachBothSidesOnce) {
  SceneObject* gate = box("Gate", {0, 0, 0});
  gate->getComponent<Collider2D>()->isTrigger = true;
  gate->addComponent<Contacts>();
  SceneObject* ball = world().createObject("Ball");
  ball->transform().setLocalPosition({5, 0, 0});
  ball->addComponent<CircleCollider2D>()->radius = 0.5f;
  ball->addComponent<Contacts>();
  SceneObject* wall = box("Wall", {0, 5, 0});
  wall->addComponent<Contacts>();
  advance(0.25);
  // The ball starts 5 away, so an entry here would mean an event without an overlap.
  EXPECT_TRUE(journal().empty());

  ball->transform().setPosition({0.8f, 0, 0});  // circle reaches x = 0.3, the gate ends at 0.5
  advance(0.25);
  EXPECT_EQ(noted("Gate.triggerEnter:Ball"), 1u);
  EXPECT_EQ(noted("Ball.triggerEnter:Gate"), 1u);

  ball->transform().setPosition({1.2f, 0, 0});  // 0.2 apart
  advance(0.25);
  EXPECT_EQ(noted("Gate.triggerExit:Ball"), 1u);
  EXPECT_EQ(noted("Ball.triggerExit:Gate"), 1u);

  // Two solid colliders: a collision enter on both sides, nothing while they stay together.
  ball->transform().setPosition({0, 4.2f, 0});
  // The ball now reaches up to 4.7 and the wall's lower face is at 4.5. Several steps pass while
  // they overlap, so a count of 1 also shows that the enter event is not repeated.
  advance(0.25);
  EXPECT_EQ(noted("Wall.collisionEnter:Ball"), 1u);
  EXPECT_EQ(noted("Ball.collisionEnter:Wall"), 1u);

  // A collider turned off leaves quietly and enters again when turned back on.
  ball->transform().setPosition({0, 0, 0});
  advance(0.25);
  EXPECT_EQ(noted("Gate.triggerEnter:Ball"), 2u);
  gate->getComponent<Collider2D>()->setEnabled(false);
  advance(0.25);
  // Still the one exit from the earlier move: switching the collider off ends the overlap without
  // an event.
  EXPECT_EQ(noted("Ball.triggerExit:Gate"), 1u);
  gate->getComponent<Collider2D>()->setEnabled(true);
  advance(0.25);
  // The third enter in total: the first approach, the return to the gate, and the collider
  // switched on again.
  EXPECT_EQ(noted("Ball.triggerEnter:Gate"), 3u);
  EXPECT_EQ(noted("Gate.triggerEnter:Ball"), 3u);
}

TEST_F(Physics, ShapesFollowScaleRotationAndParents) {
  SceneObject* parent = world().createObject("Parent");
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalScale({2, 2, 1});
  SceneObject* child = box("Child", {1, 0, 0});  // at world x 12, 2 units wide
  // Parenting keeps the local position, so the child lands at 10 + 2 * 1 = 12 and its unit box,
  // scaled by 2, covers x from 11 to 13.
  child->setParent(parent);
  SceneObject* tri = world().createObject("Tri");
  auto* poly = tri->addComponent<PolygonCollider2D>();
  poly->points = {{0, 0}, {2, 0}, {0, 2}};
  step();
  auto& p = physics();
  // The points lie just inside or just outside an edge. For the triangle the slanted edge is x + y
  // = 2, so (0.5, 0.5) is in and (1.5, 1.5) is out, though a bounding box would contain both.
  struct Case {
    Vec2 point;
    const char* expected;
  } cases[] = {{{12.9f, 0.9f}, "Child"},
               {{11.1f, -0.9f}, "Child"},
               {{13.1f, 0}, nullptr},
               {{0.5f, 0.5f}, "Tri"},
               {{1.5f, 1.5f}, nullptr}};
  for (const Case& k : cases) {
    Collider2D* c = p.overlapPoint(k.point);
    EXPECT_EQ(c ? c->object().name() : std::string("none"), k.expected ? k.expected : "none")
        << k.point.x << "," << k.point.y;
  }
  // No step runs between these changes and the queries below, so the queries themselves must pick
  // up new transforms. The turn takes the corner (2, 0) to (0, 2) and (0, 2) to (-2, 0).
  tri->transform().setLocalEulerAngles({0, 0, 90});  // the triangle now points to -x
  parent->transform().setLocalScale({1, 1, 1});
  EXPECT_EQ(p.overlapPoint({-0.5f, 0.5f}), poly);
  EXPECT_EQ(p.overlapPoint({0.5f, 0.5f}), nullptr);
  // At parent scale 1 the child is centred on x = 11 and covers 10.5 to 11.5. The last point,
  // 12.6, was inside the larger box, so a hit there would mean a stale shape.
  EXPECT_EQ(p.overlapPoint({11.4f, 0}), child->getComponent<Collider2D>());
  EXPECT_EQ(p.overlapPoint({11.6f, 0}), nullptr);
  EXPECT_EQ(p.overlapPoint({12.6f, 0}), nullptr);
  // A flat polygon gets no shape rather than a made-up one.
  poly->points = {{0, 0}, {1, 0}, {2, 0}};
  // This point was inside the turned triangle, so finding nothing shows that the earlier shape was
  // dropped as well.
  EXPECT_EQ(p.overlapPoint({-0.5f, 0.5f}), nullptr);
}

// Layers by name: scenes may write a collider's layer as a number or a name.
TEST_F(Physics, LayersAreNamedInScenesAndMasks) {
  EXPECT_EQ(layerNamed("chongzi"), kInsectLayer);
  EXPECT_EQ(layerName(kInsectLayer), "chongzi");
  // An unknown name gives -1 here, while in a mask it adds no bit, so a mask made only of unknown
  // names is 0 and matches nothing.
  EXPECT_EQ(layerNamed("bugs"), -1);
  EXPECT_EQ(layerMask({"chongzi", "UI"}), layerBit(kInsectLayer) | layerBit(5));
  EXPECT_EQ(layerMask({"bugs"}), 0);
  struct Case {
    const char* json;
    int layer;  // -1: refused
  } cases[] = {{R"("chongzi")", kInsectLayer},
               {"3", 3},
               {"31", 31},
               {R"("Default")", 0},
               {R"("bugs")", -1},
               {"32", -1},
               {"-1", -1},
               {"2.5", -1},
               {"true", -1}};
  // Whole numbers from 0 to 31 and known names are accepted. The rest must throw, so that a
  // mistyped layer in a scene is not quietly put on some other one.
  for (const Case& k : cases) {
    auto j = nlohmann::json::parse(k.json);
    if (k.layer < 0)
      EXPECT_THROW(layerFromJson(j), std::invalid_argument) << k.json;
    else
      EXPECT_EQ(layerFromJson(j), k.layer) << k.json;
  }

  // Both boxes share a centre, but Leaf is larger: its face is at x = 2 and Bug's at 2.5. An
  // unmasked ray would meet Leaf first, so only a working layer name can make Bug the answer.
  writeScene("bugs", nlohmann::json::parse(R"({"objects": [
    {"name": "Bug", "transform": {"position": [3, 0, 0]},
     "components": [{"type": "BoxCollider2D", "size": [1, 1], "layer": "chongzi"}]},
    {"name": "Leaf", "transform": {"position": [3, 0, 0]},
     "components": [{"type": "BoxCollider2D", "size": [2, 2]}]}]})"));
  world().loadScene("bugs");
  step();
  auto hit = physics().raycast({0, 0}, {1, 0}, 5, layerMask({"chongzi"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Bug");
}

// The angle runs from the first vector to the second: up to right is -90 and up to left is 90.
// Opposite vectors give +180, length does not matter, and a zero vector gives 0.
TEST(SignedAngle, CounterClockwiseIsPositive) {
  struct Case {
    Vec2 from, to;
    float degrees;
  } cases[] = {{{0, 1}, {1, 0}, -90}, {{0, 1}, {-1, 0}, 90}, {{0, 1}, {0, 1}, 0}, {{0, 1}, {0, -1}, 180},
               {{0, 1}, {1, 1}, -45}, {{1, 0}, {0, 3}, 90},  {{0, 0}, {1, 0}, 0}};
  for (const Case& k : cases) EXPECT_NEAR(signedAngle(k.from, k.to), k.degrees, 1e-3f) << k.to.x << "," << k.to.y;
}

}  // namespace
}  // namespace engine
