#pragma once
// The 2D physics layer of a world: a Box2D 2.4 world stepped at the world's fixed step, ray casts
// and point queries with layer masks, overlap events between colliders, and the colliders' mouse
// hooks. Created on first use (physics2D(world)), usually by the first collider or body enabled.
//
// Each fixed step (World step 3, after fixedUpdate): bodies and fixtures are brought up to date
// with the components (created, rebuilt when a shape, scale or rotation changed, destroyed), moved
// transforms are pushed into their bodies, Box2D steps, bodies are pulled back into transforms,
// then overlap enters and exits are delivered. No component code runs inside a Box2D callback.
// Units: world units (the camera's), 1 unit = 1 metre for Box2D; gravity (0, -9.81) by default.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class Rigidbody2D;

constexpr int kAllLayers = -1;
constexpr int layerBit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;  // from the origin, world units
  float fraction = 0;  // of the cast's length
};

class Physics2D : public FrameSystem {
 public:
  Physics2D();
  ~Physics2D() override;

  Vec2 gravity() const;
  void setGravity(Vec2 g);
  int velocityIterations = 8;
  int positionIterations = 3;
  // Layers the pointer hits (mouse hooks and the physics raycaster).
  int pointerLayerMask = kAllLayers;

  // The first collider along the ray (triggers included). A collider holding the origin is hit
  // at distance 0. A zero direction tests the origin alone: the colliders holding it, topmost
  // first, each at distance 0.
  std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction,
                                      float distance = std::numeric_limits<float>::infinity(),
                                      int layerMask = kAllLayers);
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction,
                                       float distance = std::numeric_limits<float>::infinity(),
                                       int layerMask = kAllLayers);
  // Colliders holding the point, topmost first: nearest the camera (smallest z), then the higher
  // sorting order of a renderer on the object, then the later enabled.
  std::vector<Collider2D*> overlapPointAll(Vec2 point, int layerMask = kAllLayers);
  Collider2D* overlapPoint(Vec2 point, int layerMask = kAllLayers);
  // The collider the pointer is over at a screen point: none while a UI graphic is there.
  Collider2D* colliderAtScreenPoint(World& world, Vec2 screen);

  // Brings bodies and fixtures up to date with the components now (queries call it).
  void sync();

  void poll(World& world) override;
  void fixedStep(World& world) override;

  // Registration by the components.
  void add(Collider2D& c);
  void remove(Collider2D& c);
  void add(Rigidbody2D& b);
  void remove(Rigidbody2D& b);
  b2World& box2d() { return *world_; }

 private:
  struct Pair {
    Ref<Collider2D> a, b;  // a registered before b
    unsigned sa = 0, sb = 0;
    bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
    bool operator==(const Pair& o) const { return sa == o.sa && sb == o.sb; }
  };
  void syncBody(Rigidbody2D& rb);
  void syncCollider(Collider2D& c);
  void dropFixture(Collider2D& c);
  void pullBodies();
  void findPairs(std::vector<Pair>& out);
  void deliverPairs(World& world);
  void deliverPointer(World& world);

  std::unique_ptr<b2World> world_;
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Pair> pairs_;  // overlapping after the last fixed step, sorted
  unsigned nextSerial_ = 1;
  struct Scratch;  // syncCollider's buffers, kept so a steady collider allocates nothing
  std::unique_ptr<Scratch> scratch_;
  Ref<Collider2D> pointerOver_, pointerDown_;
};

// The world's physics layer, created on first use.
Physics2D& physics2D(World& world);

}  // namespace engine
