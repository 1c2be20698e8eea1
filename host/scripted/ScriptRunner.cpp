/*
 * Runs a text script against a world, as many lines before each frame as can go without waiting.
 * The text is split into words when it is added; beforeFrame then calls runCommands, which first
 * settles what an earlier line left pending (an until condition, a monkey, a count of frames with
 * its follow-up call) and only then runs further lines. Commands are functions stored by name that
 * return "" or what went wrong, and the first failure ends the run with status 1. Log and
 * host-call matches move marks forward, so the order of those lines matters.
 */
#include "host/scripted/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/App.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Parse.h"
#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/Widgets.h"
#include "host/scripted/ScriptedHost.h"
#include "host/scripted/Visibility.h"

namespace host {

namespace {
std::string joinFound(const std::string& s) { return "\"" + s + "\""; }

// Frames a pointer move is spread over: a move of 200 units advances 20 a frame.
constexpr int kMoveFrames = 10;

// "" when the object's pointer point lies on the screen, else why a finger cannot go there.
std::string offScreen(engine::World& world, engine::SceneObject& o, const std::string& path) {
  engine::Vec2 p = pointerPoint(world, o), s = engine::Transform::rootRectSize();
  if (onScreen(p)) return {};
  return path + " is off the screen: its point " + pointText(p) + " lies outside " + pointText({0, 0}) + " to " +
         pointText(s);
}
}  // namespace

// Splits at spaces, tabs and carriage returns. A # starts a comment only where a word would begin,
// so a#b is one word. Quotes keep spaces and have no escapes: tap "A/My Button" # go gives the two
// words tap and A/My Button. Returns false for a quote that is not closed.
bool ScriptRunner::split(const std::string& line, Words& out) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      word = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return true;
}

ScriptRunner::ScriptRunner(std::string text, ScriptedHost* host) : host_(host) {
  addBuiltinCommands();
  append(text);
}

void ScriptRunner::append(const std::string& text) {
  std::istringstream in(text);
  std::string l;
  // Numbering goes on from the last line kept; blank and comment lines are counted but not stored.
  int n = lines_.empty() ? 0 : lines_.back().number;
  while (std::getline(in, l)) {
    ++n;
    Words w;
    if (!split(l, w)) {
      // Only the first bad line is kept. runCommands looks at it before anything else, so no
      // further command runs once it is set.
      if (parseError_.empty()) parseError_ = "line " + std::to_string(n) + ": unterminated quote: " + l;
      continue;
    }
    if (!w.empty()) lines_.push_back({n, l, std::move(w)});
  }
}

// Returns null, with the reason in error if one was passed, only when the file cannot be opened. A
// bad quote in the text shows up later, at the first runCommands.
std::unique_ptr<ScriptRunner> ScriptRunner::fromFile(const std::string& path, ScriptedHost* host, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    if (error) *error = "cannot read script " + path;
    return nullptr;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return std::make_unique<ScriptRunner>(ss.str(), host);
}

// A name already present is replaced, and as the constructor adds the built-in commands first, a
// later call can override them.
void ScriptRunner::addCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

// Gives the failing status itself, so that callers can return it straight on.
std::optional<int> ScriptRunner::fail(const Line& line, const std::string& found) {
  std::fprintf(stderr, "script line %d failed: %s\n  %s\n", line.number, line.text.c_str(), found.c_str());
  return 1;
}

engine::SceneObject* ScriptRunner::object(engine::World& world, const std::string& path, std::string& error) {
  engine::SceneObject* o = world.findPath(path);
  if (!o) error = "no object at " + path;
  return o;
}

// Only logs what lies on top and never fails the command.
void ScriptRunner::noteCover(engine::World& world, engine::SceneObject& target, const std::string& path,
                             engine::Vec2 point) {
  if (!target.transform().isRect()) return;
  engine::SceneObject* top = engine::raycastUi(world, point);
  // No UI there: the press goes on to the colliders, the object's own among them.
  if (!top && target.getComponent<engine::Collider2D>()) return;
  // A hit on a child, such as a button's label, counts as a hit on the target, so the climb starts
  // at the topmost object.
  for (engine::SceneObject* o = top; o; o = o->parent())
    if (o == &target) return;
  std::string found = top ? top->name() : std::string("nothing");
  // Parents are put in front one by one: a Label under Button under Canvas becomes
  // Canvas/Button/Label.
  for (engine::SceneObject* o = top ? top->parent() : nullptr; o; o = o->parent()) found = o->name() + "/" + found;
  engine::Log::info("script: " + path + " is covered at its point by " + found);
}

