// Scene files: parsed, built and run for two frames in a world of the engine's types.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzWorld.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/SceneSources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::world();
  auto j = engine::parseContentJson(std::span<const uint8_t>(data, size));
  if (!j) return 0;
  world.sceneSources().add("fuzz", engine::SceneSource{std::move(*j), nullptr, "fuzz.json"});
  world.loadScene("fuzz");
  world.step(1.0f / 64);
  world.step(1.0f / 64);
  world.sceneSources().remove("fuzz");
  return 0;
}
