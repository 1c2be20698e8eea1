/*
 * Takes one picture of each lesson step and judges whether the step shows more than its backdrop.
 * beforeFrame() moves a step through waiting_: notice() adds it, a frame counter runs while it is
 * active, and write() saves it once it is due or has ended; finish() writes whatever is left.
 * shots_ holds the last picture drawn, which ended steps rely on, so verdict() renders its
 * comparison with backgrounds_ instead.
 */
#include "host/scripted/StepShots.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/World.h"
#include "engine/media/PixelImage.h"
#include "engine/platform/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace host {

namespace {

constexpr const char* kStepTypes[] = {"_Timeline", "_VideoPlayer", "drawController"};
// What the lessons name a step's backdrop.
constexpr const char* kBackdropNames[] = {"scene", "bg", "paper"};

bool hasStepComponent(engine::World& world, const engine::SceneObject& o) {
  // A type name the registry does not know is skipped; isA also accepts components of derived
  // types.
  for (const char* name : kStepTypes) {
    const engine::TypeInfo* t = world.registry().find(name);
    if (!t) continue;
    for (const auto& c : o.components())
      if (c->alive() && c->type() && c->type()->isA(t)) return true;
  }
  return false;
}

// A colour the frame draws with, and what it was before it was hidden.
struct Hidden {
  // Points into a live component, so the entry must be used up before that component can go away.
  engine::Color* color;
  engine::Color was;
};

// Makes every graphic under o transparent; false when there was none.
bool hideUnder(engine::SceneObject& o, std::vector<Hidden>& hidden) {
  bool any = false;
  auto hide = [&](engine::Color& c) {
    hidden.push_back({&c, c});
    c.a = 0;
    any = true;
  };
  for (const auto& c : o.components()) {
    if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) hide(g->color);
    if (auto* s = dynamic_cast<engine::SpriteRenderer*>(c.get())) hide(s->color);
    if (auto* l = dynamic_cast<engine::LineRenderer*>(c.get())) {
      hide(l->startColor);
      hide(l->endColor);
    }
  }
  // The recursive call stands before "|| any" so that it runs for every child; the other way
  // round, the first hit would stop the hiding.
  for (const auto& child : o.children()) any = hideUnder(*child, hidden) || any;
  return any;
}

std::string secondsText(int frames) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", frames / 60.0);
  return buf;
}

}  // namespace

StepShots::StepShots(std::filesystem::path dir, double seconds)
    : dir_(std::move(dir)),
      dueFrames_(static_cast<int>(std::lround(seconds * 60))),
      shots_(std::make_unique<engine::SoftwareRenderer>()),
      backgrounds_(std::make_unique<engine::SoftwareRenderer>()) {
  // A failure is not reported here: it shows when write() cannot save the first picture.
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::ofstream(dir_ / "steps.txt", std::ios::trunc);
}

StepShots::~StepShots() = default;

std::vector<engine::SceneObject*> StepShots::steps(engine::World& world) {
  std::vector<engine::SceneObject*> out;
  engine::Scene* scene = world.activeScene();
  if (!scene) return out;
  // The "lesson" root gives its children and is not itself a step, even if it carries a step
  // component.
  for (const auto& root : scene->roots()) {
    if (root->name() == "lesson")
      for (const auto& child : root->children()) out.push_back(child.get());
    else if (hasStepComponent(world, *root))
      out.push_back(root.get());
  }
  return out;
}

bool StepShots::differs(const engine::PixelImage& a, const engine::PixelImage& b) {
  if (a.width != b.width || a.height != b.height) return true;
  size_t count = 0, pixels = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &a.rgba[i * 4];
    const uint8_t* q = &b.rgba[i * 4];
    for (int k = 0; k < 3; ++k)
      if (std::abs(p[k] - q[k]) > 8) {
        ++count;
        break;
      }
  }
  // Integer form of "more than 0.1%": of the 921600 pixels of a 1280 by 720 picture, 922 must
  // differ, as 921 * 1000 is still below the total. Alpha is not compared.
  return count * 1000 > pixels;
}

