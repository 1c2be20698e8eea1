#pragma once
// A restless child on whatever is on the screen: taps, long presses, drags between the controls it
// sees (and random points), the back key, and idling, with some idle time on every new scene. It
// only touches what is visible and on top, never takes the way out of the app (the exit question's
// "yes", the agreement's refusal; a second back press comes only after the exit count has reset),
// and fails the run on an error log line, a quit, a frame that takes too long in real time or
// resident memory growing past a bound. Its choices come from its seed, which also seeds the
// app's random generator: the same seed plays the same run.
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace host {

class Monkey {
 public:
  struct Limits {
    double frameMs;    // real time of one frame
    double openingMs;  // ... of one that builds a scene or makes one active
    double growthMb;   // resident memory over what it was when the monkey began
  };
  // The limits of this build: 100 ms for every frame and 512 MB optimised; 1 s, 10 s opening a
  // scene and 1024 MB under the sanitizers or in a debug build, which run many times slower and
  // keep freed memory in quarantine.
  static Limits defaultLimits();
  // Error lines that a child's play may rightly cause; they do not fail the run.
  static const std::vector<std::string>& allowedErrors();

  Monkey(double seconds, uint32_t seed, Limits limits);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  // Before every frame of its play: checks the frame before (its real time in seconds) and plays
  // on. Returns why the run fails, or "".
  std::string beforeFrame(engine::World& world, double lastFrameSeconds);
  bool done() const { return finished_; }
  // Lets go of the pointer and the back key.
  void letGo(engine::World& world);

 private:
  using Step = std::function<void(engine::World&)>;
  struct Target {
    engine::SceneObject* object;
    std::string path;
    engine::Vec2 point;
  };
  std::string check(engine::World& world, double lastFrameSeconds);
  void choose(engine::World& world);
  // Objects a child could press that are visible and on top, outside the way out.
  std::vector<Target> targets(engine::World& world);
  engine::Vec2 randomPoint();
  int between(int lo, int hi);  // [lo, hi]
  // A pointer stroke: down at from, moves to 'to' over moveFrames, held holdFrames in all.
  void stroke(engine::Vec2 from, engine::Vec2 to, int moveFrames, int holdFrames);
  void idle(int frames);
  void note(const std::string& action);

  std::mt19937 rng_;
  Limits limits_;
  int frames_;     // frames to play, 1/60 s each
  int frame_ = 0;  // frames played
  bool finished_ = false;
  int lastBack_ = -100000;
  std::string scene_;  // the scene the last choice was made on
  std::deque<Step> plan_;
  std::vector<std::string> recent_;    // the last actions, for a failure's report
  std::vector<std::string> errors_;    // error lines logged since the last frame
  std::deque<std::string> lastLines_;  // the last lines logged
  int sink_ = -1;
  long startKb_ = -1;
  double longestFrame_ = 0;    // seconds
  double longestOpening_ = 0;  // seconds, of frames that opened a scene
  std::string frameScene_;     // the active scene at the last check
  bool built_ = false;         // a scene was built since the last check
  double mostGrowthMb_ = 0;
};

}  // namespace host
