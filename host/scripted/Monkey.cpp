/*
 * Plays random pointer and back-key input against a running world and reports the first thing that
 * goes wrong. Each call of beforeFrame checks the frame that just ran, then takes one step from a
 * queue of per-frame steps; when the queue is empty and time remains, choose picks a new action
 * and fills it. A log sink feeds the checks: it collects error lines, keeps the latest lines for
 * the report and marks a loaded scene. The choices share one seeded generator, so one added or
 * removed draw changes all that follow.
 */
#include "host/scripted/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderMouse.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/Widgets.h"
#include "host/scripted/Visibility.h"

namespace host {

namespace {

// Bound methods that end the app: the exit question's "yes", the refused user agreement, the
// host's request to leave.
bool quits(const engine::EventCalls& calls) {
  for (const engine::PersistentCall& c : calls.calls)
    if (c.method == "goOut" || c.method == "userCancel" || c.method == "ouApp") return true;
  return false;
}

// A press at this object (or what it lies in) would take the way out of the app.
bool leadsOut(engine::SceneObject* o) {
  // A press may be taken by a parent's control, hence the climb. A null object, as when the
  // raycast meets nothing, gives false.
  for (; o; o = o->parent())
    for (auto& c : o->components()) {
      if (auto* b = dynamic_cast<engine::Button*>(c.get()); b && quits(b->onClick)) return true;
      if (auto* t = dynamic_cast<engine::Toggle*>(c.get()); t && quits(t->onValueChanged)) return true;
    }
  return false;
}

// Something a child could press: a control, a pointer or drag handler, a collider.
bool pressable(engine::SceneObject& o) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* s = dynamic_cast<engine::Selectable*>(c.get())) {
      // A control that is not interactable ends the look at this component, even if it handles the
      // pointer; another component can still make the object pressable.
      if (s->interactable) return true;
      continue;
    }
    if (c->handlesPointer() || dynamic_cast<engine::Collider2D*>(c.get()) ||
        dynamic_cast<engine::ColliderMouseHandler*>(c.get()))
      return true;
  }
  return false;
}

// The second field of statm counts resident pages; with 4096-byte pages, 256 of them give 1024 kB.
// Returns -1 when it cannot be read.
long residentKb() {
  std::ifstream f("/proc/self/statm");
  long size = 0, resident = -1;
  if (!(f >> size >> resident)) return -1;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string ms(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f ms", seconds * 1000);
  return buf;
}

// At 60 frames a second this is 2.5 s, half a second past that reset.
constexpr int kBackGap = 150;  // frames between back presses: the exit count resets after 2 s
constexpr size_t kRecent = 8;

}  // namespace

Monkey::Limits Monkey::defaultLimits() {
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
  return {1000, 10000, 1024};
#else
  return {100, 100, 512};
#endif
}

const std::vector<std::string>& Monkey::allowedErrors() {
  // A refused connection (curl's text): no server listens, as in a run without one.
  static const std::vector<std::string> lines = {"Couldn't connect to server"};
  return lines;
}

// Adding 0.5 before the cast rounds to the nearest frame: 1.51 s is 90.6 frames and gives 91.
Monkey::Monkey(double seconds, uint32_t seed, Limits limits)
    : rng_(seed), limits_(limits), frames_(static_cast<int>(seconds * 60 + 0.5)) {
  engine::Random::seed(seed);
  sink_ = engine::Log::addSink([this](engine::LogLevel level, std::string_view line) {
    if (line.starts_with("scene loaded: ")) built_ = true;
    // The monkey's own lines stay out, as recent_ holds them already and they would push the app's
    // lines out of the few kept.
    if (!line.starts_with("monkey: ")) {
      lastLines_.emplace_back(line);
      if (lastLines_.size() > kRecent) lastLines_.pop_front();
    }
    if (level != engine::LogLevel::Error) return;
    for (const std::string& allowed : allowedErrors())
      if (line.find(allowed) != std::string_view::npos) return;
    errors_.emplace_back(line);
  });
  startKb_ = residentKb();
}

// The sink captured this object, so a line logged after its end would write into freed memory if
// the sink stayed.
Monkey::~Monkey() { engine::Log::removeSink(sink_); }

int Monkey::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

