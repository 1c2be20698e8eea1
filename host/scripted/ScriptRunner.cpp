#include "host/scripted/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Parse.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/Widgets.h"
#include "host/scripted/ScriptedHost.h"

namespace host {

namespace {
constexpr float kFrame = 1.0f / 60.0f;

engine::Vec2 screenPoint(engine::SceneObject& o) {
  engine::Vec3 c[4];
  o.transform().worldCorners(c);
  engine::Vec3 mid = (c[0] + c[2]) * 0.5f;
  if (!o.transform().isRect()) mid = o.transform().position();
  engine::Vec2 half = engine::Transform::rootRectSize() * 0.5f;
  return {mid.x + half.x, mid.y + half.y};
}

std::string joinFound(const std::string& s) { return "\"" + s + "\""; }

// Where the pointer goes for an object: a UI rectangle's centre, else its position through the
// main camera (colliders, sprites).
engine::Vec2 pointerPoint(engine::World& world, engine::SceneObject& o) {
  engine::Camera* cam = o.transform().isRect() ? nullptr : engine::Camera::main(world);
  return cam ? cam->worldToScreenPoint(o.transform().position()).xy() : screenPoint(o);
}

constexpr int kMoveFrames = 10;
}  // namespace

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
  std::istringstream in(text);
  std::string l;
  int n = 0;
  while (std::getline(in, l)) {
    ++n;
    Words w;
    if (!split(l, w)) {
      if (parseError_.empty()) parseError_ = "line " + std::to_string(n) + ": unterminated quote: " + l;
      continue;
    }
    if (!w.empty()) lines_.push_back({n, l, std::move(w)});
  }
}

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

void ScriptRunner::addCommand(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

std::optional<int> ScriptRunner::fail(const Line& line, const std::string& found) {
  std::fprintf(stderr, "script line %d failed: %s\n  %s\n", line.number, line.text.c_str(), found.c_str());
  return 1;
}

engine::SceneObject* ScriptRunner::object(engine::World& world, const std::string& path, std::string& error) {
  engine::SceneObject* o = world.findPath(path);
  if (!o) error = "no object at " + path;
  return o;
}

void ScriptRunner::noteCover(engine::World& world, engine::SceneObject& target, const std::string& path,
                             engine::Vec2 point) {
  if (!target.transform().isRect()) return;
  engine::SceneObject* top = engine::raycastUi(world, point);
  for (engine::SceneObject* o = top; o; o = o->parent())
    if (o == &target) return;
  std::string found = top ? top->name() : std::string("nothing");
  for (engine::SceneObject* o = top ? top->parent() : nullptr; o; o = o->parent()) found = o->name() + "/" + found;
  engine::Log::info("script: " + path + " is covered at its point by " + found);
}

std::optional<int> ScriptRunner::beforeFrame(engine::World& world) {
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
      until_.reset();
    } else if (std::chrono::steady_clock::now() >= until_->deadline) {
      Line line = until_->line;
      until_.reset();
      return fail(line, untilFailure(world, line.words));
    } else {
      // Frames keep real time while waiting, so replies get the time they need.
      auto now = std::chrono::steady_clock::now();
      std::this_thread::sleep_until(until_->nextFrame);
      until_->nextFrame = std::max(until_->nextFrame, now) + std::chrono::microseconds(16667);
      return std::nullopt;
    }
  }
  if (framesToWait_ > 0) {
    if (--framesToWait_ > 0) return std::nullopt;
    if (afterWait_) {
      auto f = std::move(afterWait_);
      afterWait_ = nullptr;
      f(world);
      if (framesToWait_ > 0) return std::nullopt;  // the call asked for more frames
    }
  }
  while (next_ < lines_.size()) {
    const Line& line = lines_[next_];
    if (world.app().quitRequested() && line.words[0] != "expect" && line.words[0] != "quit")
      return fail(line, "the app quit before this line");
    if (world.app().quitRequested() && line.words[0] == "expect" && (line.words.size() < 2 || line.words[1] != "quit"))
      return fail(line, "the app quit before this line");
    ++next_;
    bool yield = false;
    std::string err = run(world, line, yield);
    if (err == "\x01quit") return 0;
    if (!err.empty()) return fail(line, err);
    if (yield) return std::nullopt;
  }
  return 0;
}

