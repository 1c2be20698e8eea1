#pragma once
// Pictures of a lesson's steps, for review: each step that starts is drawn a set time into it
// (game time, frames of 1/60 s) and written as DIR/NAME.png, and DIR/steps.txt gets a line
// "NAME SECONDS VERDICT" in the order the pictures were taken. The steps are the children of the
// active scene's root "lesson" and its roots that carry a "_Timeline", "_VideoPlayer" or
// "drawController" component; each is drawn once, the first time it is active. A step that ends
// sooner is written as it was last drawn (while a step waits, a frame is drawn every tenth of a
// second); a script that passes runs on until the rest are due, one that fails has them drawn at
// once. SECONDS says when each picture was taken.
//
// VERDICT compares the picture with the step's background alone: the same frame with the step's
// children drawn transparent, all but its backdrop (the child named "scene", "bg" or "paper").
// "shows" when they differ, "background" when the step shows nothing beyond its backdrop, "-"
// when there is nothing to compare (no backdrop, nothing else in the step, or it had ended).
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class World;
class SoftwareRenderer;
struct PixelImage;
}  // namespace engine

namespace host {

class StepShots {
 public:
  static constexpr int kWidth = 1280, kHeight = 720;  // as a screenshot
  // While a step waits, its first frame is drawn and then every sixth (a tenth of a second).
  static constexpr int kDrawEvery = 6;

  // Starts DIR/steps.txt afresh.
  StepShots(std::filesystem::path dir, double seconds);
  ~StepShots();
  // Called before every frame: notes the steps that started and writes the pictures that are
  // due. An error text when one cannot be written.
  std::string beforeFrame(engine::World& world);
  // True while a step's picture is not yet due.
  bool waiting() const { return !waiting_.empty(); }
  // Writes the pictures still waiting (and of the steps started just now), as the world is now.
  std::string finish(engine::World& world);

  // The step objects of the active scene, in scene order.
  static std::vector<engine::SceneObject*> steps(engine::World& world);
  // True when a and b differ in more than one pixel in a thousand (by more than a faint tint).
  static bool differs(const engine::PixelImage& a, const engine::PixelImage& b);

 private:
  struct Waiting {
    engine::Ref<engine::SceneObject> step;
    std::string name;
    int frames = 0;  // frames since it started
    int drawn = 0;   // frames since it started at the last frame drawn
  };
  // Adds the steps that have started since the last call to the waiting ones.
  void notice(engine::World& world);
  // "shows", "background" or "-" for the picture of step (see above).
  std::string verdict(engine::World& world, engine::SceneObject& step, const engine::PixelImage& picture);
  std::string write(const engine::PixelImage& picture, const Waiting& w, const std::string& verdict);

  std::filesystem::path dir_;
  int dueFrames_;
  std::set<std::string> started_;
  std::vector<Waiting> waiting_;
  std::unique_ptr<engine::SoftwareRenderer> shots_;        // the frames while a step waits
  std::unique_ptr<engine::SoftwareRenderer> backgrounds_;  // the backgrounds compared with
};

}  // namespace host
