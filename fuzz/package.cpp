// Content packages through the real package loader: opened, each scene loaded and run a frame.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzWorld.h"
#include "engine/platform/Files.h"
#include "engine/resources/Packages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::world();
  auto file = fuzz::scratch() / "data/fuzz.tesmo";
  if (!engine::files::writeAtomic(file, std::span<const uint8_t>(data, size))) return 0;
  auto op = world.packages().openAsync(file.string());
  world.step(1.0f / 64);
  if (op->package) {
    for (auto& name : op->package->sceneNames()) {
      world.loadScene(name);
      world.step(1.0f / 64);
    }
  }
  world.packages().unloadAll();
  world.loadScene("none");
  world.step(1.0f / 64);
  return 0;
}