engine::Vec2 Monkey::randomPoint() {
  engine::Vec2 s = engine::Transform::rootRectSize();
  return {static_cast<float>(between(0, static_cast<int>(s.x) - 1)),
          static_cast<float>(between(0, static_cast<int>(s.y) - 1))};
}

void Monkey::note(const std::string& action) {
  engine::Log::info("monkey: " + action);
  recent_.push_back(action);
  if (recent_.size() > kRecent) recent_.erase(recent_.begin());
}

// Returns "" both while it plays and when it has finished; the caller tells the two apart by
// done().
std::string Monkey::beforeFrame(engine::World& world, double lastFrameSeconds) {
  if (std::string why = check(world, lastFrameSeconds); !why.empty()) {
    std::string report = why + "\n  the monkey's last actions:";
    for (const std::string& a : recent_) report += "\n    " + a;
    report += "\n  at frame " + std::to_string(frame_) + " of " + std::to_string(frames_) + ", the last log lines:";
    for (const std::string& l : lastLines_) report += "\n    " + l;
    return report;
  }
  // A stroke begun before the time is up is still played to its end, release included. Every
  // branch of choose queues at least one step, so play cannot end early here.
  if (plan_.empty() && frame_ < frames_) choose(world);
  if (!plan_.empty()) {
    Step step = std::move(plan_.front());
    plan_.pop_front();
    step(world);
    ++frame_;
    return {};
  }
  // Its time is over and its last stroke ended, and the frame after it was checked.
  finished_ = true;
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "monkey: played %d frames; longest frame %.0f ms, %.0f ms opening a scene, memory grew %.0f MB at "
                "most, from %.0f MB",
                frame_, longestFrame_ * 1000, longestOpening_ * 1000, mostGrowthMb_, startKb_ / 1024.0);
  engine::Log::info(buf);
  return {};
}

std::string Monkey::check(engine::World& world, double lastFrameSeconds) {
  // Errors come before the quit, so an error logged on the way to a quit is the one reported.
  if (!errors_.empty()) return "error log line: " + errors_.front();
  if (world.app().quitRequested()) return "the app quit";
  // The first frame's time is that of the frame before the monkey began.
  // The frame before built a scene or made one active: it has a bound of its own.
  std::string scene = world.activeScene() ? world.activeScene()->name() : "";
  // Either sign is enough: the sink saw a load line, or the active scene's name changed without
  // one. Both are taken up even on the first check, which has no time to judge but sets the name
  // to compare with.
  bool opening = built_ || scene != frameScene_;
  built_ = false;
  frameScene_ = scene;
  if (frame_ > 0) {
    double& longest = opening ? longestOpening_ : longestFrame_;
    longest = std::max(longest, lastFrameSeconds);
    double bound = (opening ? limits_.openingMs : limits_.frameMs) / 1000;
    if (lastFrameSeconds > bound)
      return std::string(opening ? "a frame opening a scene" : "a frame") + " took " + ms(lastFrameSeconds) +
             " of real time (bound " + ms(bound) + ")";
  }
  // Read every half second of play. A start value of -1 means memory could not be read, and the
  // check is off.
  if (frame_ % 30 == 0 && startKb_ > 0) {
    long kb = residentKb();
    double grown = (kb - startKb_) / 1024.0;
    mostGrowthMb_ = std::max(mostGrowthMb_, grown);
    if (grown > limits_.growthMb) {
      char buf[128];
      std::snprintf(buf, sizeof buf, "resident memory grew by %.0f MB to %.0f MB (bound %.0f MB)", grown, kb / 1024.0,
                    limits_.growthMb);
      return buf;
    }
  }
  return {};
}

std::vector<Monkey::Target> Monkey::targets(engine::World& world) {
  std::vector<engine::UiDrawItem> items = engine::collectUiDrawList(world);
  std::vector<Target> found;
  world.forEachObject([&](engine::SceneObject& o) {
    if (!o.activeInHierarchy() || !pressable(o)) return;
    std::string path = pathOf(&o);
    if (!notVisible(world, o, path, items).empty()) return;
    engine::Vec2 p = pointerPoint(world, o);
    // Both the object's own chain and the UI on top at its point are asked, since the press lands
    // on the latter.
    if (leadsOut(&o) || leadsOut(engine::raycastUi(world, p))) return;
    found.push_back({&o, std::move(path), p});
  });
  return found;
}

