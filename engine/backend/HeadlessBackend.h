#pragma once
// No window: no input of its own; frames run as fast as the caller steps them, or paced in real time.
#include "engine/backend/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(bool paced = false) : paced_(paced) {}
  bool pollEvents(World&) override { return true; }
  void present(World& world) override;
  bool screenshot(World& world, const std::filesystem::path& file) override;
  bool paced() const override { return paced_; }

 private:
  bool paced_;
  double nextFrame_ = 0;
};

}  // namespace engine
