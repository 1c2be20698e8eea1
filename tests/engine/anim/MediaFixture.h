#pragma once
// The world fixture with the media types registered, a message receiver that journals calls, and
// a helper that configures a component before its object is shown.
#include <functional>
#include <string>

#include "engine/MediaTypes.h"
#include "engine/ui/EventCalls.h"
#include "tests/engine/core/WorldFixture.h"

namespace engine::test {

class Receiver : public Component {
 public:
  std::function<void()> onPing;
  void hit(std::string arg) { note("hit:" + arg); }
  void ping() {
    note("ping");
    if (onPing) onPing();
  }
};

class MediaFixture : public WorldFixture {
 public:
  MediaFixture() {
    if (!world().registry().find("Animator")) registerMediaTypes(world().registry());
    world().registry().add<Receiver>("test.Receiver").method("hit", &Receiver::hit).method("ping", &Receiver::ping);
  }

  // A new object holding a T set up by configure before the object is shown.
  template <typename T>
  T* make(const std::string& name, const std::function<void(T&)>& configure = {}) {
    SceneObject* o = world().createObject(name);
    o->setActive(false);
    T* c = o->addComponent<T>();
    if (configure) configure(*c);
    o->setActive(true);
    return c;
  }

  static PersistentCall callTo(SceneObject* target, std::string method, Value arg = {}) {
    PersistentCall call;
    call.target.reset(target);
    call.method = std::move(method);
    call.arg = std::move(arg);
    return call;
  }
};

}  // namespace engine::test
