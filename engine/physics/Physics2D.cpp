/*
 * Keeps a Box2D world in line with the engine's colliders and rigidbodies and turns what happens
 * there into hooks on components. Registering only lists a component; sync() then creates, moves
 * or rebuilds its Box2D side by comparing it with what was built last, which is why steps and
 * queries start with sync(). A fixed step syncs, steps Box2D, copies the bodies back to the
 * transforms, syncs again and sends the changes in the overlap pairs. Pointer hooks go out
 * separately, from poll(). Hooks may destroy components, so whatever is needed after one is held
 * as a Ref and resolved again.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

namespace {

// Gives the ray a finite end point even when the caller passes an infinite distance.
constexpr float kMaxCast = 1e5f;
// Absolute tolerance per key entry. The key stays the one the fixture was built from, so slow
// drift adds up until it passes this and triggers a rebuild.
constexpr float kKeyTolerance = 1e-4f;

// The object's turn about z in radians (the direction its x axis points in the plane).
float zAngle(const Transform& t) {
  Vec3 x = t.rotation().rotate({1, 0, 0});
  return std::atan2(x.y, x.x);
}

Vec2 rotate(Vec2 v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

bool sameKey(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) > kKeyTolerance) return false;
  return true;
}

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Convex hull (counter-clockwise) of the points, near-duplicates merged as Box2D would.
std::vector<b2Vec2> hull(std::vector<b2Vec2> pts) {
  // The chains below rely on this order, by x and then by y.
  std::sort(pts.begin(), pts.end(),
            [](const b2Vec2& a, const b2Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  // The distance at which b2PolygonShape::Set merges points. Merging them here first means the
  // count checked afterwards is the count Set will keep.
  const float weld = 0.5f * b2_linearSlop;
  std::vector<b2Vec2> unique;
  for (auto& p : pts) {
    bool near = false;
    for (auto& u : unique) near = near || b2DistanceSquared(p, u) < weld * weld;
    if (!near) unique.push_back(p);
  }
  if (unique.size() < 3) return {};
  // Positive when o, a, b turn left. Popping on <= 0 also removes points in the middle of a
  // straight edge.
  auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<b2Vec2> h(unique.size() * 2);
  size_t k = 0;
  // Lower chain, left to right. For a unit square the sorted points are (0,0), (0,1), (1,0),
  // (1,1); (0,1) is popped when (1,0) arrives, leaving (0,0), (1,0), (1,1).
  for (size_t i = 0; i < unique.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], unique[i]) <= 0) --k;
    h[k++] = unique[i];
  }
  // Upper chain, right to left. t keeps the lower chain from being popped; the square gains (0,1)
  // and then (0,0) again.
  for (size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], unique[i]) <= 0) --k;
    h[k++] = unique[i];
  }
  // The last point repeats the first, so it is cut off. Points on one line end up as two, which
  // syncCollider() refuses.
  h.resize(k - 1);
  return h;
}

bool inMask(const Collider2D& c, int mask) {
  if (mask == kAllLayers) return true;
  return (layerBit(c.layer) & mask) != 0;
}

template <typename Hook>
void sendToObject(World& world, Collider2D& collider, const char* what, Hook hook) {
  // The list is copied as Refs because a hook may add, remove or destroy components of this very
  // object while the loop runs.
  std::vector<Ref<Component>> comps;
  for (auto& c : collider.object().components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    world.guard(c->typeName() + "." + what, [&] { hook(*c); });
  }
}

void sendMouse(World& world, Collider2D* collider, const char* what, void (ColliderMouseHandler::*hook)()) {
  if (!collider) return;
  sendToObject(world, *collider, what, [hook](Component& c) {
    // ColliderMouseHandler is not a Component, so this casts across to the other base; components
    // without it are passed over.
    if (auto* h = dynamic_cast<ColliderMouseHandler*>(&c)) (h->*hook)();
  });
}

class CastCollector : public b2RayCastCallback {
 public:
  std::vector<RaycastHit2D> hits;
  int mask = kAllLayers;
  float length = 0;
  // Box2D reports fixtures in no useful order, so raycastAll() sorts afterwards. fraction is
  // relative to the ray actually cast, hence length must be set to its capped reach.
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    Collider2D* c = colliderOf(f);
    if (c && inMask(*c, mask)) hits.push_back({c, {p.x, p.y}, {n.x, n.y}, fraction * length, fraction});
    return 1;  // keep going: every hit is collected
  }
};

}  // namespace

Physics2D& physics2D(World& world) {
  if (auto* p = world.system<Physics2D>()) return *p;
  return *static_cast<Physics2D*>(world.addSystem(std::make_unique<Physics2D>()));
}

// Buffers reused to avoid allocating at every step. shape, points and key hold one collider's data
// during syncCollider(), live serves findPairs(), and pairs trades places with pairs_ in
// deliverPairs().
struct Physics2D::Scratch {
  Collider2D::LocalShape shape;
  std::vector<b2Vec2> points;
  std::vector<float> key;
  std::vector<Collider2D*> live;
  std::vector<Pair> pairs;
};

Physics2D::Physics2D() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), scratch_(std::make_unique<Scratch>()) {}

Physics2D::~Physics2D() {
  // Components outliving the layer (world teardown) must not touch freed bodies.
  for (Collider2D* c : colliders_) {
    c->ownBody_ = nullptr;
    c->fixture_ = nullptr;
    c->attached_ = nullptr;
    // With this cleared, overlapPoint() and bounds() return early instead of asking for a layer
    // that is gone.
    c->registered_ = false;
  }
  for (Rigidbody2D* b : bodies_) {
    b->body_ = nullptr;
    b->registered_ = false;
  }
}

Vec2 Physics2D::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void Physics2D::setGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

// ---- registration --------------------------------------------------------------------------

void Physics2D::add(Collider2D& c) {
  if (c.registered_) return;
  c.registered_ = true;
  // A collider that is disabled and enabled again gets a new, higher number, so it sorts as the
  // latest one.
  c.serial_ = nextSerial_++;
  colliders_.push_back(&c);
}

void Physics2D::remove(Collider2D& c) {
  if (!c.registered_) return;
  c.registered_ = false;
  dropFixture(c);
  std::erase(colliders_, &c);
  // Dropping the pairs here, not at the next comparison, is what makes a removed collider leave
  // without an exit event.
  std::erase_if(pairs_, [&](const Pair& p) { return p.sa == c.serial_ || p.sb == c.serial_; });
  if (pointerOver_.ptrUnchecked() == &c) pointerOver_.reset();
  if (pointerDown_.ptrUnchecked() == &c) pointerDown_.reset();
}

void Physics2D::add(Rigidbody2D& b) {
  if (b.registered_) return;
  b.registered_ = true;
  bodies_.push_back(&b);
}

void Physics2D::remove(Rigidbody2D& b) {
  if (!b.registered_) return;
  b.registered_ = false;
  // Its fixtures go with the body; those colliders follow their transforms from the next sync.
  for (Collider2D* c : colliders_)
    if (c->attached_ == &b) {
      c->fixture_ = nullptr;
      c->attached_ = nullptr;
      c->shapeKey_.clear();
    }
  if (b.body_) world_->DestroyBody(b.body_);
  b.body_ = nullptr;
  std::erase(bodies_, &b);
}

// A collider owns a static body of its own or shares its rigidbody's. When that body is already
// gone, its fixtures went with it and only the pointers are cleared. The emptied key forces a
// rebuild at the next sync.
void Physics2D::dropFixture(Collider2D& c) {
  if (c.ownBody_) {
    world_->DestroyBody(c.ownBody_);  // takes the fixture
  } else if (c.fixture_ && c.attached_ && c.attached_->body_) {
    c.attached_->body_->DestroyFixture(c.fixture_);
    // This leaves the mass that follows from the remaining densities; the next syncBody() sees the
    // difference from rb.mass and scales it back.
    c.attached_->body_->ResetMassData();
  }
  c.ownBody_ = nullptr;
  c.fixture_ = nullptr;
  c.attached_ = nullptr;
  c.shapeKey_.clear();
}

// ---- keeping Box2D up to date --------------------------------------------------------------

void Physics2D::sync() {
  // Bodies come first: syncCollider() reads the body's position and angle and needs body_ to exist
  // for a registered rigidbody.
  for (Rigidbody2D* b : bodies_) syncBody(*b);
  for (Collider2D* c : colliders_) syncCollider(*c);
}

// Pushes the component's settings into its body. lastPosition_ and lastAngle_ hold what the
// transform read when the two last agreed, so a difference means that code moved the object, not
// the simulation.
void Physics2D::syncBody(Rigidbody2D& rb) {
  Transform& t = rb.transform();
  Vec3 p = t.position();
  float angle = zAngle(t);
  b2BodyType type = rb.bodyType == Rigidbody2D::Kinematic ? b2_kinematicBody
                    : rb.bodyType == Rigidbody2D::Static  ? b2_staticBody
                                                          : b2_dynamicBody;
  if (!rb.body_) {
    b2BodyDef def;
    def.type = type;
    def.position = {p.x, p.y};
    def.angle = angle;
    rb.body_ = world_->CreateBody(&def);
    rb.lastPosition_ = p;
    rb.lastAngle_ = angle;
  } else if (std::abs(p.x - rb.lastPosition_.x) > 1e-5f || std::abs(p.y - rb.lastPosition_.y) > 1e-5f ||
             std::abs(angle - rb.lastAngle_) > 1e-5f) {
    // The code moved the object: the body follows.
    rb.body_->SetTransform({p.x, p.y}, angle);
    // SetTransform does not wake a sleeping body, which would then hang where it was put.
    rb.body_->SetAwake(true);
    rb.lastPosition_ = p;
    rb.lastAngle_ = angle;
  }
  b2Body* b = rb.body_;
  // Changing the type or fixed rotation makes Box2D recompute the mass from the fixtures, so both
  // must come before the mass is set below.
  if (b->GetType() != type) b->SetType(type);
  b->SetLinearDamping(std::max(0.0f, rb.drag));
  b->SetAngularDamping(std::max(0.0f, rb.angularDrag));
  b->SetGravityScale(rb.gravityScale);
  if (b->IsFixedRotation() != rb.freezeRotation) b->SetFixedRotation(rb.freezeRotation);
  if (type == b2_dynamicBody && rb.mass > 0) {
    b2MassData md;
    b->GetMassData(&md);
    if (std::abs(md.mass - rb.mass) > 1e-6f) {
      // Scaling starts from the mass the fixtures give. With 4 from the fixtures and rb.mass 2,
      // scale is 0.5: the inertia halves along with the mass and the centre of mass stays. A mass
      // of 0 or less leaves the fixtures' own mass in place.
      b->ResetMassData();
      b->GetMassData(&md);
      float scale = md.mass > 0 ? rb.mass / md.mass : 1;
      md.I *= scale;
      md.mass = rb.mass;
      b->SetMassData(&md);
    }
  }
}

void Physics2D::syncCollider(Collider2D& c) {
  Rigidbody2D* rb = c.object().getComponent<Rigidbody2D>();
  // A rigidbody that is not registered has no body to join, so the collider follows its transform
  // meanwhile.
  if (rb && !rb->registered_) rb = nullptr;
  // Moving to another owner means a new fixture, as Box2D cannot hand one from body to body.
  if (rb != c.attached_ || (!rb && c.fixture_ && !c.ownBody_)) dropFixture(c);

  Transform& t = c.transform();
  Vec2 origin;
  float angle = 0;
  b2Body* body = nullptr;
  if (rb) {
    body = rb->body_;
    b2Vec2 bp = body->GetPosition();
    origin = {bp.x, bp.y};
    angle = body->GetAngle();
  } else {
    origin = t.position().xy();
    // The collider's own body carries only the position and stays at angle 0; rotation and scale
    // go into the points. Moving such a collider is therefore cheap, while turning or scaling it
    // rebuilds the fixture.
    if (c.ownBody_) {
      b2Vec2 bp = c.ownBody_->GetPosition();
      if (bp.x != origin.x || bp.y != origin.y) c.ownBody_->SetTransform({origin.x, origin.y}, 0);
    }
  }

  // The shape in the body's frame, and what it was built from.
  Collider2D::LocalShape& local = scratch_->shape;
  c.localShape(local);
  std::vector<b2Vec2>& pts = scratch_->points;
  std::vector<float>& key = scratch_->key;
  pts.clear();
  // Whatever is fixed into the fixture goes into the key, so changing it rebuilds. The layer is
  // left out because inMask() reads it from the collider at each query.
  key.assign({c.isTrigger ? 1.0f : 0.0f, c.density, c.friction, c.bounciness});
  for (Vec2 lp : local.points) {
    // From local space to the world, then into the body's frame. With the body at (10,0) turned by
    // 90 degrees, the local point (1,0) is at (10,1) in the world, (0,1) from the origin and (1,0)
    // after turning back. A moving rigidbody thus keeps the same key and its fixture.
    Vec2 w = t.transformPoint({lp.x + c.offset.x, lp.y + c.offset.y, 0}).xy();
    Vec2 f = rotate(w - origin, -angle);
    pts.push_back({f.x, f.y});
    key.push_back(f.x);
    key.push_back(f.y);
  }
  float radius = -1;
  if (local.radius >= 0) {
    Vec3 s = t.lossyScale();
    // A circle cannot become an ellipse, so the larger axis counts: radius 0.5 under scale (2,1)
    // gives 1.
    radius = local.radius * std::max(std::abs(s.x), std::abs(s.y));
    key.push_back(radius);
  }
  if (c.fixture_ && sameKey(key, c.shapeKey_)) return;
  // dropFixture() clears shapeKey_, so the new key must be stored after it.
  dropFixture(c);
  c.shapeKey_.assign(key.begin(), key.end());

  b2PolygonShape polygon;
  b2CircleShape circle;
  b2Shape* shape = nullptr;
  if (radius >= 0) {
    if (pts.empty() || radius <= 1e-5f) return;
    circle.m_p = pts[0];
    circle.m_radius = radius;
    shape = &circle;
  } else {
    // Cut before the hull is taken: the first points in the list stay, whether or not they are the
    // outermost.
    if (pts.size() > static_cast<size_t>(b2_maxPolygonVertices)) pts.resize(b2_maxPolygonVertices);
    // Box2D needs a polygon with area (it turns a flat one into a unit box): none gets no fixture.
    pts = hull(std::move(pts));
    // The shoelace sum is twice the area, so a unit square gives 2 and the limit below applies to
    // the doubled value. It is positive because hull() runs counter-clockwise.
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      const b2Vec2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
      area += a.x * b.y - a.y * b.x;
    }
    if (pts.size() < 3 || area < 1e-5f) return;
    polygon.Set(pts.data(), static_cast<int32>(pts.size()));
    shape = &polygon;
  }
  // Created only once the shape is known to be usable, so a flat or empty collider leaves no bare
  // body behind.
  if (!body) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {origin.x, origin.y};
    c.ownBody_ = world_->CreateBody(&def);
    body = c.ownBody_;
  }
  b2FixtureDef fd;
  fd.shape = shape;
  fd.density = std::max(0.0f, c.density);
  fd.friction = std::max(0.0f, c.friction);
  fd.restitution = std::max(0.0f, c.bounciness);
  fd.isSensor = c.isTrigger;
  // The way back from a fixture to its collider, read by colliderOf(). The address must stay valid
  // as long as the fixture does, which remove() ensures by dropping the fixture.
  fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture_ = body->CreateFixture(&fd);
  c.attached_ = rb;
  if (rb) {
    // The body's mass stays what the component says, spread over its fixtures.
    b2MassData md;
    // Starts again from the densities with the new fixture included. Two boxes giving 1 and 2 with
    // rb->mass 6 have their inertia doubled and their mass set to 6; the densities decide only how
    // it is spread.
    body->ResetMassData();
    body->GetMassData(&md);
    if (body->GetType() == b2_dynamicBody && rb->mass > 0 && md.mass > 0) {
      md.I *= rb->mass / md.mass;
      md.mass = rb->mass;
      body->SetMassData(&md);
    }
  }
}

// Copies what the step did back to the transforms. Static bodies are skipped, as a step does not
// move them.
void Physics2D::pullBodies() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() == b2_staticBody) continue;
    Transform& t = rb->transform();
    b2Vec2 p = b->GetPosition();
    float angle = b->GetAngle();
    // Box2D knows nothing of z, so the transform's own value is kept.
    if (p.x != rb->lastPosition_.x || p.y != rb->lastPosition_.y) t.setPosition({p.x, p.y, t.position().z});
    if (!rb->freezeRotation && std::abs(angle - rb->lastAngle_) > 1e-7f) {
      // Only the change in angle is applied, which keeps any tilt or flip about the other axes.
      // Box2D's angle grows without limit while lastAngle_ wraps at pi: a body at 3.2 reads back
      // as about -3.083, and the next difference is a full 360 degrees, which changes nothing.
      float turn = (angle - rb->lastAngle_) * 180.0f / 3.14159265358979f;
      t.setLocalRotation(Quat::euler(0, 0, turn) * t.localRotation());
    }
    // What the transform now reads, so float round trips do not count as moves by the code.
    rb->lastPosition_ = t.position();
    rb->lastAngle_ = zAngle(t);
  }
}

// ---- overlaps ------------------------------------------------------------------------------

void Physics2D::findPairs(std::vector<Pair>& out) {
  out.clear();
  std::vector<Collider2D*>& live = scratch_->live;
  // Colliders without a fixture, flat ones for example, take no part in overlaps.
  live.clear();
  for (Collider2D* c : colliders_)
    if (c->fixture_) live.push_back(c);
  auto add = [&](Collider2D* a, Collider2D* b) {
    // The lower serial goes first, so a pair found by both passes, or in either order, comes out
    // the same and can be merged below.
    if (a->serial_ > b->serial_) std::swap(a, b);
    Pair p{Ref<Collider2D>(a), Ref<Collider2D>(b), a->serial_, b->serial_};
    out.push_back(std::move(p));
  };
  // Tests the pairs directly because Box2D makes no contacts between two bodies that are not
  // dynamic, such as two colliders following their transforms. The cheap box test comes before the
  // exact one.
  for (size_t i = 0; i < live.size(); ++i) {
    b2Fixture* fa = live[i]->fixture_;
    for (size_t j = i + 1; j < live.size(); ++j) {
      b2Fixture* fb = live[j]->fixture_;
      if (fa->GetBody() == fb->GetBody()) continue;
      if (&live[i]->object() == &live[j]->object()) continue;
      if (!b2TestOverlap(fa->GetAABB(0), fb->GetAABB(0))) continue;
      if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                        fb->GetBody()->GetTransform()))
        add(live[i], live[j]);
    }
  }
  // Adds contacts that touched during the step, even if the solver has since pushed the shapes
  // slightly apart.
  for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
    if (!k->IsTouching()) continue;
    Collider2D *a = colliderOf(k->GetFixtureA()), *b = colliderOf(k->GetFixtureB());
    if (a && b && &a->object() != &b->object()) add(a, b);
  }
  // Both the merging here and set_difference in deliverPairs() need sorted lists.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Physics2D::deliverPairs(World& world) {
  // Buffers kept across steps; the changes are copied out, as delivering may step again.
  std::vector<Pair>& now = scratch_->pairs;
  findPairs(now);
  if (now == pairs_) return;
  std::vector<Pair> entered, exited;
  // With old pairs 1-2 and 1-3 and new pairs 1-3 and 2-3, entered is 2-3 and exited is 1-2; 1-3
  // goes on silently.
  std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(entered));
  std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(), std::back_inserter(exited));
  // Done before any hook runs, so a hook that removes a collider or steps again works on the
  // current pairs.
  std::swap(pairs_, now);
  auto deliver = [&](const Pair& p, bool enter) {
    // Resolved only now: an earlier hook in this round may have destroyed either collider, and
    // then the pair is skipped.
    Collider2D* a = p.a.get();
    Collider2D* b = p.b.get();
    if (!a || !b) return;
    bool trigger = a->isTrigger || b->isTrigger;
    if (!enter && !trigger) return;  // solid pairs only report the first touch
    auto send = [&](Collider2D& self, Ref<Collider2D> other) {
      if (trigger)
        sendToObject(world, self, enter ? "onTriggerEnter2D" : "onTriggerExit2D", [&](Component& c) {
          // The other collider is looked up for each component, since the previous component's
          // hook may have destroyed it.
          if (Collider2D* o = other.get()) enter ? c.onTriggerEnter2D(*o) : c.onTriggerExit2D(*o);
        });
      else
        sendToObject(world, self, "onCollisionEnter2D", [&](Component& c) {
          if (Collider2D* o = other.get()) c.onCollisionEnter2D(*o);
        });
    };
    send(*a, p.b);
    // The hooks sent to a may have destroyed b, so the pointer taken above is not used again.
    if (Collider2D* again = p.b.get()) send(*again, p.a);
  };
  for (auto& p : entered) deliver(p, true);
  for (auto& p : exited) deliver(p, false);
}

// ---- frame ---------------------------------------------------------------------------------

void Physics2D::fixedStep(World& world) {
  // Picks up what code moved or changed since the last step, so the simulation starts from the
  // current scene.
  sync();
  world_->Step(world.time().fixedDeltaTime(), velocityIterations, positionIterations);
  pullBodies();
  sync();  // colliders that follow their transforms stand where the code put them
  // Events wait until Step has returned: Box2D locks its world while stepping, and hooks may
  // create or destroy bodies.
  deliverPairs(world);
}

void Physics2D::poll(World& world) { deliverPointer(world); }

void Physics2D::deliverPointer(World& world) {
  if (colliders_.empty() && !pointerOver_ && !pointerDown_) return;
  Input& in = world.input();
  Collider2D* hit = colliderAtScreenPoint(world, in.pointerPosition());
  // Hooks below may destroy the collider, so hit is read again from this Ref after they have run.
  Ref<Collider2D> hitRef(hit);

  if (in.pointerPressedThisFrame()) {
    // A press over nothing stores null here, so the drag and the release that follow reach no
    // collider.
    pointerDown_ = hitRef;
    sendMouse(world, hit, "onMouseDown", &ColliderMouseHandler::onMouseDown);
  } else if (in.pointerReleasedThisFrame()) {
    Collider2D* down = pointerDown_.get();
    pointerDown_.reset();
    sendMouse(world, down, "onMouseUp", &ColliderMouseHandler::onMouseUp);
    // down may have been destroyed by onMouseUp, so only its address is compared, and with a Ref
    // resolved now; a match means it still exists.
    if (down && down == hitRef.get())
      sendMouse(world, down, "onMouseUpAsButton", &ColliderMouseHandler::onMouseUpAsButton);
  } else if (in.pointerHeld()) {
    sendMouse(world, pointerDown_.get(), "onMouseDrag", &ColliderMouseHandler::onMouseDrag);
  }

  hit = hitRef.get();
  Collider2D* last = pointerOver_.get();
  if (last != hit) {
    // Updated before the hooks, and onMouseEnter resolves the Ref again in case onMouseExit
    // destroyed the new collider.
    pointerOver_ = hitRef;
    sendMouse(world, last, "onMouseExit", &ColliderMouseHandler::onMouseExit);
    sendMouse(world, hitRef.get(), "onMouseEnter", &ColliderMouseHandler::onMouseEnter);
  }
  sendMouse(world, hitRef.get(), "onMouseOver", &ColliderMouseHandler::onMouseOver);
}

// ---- queries -------------------------------------------------------------------------------

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  sync();
  float len = direction.length();
  if (len <= 0) {
    // A ray without a direction is a point test at its origin.
    std::vector<RaycastHit2D> out;
    // Written as a negation so that a NaN distance is refused too.
    if (!(distance >= 0)) return out;
    for (Collider2D* c : overlapPointAll(origin, layerMask)) out.push_back({c, origin, {0, 0}, 0, 0});
    return out;
  }
  if (!(distance > 0)) return {};
  Vec2 dir = direction * (1 / len);
  // Fractions refer to this capped reach: with an infinite distance, a hit 5 units away has a
  // fraction of 0.00005 and still reports a distance of 5.
  float reach = std::min(distance, kMaxCast);
  CastCollector cast;
  cast.mask = layerMask;
  cast.length = reach;
  // Box2D skips shapes that hold the start point; those are hit where the ray starts.
  for (Collider2D* c : colliders_)
    if (c->fixture_ && inMask(*c, layerMask) && c->fixture_->TestPoint({origin.x, origin.y}))
      cast.hits.push_back({c, origin, {-dir.x, -dir.y}, 0, 0});
  Vec2 end = origin + dir * reach;
  world_->RayCast(&cast, {origin.x, origin.y}, {end.x, end.y});
  auto& hits = cast.hits;
  // Nearest first. Colliders that hold the origin share fraction 0 and are ordered by
  // registration, the earlier one first.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial_ < b.collider->serial_;
  });
  std::vector<RaycastHit2D> out;
  for (auto& h : hits) {
    // Keeps only the nearest hit of a collider, in case both the point test and the ray found it.
    bool seen = false;
    for (auto& o : out) seen = seen || o.collider == h.collider;
    if (!seen) out.push_back(h);
  }
  return out;
}

std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  auto all = raycastAll(origin, direction, distance, layerMask);
  if (all.empty()) return std::nullopt;
  return all.front();
}

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 point, int layerMask) {
  sync();
  std::vector<Collider2D*> out;
  for (Collider2D* c : colliders_)
    if (c->fixture_ && inMask(*c, layerMask) && c->fixture_->TestPoint({point.x, point.y})) out.push_back(c);
  // Sorted from high to low: smaller z wins, then the higher sortingOrder, then the later
  // registration. A collider at z -1 has the key 1 and so comes before one at z 0. Without a
  // renderer the sortingOrder counts as 0.
  auto order = [](Collider2D* c) {
    auto* r = c->object().getComponent<WorldRenderer>();
    return std::tuple(-c->transform().position().z, r ? r->sortingOrder : 0, c->serial_);
  };
  std::sort(out.begin(), out.end(), [&](Collider2D* a, Collider2D* b) { return order(a) > order(b); });
  return out;
}

Collider2D* Physics2D::overlapPoint(Vec2 point, int layerMask) {
  auto all = overlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

Collider2D* Physics2D::colliderAtScreenPoint(World& world, Vec2 screen) {
  if (colliders_.empty()) return nullptr;
  Camera* cam = Camera::main(world);
  if (!cam) return nullptr;
  // The UI is asked only when a collider was hit, which spares the second ray cast for a pointer
  // over empty space.
  Collider2D* hit = overlapPoint(cam->screenToWorldPoint({screen.x, screen.y, 0}).xy(), pointerLayerMask);
  if (hit && raycastUi(world, screen)) return nullptr;
  return hit;
}

}  // namespace engine