// Ended steps are handled before anything is drawn, because shots_ still holds the last frame that
// showed them. With pictures at frames 0, 6, 12 and 18, a step that ends after frame 20 is written
// with 18 frames, as "0.30" seconds.
std::string StepShots::beforeFrame(engine::World& world) {
  // A step that ended before its picture was due: the last frame drawn showed it.
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    engine::SceneObject* step = it->step.get();
    if (step && step->activeInHierarchy()) {
      ++it->frames;
      ++it;
      continue;
    }
    it->frames = it->drawn;
    if (std::string err = write(shots_->frame(), *it, "-"); !err.empty()) return err;
    it = waiting_.erase(it);
  }
  notice(world);
  bool draw = false;
  // One waiting step that needs a picture has the whole frame drawn; a due step forces it even
  // when its count is no multiple of six.
  for (const Waiting& w : waiting_) draw = draw || w.frames % kDrawEvery == 0 || w.frames >= dueFrames_;
  if (!draw) return {};
  shots_->renderIfChanged(world, kWidth, kHeight);
  // The picture shows every waiting step, so each one's drawn count moves up, not just that of the
  // step that asked for it.
  for (Waiting& w : waiting_) w.drawn = w.frames;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (it->frames < dueFrames_) {
      ++it;
      continue;
    }
    if (std::string err = write(shots_->frame(), *it, verdict(world, *it->step.get(), shots_->frame())); !err.empty())
      return err;
    it = waiting_.erase(it);
  }
  return {};
}

void StepShots::notice(engine::World& world) {
  // The activity test comes first, so an inactive step is not marked as started and can still be
  // noticed later. Names are the key: a second step of the same name gets no picture, as it would
  // share the file.
  for (engine::SceneObject* step : steps(world))
    if (step->activeInHierarchy() && started_.insert(step->name()).second) waiting_.push_back({step, step->name()});
}

std::string StepShots::finish(engine::World& world) {
  notice(world);
  if (waiting_.empty()) return {};
  const engine::PixelImage& picture = shots_->render(world, kWidth, kHeight);
  for (const Waiting& w : waiting_) {
    engine::SceneObject* step = w.step.get();
    // A step that has gone or is inactive gets no comparison, but its picture is still written.
    std::string v = step && step->activeInHierarchy() ? verdict(world, *step, picture) : "-";
    if (std::string err = write(picture, w, v); !err.empty()) return err;
  }
  waiting_.clear();
  return {};
}

// Hides everything beside the backdrop, draws the frame again and compares. The first child in
// order with a backdrop name is the backdrop, and graphics on the step object itself stay visible
// in both pictures. The world is changed only for the length of this call.
std::string StepShots::verdict(engine::World& world, engine::SceneObject& step, const engine::PixelImage& picture) {
  const engine::SceneObject* backdrop = nullptr;
  for (const auto& child : step.children())
    for (const char* name : kBackdropNames)
      if (!backdrop && child->name() == name) backdrop = child.get();
  if (!backdrop) return "-";
  std::vector<Hidden> hidden;
  bool any = false;
  for (const auto& child : step.children())
    if (child.get() != backdrop) any = hideUnder(*child, hidden) || any;
  bool shows = any && differs(picture, backgrounds_->render(world, kWidth, kHeight));
  // Colours go back in reverse order, so one that was saved twice ends with its earliest value.
  // This must come before the returns below, or the step would stay transparent.
  for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) *it->color = it->was;
  if (!any) return "-";
  return shows ? "shows" : "background";
}

std::string StepShots::write(const engine::PixelImage& picture, const Waiting& w, const std::string& verdict) {
  std::filesystem::path file = dir_ / (w.name + ".png");
  // The picture is saved first, so steps.txt gets no line for one that failed.
  if (!engine::savePng(picture, file)) return "cannot write " + file.string();
  std::ofstream list(dir_ / "steps.txt", std::ios::app);
  list << w.name << ' ' << secondsText(w.frames) << ' ' << verdict << '\n';
  if (!list) return "cannot write " + (dir_ / "steps.txt").string();
  engine::Log::info("step picture: " + w.name + " at " + secondsText(w.frames) + " s, " + verdict + ", " +
                    file.string());
  return {};
}

}  // namespace host
