#pragma once
// The bridge to the platform host (sign-in, recorder, toasts, installs). Calls go out by method
// name; the host answers with messages to a scene object by name and method.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual bool available() const = 0;
  virtual void call(std::string_view method, const std::vector<std::string>& args) = 0;
  // Once per frame: deliver what the host sent (World::deliverHostMessage).
  virtual void poll(World&) {}
};

// No host: calls only log that the bridge is not initialised.
class NoHostBridge : public HostBridge {
 public:
  bool available() const override { return false; }
  void call(std::string_view method, const std::vector<std::string>& args) override;
};

// Routes a host message to the scene object named objectName (found as World::findObject does).
void deliverHostMessage(World& world, std::string_view objectName, std::string_view method, const std::string& arg);

}  // namespace engine