// No value means the run goes on; a value is its final status, 0 for passed and 1 for failed.
std::optional<int> ScriptRunner::beforeFrame(engine::World& world) {
  // pace set frameStart_ as the last thing before the frame, so this time leaves out the sleep
  // there and the commands run before it.
  lastFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart_).count();
  // Once the script has passed, only the pictures are waited for and no command is run again.
  std::optional<int> status = passed_ ? 0 : runCommands(world);
  if (stepShots_) {
    // A script that passed runs on until the pictures of the steps it reached are due.
    if (status == 0 && stepShots_->waiting()) {
      passed_ = true;
      status.reset();
    }
    // The pictures are finished on any final status, a failure too. An error from them turns even
    // a passed run into a failed one.
    std::string err = status ? stepShots_->finish(world) : stepShots_->beforeFrame(world);
    if (status) stepShots_.reset();
    if (!err.empty()) {
      std::fprintf(stderr, "script: %s\n", err.c_str());
      status = 1;
    }
  }
  if (!status) {
    // The time goes to a pending until, including one set by a command in this very call.
    double counted = pace(world);
    if (until_) until_->spent += counted;
  }
  return status;
}

// Returns the seconds to charge against an until limit. Normally frames run as fast as they can
// and each counts as 1/60 s, so a limit of 30 s is 1800 frames. While the world awaits something
// real, the frame is held back to real speed and a slow one counts in full: 40 ms after the last
// start counts as 0.04 s.
double ScriptRunner::pace(engine::World& world) {
  auto now = std::chrono::steady_clock::now();
  double counted = 1.0 / 60;  // a frame of game time
  if (world.awaitsRealWorld()) {
    // Real time for the world outside: this frame begins 1/60 s after the one before at the soonest.
    std::this_thread::sleep_until(frameStart_ + std::chrono::microseconds(16667));
    now = std::chrono::steady_clock::now();
    counted = std::max(1.0 / 60, std::chrono::duration<double>(now - frameStart_).count());
  }
  // Taken after any sleep, so the next frame's measured time starts here.
  frameStart_ = now;
  return counted;
}

// The order matters: pending work is settled first, and a branch that is still waiting returns
// before any new line runs. Work that ends lets the script go on in the same call.
std::optional<int> ScriptRunner::runCommands(engine::World& world) {
  if (!parseError_.empty()) {
    std::fprintf(stderr, "script: %s\n", parseError_.c_str());
    return 1;
  }
  if (!raycasterSet_) {
    // The pointer reaches the UI as in the window.
    world.events().setRaycaster(engine::uiRaycaster());
    raycasterSet_ = true;
  }
  if (until_) {
    if (untilHolds(world)) {
      // The condition is asked before the limit, so one that comes true on the last frame still
      // counts. The small tolerance below absorbs rounding from adding up many frames of 1/60 s.
      until_.reset();
    } else if (until_->spent >= until_->limit - 1e-9) {
      // Copied out, because the reset destroys the line that the failure message needs.
      Line line = until_->line;
      until_.reset();
      return fail(line, untilFailure(world, line.words));
    } else {
      return std::nullopt;
    }
  }
  if (monkey_) {
    std::string err = monkey_->beforeFrame(world, lastFrameSeconds_);
    if (!err.empty() || monkey_->done()) {
      // Done on failure and on success alike, so the lines after it do not start with a pointer or
      // key still held.
      monkey_->letGo(world);
      monkey_.reset();
      Line line = *monkeyLine_;
      monkeyLine_.reset();
      if (!err.empty()) return fail(line, err);
    } else {
      return std::nullopt;
    }
  }
  if (framesToWait_ > 0) {
    // A count of 3 set before a frame is lowered to 2, 1 and 0 in the next three calls, so exactly
    // three frames run before the script goes on.
    if (--framesToWait_ > 0) return std::nullopt;
    if (afterWait_) {
      // Taken out and cleared before the call, since the function may set a follow-up of its own,
      // as moveStep does; clearing afterwards would lose it.
      auto f = std::move(afterWait_);
      afterWait_ = nullptr;
      f(world);
      if (framesToWait_ > 0) return std::nullopt;  // the call asked for more frames
    }
  }
  while (next_ < lines_.size()) {
    const Line& line = lines_[next_];
    // Once the app has asked to quit, only "expect quit" and "quit" may still run. This test stops
    // the other commands and the next one the other expectations.
    if (world.app().quitRequested() && line.words[0] != "expect" && line.words[0] != "quit")
      return fail(line, "the app quit before this line");
    if (world.app().quitRequested() && line.words[0] == "expect" && (line.words.size() < 2 || line.words[1] != "quit"))
      return fail(line, "the app quit before this line");
    // Moved on before the command runs, so a line that leaves something pending is not run again
    // when that is settled.
    ++next_;
    std::string err = run(world, line);
    // The quit command's mark: it ends the script as passed and leaves the lines after it unrun.
    // The leading control character keeps it apart from ordinary messages.
    if (err == "\x01quit") return 0;
    if (!err.empty()) return fail(line, err);
    // Lines that leave nothing pending, such as set or expect, follow one another with no frame in
    // between.
    if (framesToWait_ > 0 || until_ || monkey_) return std::nullopt;
  }
  return 0;
}

