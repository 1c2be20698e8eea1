#pragma once
// No window: no input of its own; frames run as fast as the caller steps them, or paced in real time.
#include <memory>

#include "engine/backend/Backend.h"

namespace engine {

class SoftwareRenderer;

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(bool paced = false);
  ~HeadlessBackend() override;
  bool pollEvents(World&) override { return true; }
  void present(World& world) override;
  bool screenshot(World& world, const std::filesystem::path& file) override;
  bool paced() const override { return paced_; }

 private:
  bool paced_;
  double nextFrame_ = 0;
  std::unique_ptr<SoftwareRenderer> renderer_;  // made on the first screenshot
};

}  // namespace engine
