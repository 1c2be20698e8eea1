// The test script language: parsed and run for a few frames against a bare world.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzWorld.h"
#include "host/scripted/ScriptRunner.h"
#include "host/scripted/ScriptedHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzz::world();
  std::string text(reinterpret_cast<const char*>(data), size);
  host::ScriptedHost scripted;
  host::ScriptRunner runner(text, &scripted);
  for (int frame = 0; frame < 4; ++frame) {
    if (runner.beforeFrame(world)) break;
    world.step(1.0f / 64);
  }
  return 0;
}
