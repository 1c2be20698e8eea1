/*
 * Carries text messages from the host to scene objects by name, through findObject and
 * sendMessage; calls the other way are logged and dropped while no real bridge is set.
 */
#include "engine/host/HostBridge.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

void NoHostBridge::call(std::string_view method, const std::vector<std::string>&) {
  Log::warning("host bridge not initialised: " + std::string(method));
}

void deliverHostMessage(World& world, std::string_view objectName, std::string_view method, const std::string& arg) {
  SceneObject* target = world.findObject(objectName);
  if (!target) {
    Log::warning("host message to missing object " + std::string(objectName) + "." + std::string(method));
    return;
  }
  // Even an empty arg counts as an argument here, so methods taking numbers are skipped.
  world.sendMessage(*target, method, arg);
}

}  // namespace engine
