#pragma once
// Where frames come from and go to: a window, or nothing (headless).
#include <filesystem>

namespace engine {

class World;

class Backend {
 public:
  virtual ~Backend() = default;
  // Feeds this frame's input into world.input(); false when the user closed the window.
  virtual bool pollEvents(World& world) = 0;
  // Shows the frame (a window draws it) and waits out the rest of the frame in real time when paced.
  virtual void present(World& world) = 0;
  // Writes a PNG of the current frame.
  virtual bool screenshot(World& world, const std::filesystem::path& file) = 0;
  // True when present() paces frames to the target frame rate.
  virtual bool paced() const = 0;
};

}  // namespace engine