std::string ScriptRunner::run(engine::World& world, const Line& line, bool& yield) {
  const Words& w = line.words;
  const std::string& cmd = w[0];
  auto need = [&](size_t n) {
    return w.size() >= n ? std::string() : "expected " + std::to_string(n - 1) + " arguments";
  };

  if (cmd == "wait") {
    if (auto e = need(2); !e.empty()) return e;
    auto s = engine::parseDouble(w[1]);
    if (!s || *s < 0) return "bad seconds " + w[1];
    framesToWait_ = std::max(1, static_cast<int>(std::lround(*s * 60)));
    yield = true;
    return {};
  }
  if (cmd == "until") {
    if (w.size() < 3 || (w[1] != "log" && w[1] != "scene" && w[1] != "active"))
      return "usage: until log TEXT [SECONDS] | until scene NAME [SECONDS] | until active PATH [SECONDS]";
    double seconds = 30;
    if (w.size() > 3) {
      auto s = engine::parseDouble(w[3]);
      if (!s || *s <= 0) return "bad seconds " + w[3];
      seconds = *s;
    }
    until_ = Until{line,
                   std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(seconds)),
                   std::chrono::steady_clock::now()};
    if (untilHolds(world)) {
      until_.reset();
      return {};
    }
    yield = true;
    return {};
  }
  if (cmd == "frames") {
    if (auto e = need(2); !e.empty()) return e;
    auto n = engine::parseInt32(w[1]);
    if (!n || *n < 0) return "bad frame count " + w[1];
    framesToWait_ = std::max(1, *n);
    yield = true;
    return {};
  }
  if (cmd == "tapdirect") {
    // Presses and releases the object itself, whatever covers it.
    if (auto e = need(2); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = object(world, w[1], err);
    if (!o) return err;
    if (!o->activeInHierarchy()) return w[1] + " is not shown";
    engine::Vec2 p = screenPoint(*o);
    world.input().setPointer(p, true);
    world.events().pressObject(world, *o, p);
    engine::Ref<engine::SceneObject> target(o);
    framesToWait_ = 1;
    afterWait_ = [this, target, p](engine::World& wd) {
      wd.input().setPointer(p, false);
      wd.events().releaseObject(wd, target.get(), p);
      framesToWait_ = 1;  // the pointer's release is taken before the next command
    };
    yield = true;
    return {};
  }
  if (cmd == "type") {
    if (auto e = need(3); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = object(world, w[1], err);
    if (!o) return err;
    auto* field = o->getComponent<engine::InputField>();
    if (!field) return w[1] + " has no input field";
    if (!o->activeInHierarchy()) return w[1] + " is not shown";
    field->activateInputField();
    field->setText(w[2]);
    field->deactivateInputField();
    return {};
  }
  if (cmd == "key") {
    if (w.size() < 2 || w[1] != "back") return "unknown key";
    world.input().setKeyHeld(engine::Key::Back, true);
    framesToWait_ = 6;
    afterWait_ = [](engine::World& wd) { wd.input().setKeyHeld(engine::Key::Back, false); };
    yield = true;
    return {};
  }
  // Pointer strokes as a finger makes them: tap, press, move (over kMoveFrames frames), release,
  // drag = press, move and release. The pointer goes down at the object's point and whatever is
  // on top there receives it: the UI through the event system, colliders through Input.
  auto press = [this, &world](engine::SceneObject& o, const std::string& path) {
    engine::Vec2 p = pointerPoint(world, o);
    world.input().setPointer(p, true);
    noteCover(world, o, path, p);
  };
  auto release = [this](engine::World& wd) {
    wd.input().setPointer(wd.input().pointerPosition(), false);
    framesToWait_ = 1;  // the release is seen in the next frame
  };
  struct Mover {
    ScriptRunner* runner;
    engine::Vec2 from, to;
    int frame;
    std::function<void(engine::World&)> then;
    void operator()(engine::World& wd) {
      engine::Vec2 p = from + (to - from) * (static_cast<float>(frame) / kMoveFrames);
      wd.input().setPointerPosition(p);
      runner->framesToWait_ = 1;
      if (frame < kMoveFrames)
        runner->afterWait_ = Mover{runner, from, to, frame + 1, then};
      else
        runner->afterWait_ = then;
    }
  };
  auto shown = [&](const std::string& path, std::string& err) -> engine::SceneObject* {
    engine::SceneObject* o = object(world, path, err);
    if (o && !o->activeInHierarchy()) {
      err = path + " is not shown";
      return nullptr;
    }
    return o;
  };
  if (cmd == "tap") {
    if (auto e = need(2); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = shown(w[1], err);
    if (!o) return err;
    press(*o, w[1]);
    framesToWait_ = 1;
    afterWait_ = release;
    yield = true;
    return {};
  }
  if (cmd == "press" || cmd == "move") {
    if (auto e = need(2); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = shown(w[1], err);
    if (!o) return err;
    if (cmd == "press") {
      press(*o, w[1]);
      framesToWait_ = 1;
    } else {
      Mover{this, world.input().pointerPosition(), pointerPoint(world, *o), 1, nullptr}(world);
    }
    yield = true;
    return {};
  }
  if (cmd == "release") {
    release(world);
    yield = true;
    return {};
  }
  if (cmd == "drag") {
    if (auto e = need(3); !e.empty()) return e;
    std::string err;
    engine::SceneObject* a = shown(w[1], err);
    if (!a) return err;
    engine::SceneObject* b = shown(w[2], err);
    if (!b) return err;
    press(*a, w[1]);
    engine::Vec2 from = pointerPoint(world, *a), to = pointerPoint(world, *b);
    framesToWait_ = 1;
    afterWait_ = Mover{this, from, to, 1, release};
    yield = true;
    return {};
  }
  if (cmd == "host" && w.size() == 3 && w[1] == "permission") {
    if (!host_) return "no scripted host";
    if (w[2] != "grant" && w[2] != "deny") return "usage: host permission grant|deny";
    host_->setMicrophonePermission(w[2] == "grant");
    return {};
  }
  if (cmd == "host" && w.size() == 3 && w[1] == "level") {
    if (!host_) return "no scripted host";
    if (!engine::parseDouble(w[2])) return "bad level " + w[2];
    host_->send("mySdk", "voiceCallback", w[2]);
    return {};
  }
  if (cmd == "host") {
    if (auto e = need(3); !e.empty()) return e;
    if (!host_) return "no scripted host";
    host_->send(w[1], w[2], w.size() > 3 ? w[3] : "");
    return {};
  }
  if (cmd == "call") {
    if (auto e = need(3); !e.empty()) return e;
    engine::Component* target = nullptr;
    const engine::MethodInfo* method = nullptr;
    if (engine::SceneObject* o = world.findPath(w[1])) {
      for (auto& c : o->components())
        if (c->alive() && c->type() && (method = c->type()->findMethod(w[2]))) {
          target = c.get();
          break;
        }
    } else if (const engine::TypeInfo* t = world.registry().find(w[1])) {
      target = world.findComponent(t);
      if (target) method = target->type()->findMethod(w[2]);
    } else {
      return "no object or type " + w[1];
    }
    if (!target || !method) return "no method " + w[2] + " on " + w[1];
    engine::Value v;
    std::string arg = w.size() > 3 ? w[3] : "";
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
  if (cmd == "set") {
    if (w.size() < 4 || w[1] != "store") return "usage: set store KEY VALUE";
    world.store().setString(w[2], w[3]);
    return {};
  }
  if (cmd == "expect") return expect(world, w);
  if (cmd == "quit") return "\x01quit";
  if (auto it = commands_.find(cmd); it != commands_.end()) {
    Words args(w.begin() + 1, w.end());
    return it->second(world, args);
  }
  return "unknown command " + cmd;
}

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
    return o && o->activeSelf();
  }
  return world.activeScene() && world.activeScene()->name() == w[2];
}

std::string ScriptRunner::untilFailure(engine::World& world, const Words& w) const {
  std::string after = " after " + (w.size() > 3 ? w[3] : std::string("30")) + " s";
  if (w[1] == "log") return "no log line containing " + joinFound(w[2]) + after;
  if (w[1] == "active") return w[2] + (world.findPath(w[2]) ? " is inactive" : " does not exist") + after;
  return "active scene is " + joinFound(world.activeScene() ? world.activeScene()->name() : "") + after;
}

std::string ScriptRunner::expect(engine::World& world, const Words& w) {
  if (w.size() < 2) return "expect what?";
  const std::string& what = w[1];
  auto need = [&](size_t n) {
    return w.size() >= n ? std::string() : "expected " + std::to_string(n - 2) + " arguments";
  };
  if (what == "scene") {
    if (auto e = need(3); !e.empty()) return e;
    std::string name = world.activeScene() ? world.activeScene()->name() : "";
    return name == w[2] ? "" : "active scene is " + joinFound(name);
  }
  if (what == "active" || what == "inactive") {
    if (auto e = need(3); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = object(world, w[2], err);
    if (!o) return err;
    bool want = what == "active";
    return o->activeSelf() == want ? "" : w[2] + " is " + (o->activeSelf() ? "active" : "inactive");
  }
  if (what == "missing") {
    if (auto e = need(3); !e.empty()) return e;
    return world.findPath(w[2]) ? w[2] + " exists" : "";
  }
  if (what == "text") {
    if (auto e = need(4); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = object(world, w[2], err);
    if (!o) return err;
    auto* t = o->getComponent<engine::Text>();
    if (!t) t = o->getComponentInChildren<engine::Text>(true);
    if (!t) return w[2] + " has no text";
    return t->text == w[3] ? "" : "text is " + joinFound(t->text);
  }
  if (what == "store") {
    if (auto e = need(4); !e.empty()) return e;
    std::string v = world.store().getString(w[2]);
    return v == w[3] ? "" : "store " + w[2] + " is " + joinFound(v);
  }
  if (what == "log") {
    if (auto e = need(3); !e.empty()) return e;
    if (takeLog(w[2])) return {};
    return "no log line containing " + joinFound(w[2]) + " after line " + std::to_string(logMark_);
  }
  if (what == "nolog") {
    if (auto e = need(3); !e.empty()) return e;
    for (auto& l : log_.lines())
      if (l.find(w[2]) != std::string::npos) return "log line " + joinFound(l);
    return {};
  }
  if (what == "hostcall") {
    if (auto e = need(3); !e.empty()) return e;
    if (!host_) return "no scripted host";
    auto& calls = host_->calls();
    for (size_t i = callMark_; i < calls.size(); ++i) {
      if (calls[i].method != w[2]) continue;
      bool ok = w.size() < 4;
      for (auto& a : calls[i].args)
        if (!ok && a.find(w[3]) != std::string::npos) ok = true;
      if (ok) {
        callMark_ = i + 1;
        return {};
      }
    }
    std::string seen;
    for (size_t i = callMark_; i < calls.size(); ++i) seen += " " + calls[i].method;
    return "no host call " + w[2] + (w.size() > 3 ? " with " + joinFound(w[3]) : "") + "; calls:" + seen;
  }
  if (what == "children") {
    if (auto e = need(4); !e.empty()) return e;
    std::string err;
    engine::SceneObject* o = object(world, w[2], err);
    if (!o) return err;
    auto n = engine::parseInt32(w[3]);
    if (!n) return "bad count " + w[3];
    return static_cast<int>(o->childCount()) == *n ? "" : "children: " + std::to_string(o->childCount());
  }
  if (what == "quit") return world.app().quitRequested() ? "" : "the app has not quit";
  return "unknown expectation " + what;
}

}  // namespace host