void Monkey::idle(int frames) {
  for (int i = 0; i < frames; ++i) plan_.push_back([](engine::World&) {});
}

// The press itself takes one of the held frames: 8 moves held 10 are the press, 8 moves and 1 idle
// frame before the release. A tap held 1 is released on the very next frame.
void Monkey::stroke(engine::Vec2 from, engine::Vec2 to, int moveFrames, int holdFrames) {
  plan_.push_back([from](engine::World& w) { w.input().setPointer(from, true); });
  for (int i = 1; i <= moveFrames; ++i) {
    engine::Vec2 p = from + (to - from) * (static_cast<float>(i) / moveFrames);
    plan_.push_back([p](engine::World& w) { w.input().setPointerPosition(p); });
  }
  idle(std::max(0, holdFrames - moveFrames - 1));
  plan_.push_back([to](engine::World& w) { w.input().setPointer(to, false); });
  plan_.push_back([](engine::World&) {});  // the release is seen before the next stroke
}

void Monkey::choose(engine::World& world) {
  std::string scene = world.activeScene() ? world.activeScene()->name() : "";
  if (scene != scene_) {
    // A new screen: the child looks at it first.
    scene_ = scene;
    int frames = between(60, 150);
    note("looks at the scene " + scene + " for " + std::to_string(frames) + " frames");
    idle(frames);
    return;
  }
  // These hold raw object pointers, good only within this call; the queued steps capture points
  // instead.
  std::vector<Target> all = targets(world);
  auto pointOut = [&](engine::Vec2 p) { return leadsOut(engine::raycastUi(world, p)); };
  // One roll shares out the actions: 15 in 100 idle, 5 press back, 12 tap a random point, 30 tap a
  // control, 10 hold one and 28 drag. A back press that comes too soon falls through to the random
  // point, as does any later roll when there are no targets.
  int roll = between(0, 99);
  if (roll < 15) {
    int frames = between(20, 120);
    note("idles " + std::to_string(frames) + " frames");
    idle(frames);
    return;
  }
  if (roll < 20 && frame_ - lastBack_ >= kBackGap) {
    lastBack_ = frame_;
    note("presses the back key");
    plan_.push_back([](engine::World& w) { w.input().setKeyHeld(engine::Key::Back, true); });
    idle(5);
    plan_.push_back([](engine::World& w) { w.input().setKeyHeld(engine::Key::Back, false); });
    plan_.push_back([](engine::World&) {});
    return;
  }
  if (roll < 32 || all.empty()) {
    engine::Vec2 p = randomPoint();
    if (pointOut(p)) {
      idle(1);
      return;
    }
    note("taps the point " + pointText(p));
    stroke(p, p, 0, between(1, 4));
    return;
  }
  const Target& t = all[between(0, static_cast<int>(all.size()) - 1)];
  if (roll < 62) {
    note("taps " + t.path + " " + pointText(t.point));
    stroke(t.point, t.point, 0, between(1, 4));
    if (between(0, 4) == 0) stroke(t.point, t.point, 0, between(1, 3));  // and again, at once
    return;
  }
  if (roll < 72) {
    int frames = between(40, 100);
    note("holds " + t.path + " " + pointText(t.point) + " for " + std::to_string(frames) + " frames");
    stroke(t.point, t.point, 0, frames);
    return;
  }
  // A drag to another control, or anywhere.
  engine::Vec2 to = randomPoint();
  std::string where = pointText(to);
  if (all.size() > 1 && between(0, 3) > 0) {
    // This may pick the same control again, and the drag then ends where it began.
    const Target& u = all[between(0, static_cast<int>(all.size()) - 1)];
    to = u.point;
    where = u.path + " " + pointText(to);
  }
  int moves = between(8, 40);
  note("drags " + t.path + " " + pointText(t.point) + " to " + where + " in " + std::to_string(moves) + " frames");
  stroke(t.point, to, moves, moves + between(1, 10));
}

// Dropping the plan may drop a queued release with it, so pointer and key are let go here
// directly.
void Monkey::letGo(engine::World& world) {
  plan_.clear();
  world.input().setPointer(world.input().pointerPosition(), false);
  world.input().setKeyHeld(engine::Key::Back, false);
}

}  // namespace host
