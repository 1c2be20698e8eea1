#pragma once
// Drives the app from a script, one command a line ('#' starts a comment). Words are separated by
// spaces; a word in double quotes may hold spaces and "" is the empty word. The first failing
// check ends the run with status 1; a script that ends passes with status 0.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Log.h"
#include "host/scripted/Monkey.h"
#include "host/scripted/StepShots.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace host {

class ScriptedHost;

class ScriptRunner {
 public:
  using Words = std::vector<std::string>;
  // An extra command; returns an error text, empty on success.
  using Command = std::function<std::string(engine::World&, const Words& args)>;

  ScriptRunner(std::string text, ScriptedHost* host);
  static std::unique_ptr<ScriptRunner> fromFile(const std::string& path, ScriptedHost* host, std::string* error);
  // Splits a line into words; false on an unterminated quote.
  static bool split(const std::string& line, Words& out);

  // More lines after the script's last one.
  void append(const std::string& text);
  // Adds a command, or replaces the one of that name.
  void addCommand(std::string name, Command command);
  // Called before every frame: runs commands until one needs frames to pass. Returns the exit
  // status once the script has ended. Frames run unpaced (as fast as the caller steps them) while
  // nothing waits on the world outside the game's clock; while something does (an HTTP transfer:
  // engine::World::awaitsRealWorld), each frame starts 1/60 s of real time after the one before
  // it at the soonest, so replies get the time they need (one quicker than a frame is seen on the
  // next frame, on any machine).
  std::optional<int> beforeFrame(engine::World& world);

 private:
  struct Line {
    int number;
    std::string text;
    Words words;
  };
  std::optional<int> fail(const Line& line, const std::string& found);
  // beforeFrame without the pacing.
  std::optional<int> runCommands(engine::World& world);
  // Paces the frame about to run (see beforeFrame); returns the seconds it counts toward an
  // until's limit: 1/60 unpaced, the real time since the frame before began when paced.
  double pace(engine::World& world);
  // The built-in commands. A command that needs frames to pass sets framesToWait_ or until_.
  void addBuiltinCommands();
  std::string run(engine::World& world, const Line& line);
  std::string until(engine::World& world, const Words& args);
  std::string tapDirect(engine::World& world, const Words& args);
  std::string type(engine::World& world, const Words& args);
  std::string hostCommand(const Words& args);
  std::string call(engine::World& world, const Words& args);
  std::string expect(engine::World& world, const Words& args);
  std::string monkey(const Words& args);
  engine::SceneObject* object(engine::World& world, const std::string& path, std::string& error);
  // The object at path when it is shown.
  engine::SceneObject* shown(engine::World& world, const std::string& path, std::string& error);
  // Pointer strokes as a finger makes them: the pointer goes down at the object's point and
  // whatever is on top there receives it: the UI through the event system, colliders through Input.
  void press(engine::World& world, engine::SceneObject& o, const std::string& path);
  void release(engine::World& world);
  // Moves the pointer one step of kMoveFrames from 'from' to 'to', then runs 'then'.
  void moveStep(engine::World& world, engine::Vec2 from, engine::Vec2 to, int frame,
                std::function<void(engine::World&)> then);
  // Finds a log line containing text after the last one found; moves past it.
  bool takeLog(const std::string& text);
  bool untilHolds(engine::World& world);
  std::string untilFailure(engine::World& world, const Words& w) const;
  // Logs when the pointer at a UI object's point lands on something else (what is on top).
  void noteCover(engine::World& world, engine::SceneObject& target, const std::string& path, engine::Vec2 point);

  // An "until" in progress: frames run until its condition holds, or fail once it has counted
  // its limit (game time unpaced, real time paced: pace()).
  struct Until {
    Line line;
    double limit = 0;  // seconds
    double spent = 0;  // seconds counted so far
  };
  std::optional<Until> until_;
  // "monkey": a child plays until its time is over (Monkey.h).
  std::unique_ptr<Monkey> monkey_;
  std::optional<Line> monkeyLine_;
  double lastFrameSeconds_ = 0;  // real time of the frame before, from its start to this call
  // When the last frame began (before the first: when the script was made).
  std::chrono::steady_clock::time_point frameStart_ = std::chrono::steady_clock::now();
  const Line* current_ = nullptr;  // the line being run
  std::vector<Line> lines_;
  size_t next_ = 0;
  int framesToWait_ = 0;
  std::function<void(engine::World&)> afterWait_;
  ScriptedHost* host_;
  engine::LogCapture log_;
  size_t logMark_ = 0;
  size_t callMark_ = 0;
  std::map<std::string, Command> commands_;
  std::string parseError_;
  bool raycasterSet_ = false;
  std::unique_ptr<StepShots> stepShots_;  // "stepshots": pictures of the lesson's steps
  bool passed_ = false;                   // the script has passed; step pictures are still due
};

}  // namespace host