namespace {
// "expected N arguments" unless args holds at least n words.
std::string need(const ScriptRunner::Words& args, size_t n) {
  // Further words are accepted and left to the command to use or ignore.
  return args.size() >= n ? std::string() : "expected " + std::to_string(n) + " arguments";
}
}  // namespace

// A command gets the words after its name and returns "" or its failure. To let time pass it sets
// framesToWait_, and afterWait_ for what must follow, then returns; it must not block.
void ScriptRunner::addBuiltinCommands() {
  using engine::World;
  addCommand("wait", [this](World&, const Words& a) -> std::string {
    if (auto e = need(a, 1); !e.empty()) return e;
    auto s = engine::parseDouble(a[0]);
    if (!s || *s < 0) return "bad seconds " + a[0];
    // Seconds become frames at 60 a second: 0.5 gives 30, and 0 still lets one frame pass.
    framesToWait_ = std::max(1, static_cast<int>(std::lround(*s * 60)));
    return {};
  });
  addCommand("frames", [this](World&, const Words& a) -> std::string {
    if (auto e = need(a, 1); !e.empty()) return e;
    auto n = engine::parseInt32(a[0]);
    if (!n || *n < 0) return "bad frame count " + a[0];
    framesToWait_ = std::max(1, *n);
    return {};
  });
  addCommand("until", [this](World& wd, const Words& a) { return until(wd, a); });
  addCommand("tapdirect", [this](World& wd, const Words& a) { return tapDirect(wd, a); });
  addCommand("type", [this](World& wd, const Words& a) { return type(wd, a); });
  addCommand("key", [this](World& wd, const Words& a) -> std::string {
    if (a.empty() || a[0] != "back") return "unknown key";
    wd.input().setKeyHeld(engine::Key::Back, true);
    // The key stays down for six frames. Its release asks for no further frame, so the next line
    // runs right after it.
    framesToWait_ = 6;
    afterWait_ = [](World& w) { w.input().setKeyHeld(engine::Key::Back, false); };
    return {};
  });
  // Takes two frames: one with the pointer down, then one asked for by release. The checks come
  // before the press, so a failed tap leaves the pointer untouched.
  addCommand("tap", [this](World& wd, const Words& a) -> std::string {
    if (auto e = need(a, 1); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = shown(wd, a[0], err);
    if (!o) return err;
    if (err = offScreen(wd, *o, a[0]); !err.empty()) return err;
    press(wd, *o, a[0]);
    framesToWait_ = 1;
    afterWait_ = [this](World& w) { release(w); };
    return {};
  });
  // Leaves the pointer down; a later release line lets it go, and move lines in between make a
  // drag of it.
  addCommand("press", [this](World& wd, const Words& a) -> std::string {
    if (auto e = need(a, 1); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = shown(wd, a[0], err);
    if (!o) return err;
    if (err = offScreen(wd, *o, a[0]); !err.empty()) return err;
    press(wd, *o, a[0]);
    framesToWait_ = 1;
    return {};
  });
  addCommand("move", [this](World& wd, const Words& a) -> std::string {
    if (auto e = need(a, 1); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = shown(wd, a[0], err);
    if (!o) return err;
    if (err = offScreen(wd, *o, a[0]); !err.empty()) return err;
    // Starts from wherever the pointer is and changes only its position, not whether it is down.
    // With no function to call at the end, the script simply goes on.
    moveStep(wd, wd.input().pointerPosition(), pointerPoint(wd, *o), 1, nullptr);
    return {};
  });
  addCommand("release", [this](World& wd, const Words&) -> std::string {
    release(wd);
    return {};
  });
  addCommand("drag", [this](World& wd, const Words& a) -> std::string {
    if (auto e = need(a, 2); !e.empty()) return e;
    std::string err;
    engine::SceneObject* from = shown(wd, a[0], err);
    if (!from) return err;
    engine::SceneObject* to = shown(wd, a[1], err);
    if (!to) return err;
    if (err = offScreen(wd, *from, a[0]); !err.empty()) return err;
    if (err = offScreen(wd, *to, a[1]); !err.empty()) return err;
    press(wd, *from, a[0]);
    // Both points are fixed before the drag begins, so an object that moves meanwhile is not
    // followed. The pointer is down for one frame at the first point, takes its ten steps and is
    // then released.
    engine::Vec2 p = pointerPoint(wd, *from), q = pointerPoint(wd, *to);
    framesToWait_ = 1;
    afterWait_ = [this, p, q](World& w) { moveStep(w, p, q, 1, [this](World& w2) { release(w2); }); };
    return {};
  });
  addCommand("host", [this](World&, const Words& a) { return hostCommand(a); });
  addCommand("call", [this](World& wd, const Words& a) { return call(wd, a); });
  addCommand("set", [](World& wd, const Words& a) -> std::string {
    if (a.size() < 3 || a[0] != "store") return "usage: set store KEY VALUE";
    wd.store().setString(a[1], a[2]);
    return {};
  });
  addCommand("expect", [this](World& wd, const Words& a) { return expect(wd, a); });
  addCommand("monkey", [this](World&, const Words& a) { return monkey(a); });
  addCommand("quit", [](World&, const Words&) -> std::string { return "\x01quit"; });
  addCommand("stepshots", [this](World&, const Words& a) -> std::string {
    if (a.empty()) return "usage: stepshots DIR [SECONDS]";
    double seconds = 1;
    if (a.size() > 1) {
      auto s = engine::parseDouble(a[1]);
      if (!s || *s < 0) return "bad seconds " + a[1];
      seconds = *s;
    }
    // Takes effect in the same beforeFrame, which looks at stepShots_ after the commands have run.
    // A second stepshots line replaces the first.
    stepShots_ = std::make_unique<StepShots>(a[0], seconds);
    return {};
  });
}

std::string ScriptRunner::run(engine::World& world, const Line& line) {
  auto it = commands_.find(line.words[0]);
  if (it == commands_.end()) return "unknown command " + line.words[0];
  // Lets until and monkey copy the line for a later failure message. It is set only while the
  // command runs, so anything deferred must take a copy.
  current_ = &line;
  std::string err = it->second(world, Words(line.words.begin() + 1, line.words.end()));
  current_ = nullptr;
  return err;
}

std::string ScriptRunner::until(engine::World& world, const Words& a) {
  if (a.size() < 2 || (a[0] != "log" && a[0] != "scene" && a[0] != "active"))
    return "usage: until log TEXT [SECONDS] | until scene NAME [SECONDS] | until active PATH [SECONDS]";
  double seconds = 30;
  if (a.size() > 2) {
    auto s = engine::parseDouble(a[2]);
    if (!s || *s <= 0) return "bad seconds " + a[2];
    seconds = *s;
  }
  // The condition is tried at once, and if it holds already no frame passes. For log this first
  // try also uses up the line it finds.
  until_ = Until{*current_, seconds};
  if (untilHolds(world)) until_.reset();
  return {};
}

// The optional words fill the limits in order: "monkey 60 7 200" sets only the frame bound to 200
// ms and keeps the other defaults. The cap of 1e6 seconds keeps the frame count at 60 million,
// well inside an int, and the seed must fit 32 bits.
std::string ScriptRunner::monkey(const Words& a) {
  const char* usage = "usage: monkey SECONDS SEED [FRAME_MS [OPENING_MS [GROWTH_MB]]]";
  if (a.size() < 2 || a.size() > 5) return usage;
  auto seconds = engine::parseDouble(a[0]);
  auto seed = engine::parseInt64(a[1]);
  if (!seconds || *seconds <= 0 || *seconds > 1e6 || !seed || *seed < 0 || *seed > 0xFFFFFFFFLL) return usage;
  Monkey::Limits limits = Monkey::defaultLimits();
  for (size_t i = 2; i < a.size(); ++i) {
    auto v = engine::parseDouble(a[i]);
    if (!v || *v <= 0) return usage;
    (i == 2 ? limits.frameMs : i == 3 ? limits.openingMs : limits.growthMb) = *v;
  }
  // Its first action comes with the next beforeFrame, since runCommands returns as soon as a
  // monkey is set.
  monkey_ = std::make_unique<Monkey>(*seconds, static_cast<uint32_t>(*seed), limits);
  monkeyLine_ = *current_;
  return {};
}

std::string ScriptRunner::tapDirect(engine::World& world, const Words& a) {
  // Presses and releases the object itself, whatever covers it.
  if (auto e = need(a, 1); !e.empty()) return e;
  std::string err;
  engine::SceneObject* o = object(world, a[0], err);
  if (!o) return err;
  if (!o->activeInHierarchy()) return a[0] + " is not shown";
  engine::Vec2 p = screenPoint(*o);
  world.input().setPointer(p, true);
  world.events().pressObject(world, *o, p);
  // A frame passes before the release, so the follow-up carries a Ref and asks it for the object
  // only then.
  engine::Ref<engine::SceneObject> target(o);
  framesToWait_ = 1;
  afterWait_ = [this, target, p](engine::World& wd) {
    wd.input().setPointer(p, false);
    wd.events().releaseObject(wd, target.get(), p);
    framesToWait_ = 1;  // the pointer's release is taken before the next command
  };
  return {};
}

// Hands over the whole text between activating and deactivating the field, with no frame in
// between. Whether something covers the field is not asked.
std::string ScriptRunner::type(engine::World& world, const Words& a) {
  if (auto e = need(a, 2); !e.empty()) return e;
  std::string err;
  engine::SceneObject* o = object(world, a[0], err);
  if (!o) return err;
  auto* field = o->getComponent<engine::InputField>();
  if (!field) return a[0] + " has no input field";
  if (!o->activeInHierarchy()) return a[0] + " is not shown";
  field->activateInputField();
  field->setText(a[1]);
  field->deactivateInputField();
  return {};
}

// Returns null with error set when the object is missing or when it or a parent is inactive. Being
// off the screen or covered is not judged here; the pointer commands ask offScreen themselves.
engine::SceneObject* ScriptRunner::shown(engine::World& world, const std::string& path, std::string& error) {
  engine::SceneObject* o = object(world, path, error);
  if (o && !o->activeInHierarchy()) {
    error = path + " is not shown";
    return nullptr;
  }
  return o;
}

// Puts the pointer down at the object's point. If something else lies on top, that is logged and
// the command still goes on.
void ScriptRunner::press(engine::World& world, engine::SceneObject& o, const std::string& path) {
  engine::Vec2 p = pointerPoint(world, o);
  world.input().setPointer(p, true);
  noteCover(world, o, path, p);
}

void ScriptRunner::release(engine::World& world) {
  world.input().setPointer(world.input().pointerPosition(), false);
  framesToWait_ = 1;  // the release is seen in the next frame
}

// Sets one position and leaves the next step in afterWait_, so the move advances once per frame.
// From x 0 to 200, frame 1 sets 20 and frame 10 sets 200; after that last step, then takes the
// place of the next step.
void ScriptRunner::moveStep(engine::World& world, engine::Vec2 from, engine::Vec2 to, int frame,
                            std::function<void(engine::World&)> then) {
  world.input().setPointerPosition(from + (to - from) * (static_cast<float>(frame) / kMoveFrames));
  framesToWait_ = 1;
  if (frame < kMoveFrames)
    afterWait_ = [this, from, to, frame, then](engine::World& wd) { moveStep(wd, from, to, frame + 1, then); };
  else
    afterWait_ = std::move(then);
}

// Two words starting with permission or level are shortcuts; anything else is sent to the host as
// it stands, with an optional third word as the argument. A level is checked to be a number but
// sent as text.
std::string ScriptRunner::hostCommand(const Words& a) {
  if (a.size() == 2 && a[0] == "permission") {
    if (!host_) return "no scripted host";
    if (a[1] != "grant" && a[1] != "deny") return "usage: host permission grant|deny";
    host_->setMicrophonePermission(a[1] == "grant");
    return {};
  }
  if (a.size() == 2 && a[0] == "level") {
    if (!host_) return "no scripted host";
    if (!engine::parseDouble(a[1])) return "bad level " + a[1];
    host_->send("mySdk", "voiceCallback", a[1]);
    return {};
  }
  if (auto e = need(a, 2); !e.empty()) return e;
  if (!host_) return "no scripted host";
  host_->send(a[0], a[1], a.size() > 2 ? a[2] : "");
  return {};
}

std::string ScriptRunner::call(engine::World& world, const Words& a) {
  if (auto e = need(a, 2); !e.empty()) return e;
  engine::Component* target = nullptr;
  const engine::MethodInfo* method = nullptr;
  // The name is tried as an object path first, and the first live component with the method wins.
  // The type lookup comes only when no object has that path, not when the object lacks the method.
  if (engine::SceneObject* o = world.findPath(a[0])) {
    for (auto& c : o->components())
      if (c->alive() && c->type() && (method = c->type()->findMethod(a[1]))) {
        target = c.get();
        break;
      }
  } else if (const engine::TypeInfo* t = world.registry().find(a[0])) {
    target = world.findComponent(t);
    if (target) method = target->type()->findMethod(a[1]);
  } else {
    return "no object or type " + a[0];
  }
  if (!target || !method) return "no method " + a[1] + " on " + a[0];
  engine::Value v;
  std::string arg = a.size() > 2 ? a[2] : "";
  // The method's declared kind decides how the word is read, and a word that does not fit fails
  // before anything is invoked. A method without an argument ignores the word.
  switch (method->arg) {
    case engine::ArgKind::None:
      break;
    case engine::ArgKind::String:
      v = arg;
      break;
    case engine::ArgKind::Int: {
      auto n = engine::parseInt32(arg);
      if (!n) return "bad int " + arg;
      v = *n;
      break;
    }
    case engine::ArgKind::Float: {
      auto f = engine::parseDouble(arg);
      if (!f) return "bad float " + arg;
      v = static_cast<float>(*f);
      break;
    }
    case engine::ArgKind::Bool:
      if (arg != "true" && arg != "false") return "bad bool " + arg;
      v = arg == "true";
      break;
    case engine::ArgKind::Object: {
      engine::SceneObject* o = world.findPath(arg);
      if (!o) return "no object at " + arg;
      v = engine::Ref<engine::SceneObject>(o);
      break;
    }
    case engine::ArgKind::Asset:
      return "asset arguments are not supported";
  }
  world.invoke(*target, *method, v);
  return {};
}

// Searches from the mark on and moves it past the hit: a hit at index 6 leaves the mark at 7.
// Lines skipped on the way cannot be matched later, and the same text twice needs two log lines. A
// miss leaves the mark alone, so until can ask again each frame.
bool ScriptRunner::takeLog(const std::string& text) {
  auto& lines = log_.lines();
  for (size_t i = logMark_; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) {
      logMark_ = i + 1;
      return true;
    }
  return false;
}

bool ScriptRunner::untilHolds(engine::World& world) {
  const Words& w = until_->line.words;
  if (w[1] == "log") return takeLog(w[2]);
  if (w[1] == "active") {
    engine::SceneObject* o = world.findPath(w[2]);
    // Looks at the object's own flag, so it holds even under an inactive parent.
    return o && o->activeSelf();
  }
  return world.activeScene() && world.activeScene()->name() == w[2];
}

std::string ScriptRunner::untilFailure(engine::World& world, const Words& w) const {
  // Repeats the limit as written in the script, or the default that until uses.
  std::string after = " after " + (w.size() > 3 ? w[3] : std::string("30")) + " s";
  if (w[1] == "log") return "no log line containing " + joinFound(w[2]) + after;
  if (w[1] == "active") return w[2] + (world.findPath(w[2]) ? " is inactive" : " does not exist") + after;
  return "active scene is " + joinFound(world.activeScene() ? world.activeScene()->name() : "") + after;
}

// Judges the state as it is now and does not wait; an until line before it does the waiting.
std::string ScriptRunner::expect(engine::World& world, const Words& a) {
  if (a.empty()) return "expect what?";
  const std::string& what = a[0];
  // The counts leave out the expectation's own word.
  auto need = [&](size_t n) {
    return a.size() >= n ? std::string() : "expected " + std::to_string(n - 1) + " arguments";
  };
  if (what == "scene") {
    if (auto e = need(2); !e.empty()) return e;
    std::string name = world.activeScene() ? world.activeScene()->name() : "";
    return name == a[1] ? "" : "active scene is " + joinFound(name);
  }
  if (what == "active" || what == "inactive") {
    if (auto e = need(2); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = object(world, a[1], err);
    if (!o) return err;
    // Both words test the object's own flag, whatever its parents are; visible is the stricter
    // test.
    bool want = what == "active";
    return o->activeSelf() == want ? "" : a[1] + " is " + (o->activeSelf() ? "active" : "inactive");
  }
  if (what == "visible") {
    if (auto e = need(2); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = shown(world, a[1], err);
    if (!o) return err;
    // The reason it cannot be seen serves directly as the failure, and "" as success.
    return notVisible(world, *o, a[1]);
  }
  if (what == "missing") {
    if (auto e = need(2); !e.empty()) return e;
    return world.findPath(a[1]) ? a[1] + " exists" : "";
  }
  if (what == "text") {
    if (auto e = need(3); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = object(world, a[1], err);
    if (!o) return err;
    auto* t = o->getComponent<engine::Text>();
    // The object's own text comes first, then one found among its children, so a button's path is
    // enough to check its label.
    if (!t) t = o->getComponentInChildren<engine::Text>(true);
    if (!t) return a[1] + " has no text";
    return t->text == a[2] ? "" : "text is " + joinFound(t->text);
  }
  if (what == "store") {
    if (auto e = need(3); !e.empty()) return e;
    std::string v = world.store().getString(a[1]);
    return v == a[2] ? "" : "store " + a[1] + " is " + joinFound(v);
  }
  if (what == "log") {
    if (auto e = need(2); !e.empty()) return e;
    if (takeLog(a[1])) return {};
    return "no log line containing " + joinFound(a[1]) + " after line " + std::to_string(logMark_);
  }
  if (what == "nolog") {
    if (auto e = need(2); !e.empty()) return e;
    // Reads the whole log from its start, whatever the mark, so lines already matched by an
    // earlier expectation count too.
    for (auto& l : log_.lines())
      if (l.find(a[1]) != std::string::npos) return "log line " + joinFound(l);
    return {};
  }
  if (what == "hostcall") {
    if (auto e = need(2); !e.empty()) return e;
    if (!host_) return "no scripted host";
    auto& calls = host_->calls();
    // Works like the log mark: the search starts after the last matched call, and calls passed
    // over cannot be matched later.
    for (size_t i = callMark_; i < calls.size(); ++i) {
      if (calls[i].method != a[1]) continue;
      // Without a third word the method name alone is enough; otherwise one argument must contain
      // that text.
      bool ok = a.size() < 3;
      for (auto& callArg : calls[i].args)
        if (!ok && callArg.find(a[2]) != std::string::npos) ok = true;
      if (ok) {
        callMark_ = i + 1;
        return {};
      }
    }
    std::string seen;
    // Lists only the calls after the mark, which are the ones that were searched.
    for (size_t i = callMark_; i < calls.size(); ++i) seen += " " + calls[i].method;
    return "no host call " + a[1] + (a.size() > 2 ? " with " + joinFound(a[2]) : "") + "; calls:" + seen;
  }
  if (what == "children") {
    if (auto e = need(3); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = object(world, a[1], err);
    if (!o) return err;
    auto n = engine::parseInt32(a[2]);
    if (!n) return "bad count " + a[2];
    return static_cast<int>(o->childCount()) == *n ? "" : "children: " + std::to_string(o->childCount());
  }
  if (what == "quit") return world.app().quitRequested() ? "" : "the app has not quit";
  return "unknown expectation " + what;
}

}  // namespace host
