/*
 * Connects a clip's curves to live objects once, then writes their values at a given time. bind
 * looks up each curve's object and component and stores pointers in targets_; apply clamps the
 * time and writes the targets in order, without repeating the lookups. Curves for channels of the
 * same vector or colour share a target, so the value is set in one write. Active flags go last,
 * because switching an object may run callbacks that rebind this object.
 */
#include "engine/anim/ClipBinding.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
int channelOf(ClipProperty p) {
  switch (p) {
    case ClipProperty::PositionY:
    case ClipProperty::RotationY:
    case ClipProperty::ScaleY:
    case ClipProperty::ColorG:
      return 1;
    case ClipProperty::PositionZ:
    case ClipProperty::RotationZ:
    case ClipProperty::ScaleZ:
    case ClipProperty::ColorB:
      return 2;
    case ClipProperty::ColorA:
      return 3;
    default:
      return 0;
  }
}
}  // namespace

void ClipBinding::unbind() {
  clip_.reset();
  root_.reset();
  targets_.clear();
}

// Finds the target that already covers this kind, object and component, or adds one. Curves for
// position.x and position.y on one object thus fill channels 0 and 1 of a single target.
ClipBinding::Target* ClipBinding::group(Kind kind, SceneObject* object, Component* component) {
  for (auto& t : targets_)
    if (t.kind == kind && t.object.get() == object && t.component.get() == component) return &t;
  Target& t = targets_.emplace_back();
  t.kind = kind;
  t.object.reset(object);
  t.component.reset(component);
  return &t;
}

void ClipBinding::bind(ClipPtr clip, SceneObject& root) {
  targets_.clear();
  clip_ = std::move(clip);
  root_.reset(&root);
  if (!clip_) return;
  // A curve adds at most one target, so this one allocation is enough for the whole loop.
  targets_.reserve(clip_->curves.size());
  auto missing = [&](const ClipCurve& c, const std::string& what) {
    Log::warning("animation target not found: " + root.name() + "/" + c.path + " " + what);
  };
  // Targets keep raw pointers to these curves, which clip_ keeps alive. A curve whose target is
  // missing is logged and skipped while the others still bind. If two curves drive the same
  // channel, the later one wins.
  for (const ClipCurve& c : clip_->curves) {
    SceneObject* o = root.find(c.path);
    if (!o) {
      missing(c, "");
      continue;
    }
    const int ch = channelOf(c.property);
    switch (c.property) {
      case ClipProperty::PositionX:
      case ClipProperty::PositionY:
      case ClipProperty::PositionZ:
        group(Kind::Position, o, nullptr)->channels[ch] = &c.curve;
        break;
      case ClipProperty::RotationX:
      case ClipProperty::RotationY:
      case ClipProperty::RotationZ:
        group(Kind::Rotation, o, nullptr)->channels[ch] = &c.curve;
        break;
      case ClipProperty::ScaleX:
      case ClipProperty::ScaleY:
      case ClipProperty::ScaleZ:
        group(Kind::Scale, o, nullptr)->channels[ch] = &c.curve;
        break;
      case ClipProperty::ColorR:
      case ClipProperty::ColorG:
      case ClipProperty::ColorB:
      case ClipProperty::ColorA: {
        Component* comp = nullptr;
        Color* color = nullptr;
        // A named component is used as given; otherwise a Graphic is preferred over a
        // SpriteRenderer. The casts below reject a component that is neither.
        if (!c.component.empty()) {
          comp = o->getComponent(c.component);
        } else if (auto* g = o->getComponent<Graphic>()) {
          comp = g;
        } else {
          comp = o->getComponent<SpriteRenderer>();
        }
        if (auto* g = dynamic_cast<Graphic*>(comp))
          color = &g->color;
        else if (auto* s = dynamic_cast<SpriteRenderer*>(comp))
          color = &s->color;
        if (!color) {
          missing(c, "colour");
          break;
        }
        Target* t = group(Kind::Color, o, comp);
        t->color = color;
        t->channels[ch] = &c.curve;
        break;
      }
      case ClipProperty::FillAmount: {
        auto* img = o->getComponent<Image>();
        if (!img) {
          missing(c, "Image");
          break;
        }
        Target* t = group(Kind::Fill, o, img);
        t->value = &img->fillAmount;
        t->channels[0] = &c.curve;
        break;
      }
      case ClipProperty::Active:
        group(Kind::Active, o, nullptr)->channels[0] = &c.curve;
        break;
      case ClipProperty::Sprite: {
        std::shared_ptr<Sprite>* slot = nullptr;
        Component* comp = nullptr;
        if (auto* img = o->getComponent<Image>()) {
          comp = img;
          slot = &img->sprite;
        } else if (auto* sr = o->getComponent<SpriteRenderer>()) {
          comp = sr;
          slot = &sr->sprite;
        }
        if (!slot || c.sprites.empty()) {
          missing(c, "sprite");
          break;
        }
        Target* t = group(Kind::Sprite, o, comp);
        t->sprite = slot;
        t->source = &c;
        break;
      }
      case ClipProperty::Field: {
        Component* comp = o->getComponent(c.component);
        const TypeInfo* info = root.world().registry().find(c.component);
        const FieldInfo* f = info ? info->findField(c.field) : nullptr;
        // Needs the component on the object, the field in the registry and a float accessor for
        // it; if one is lacking, the curve is skipped.
        float* value = comp && f && f->floatRef ? f->floatRef(*comp) : nullptr;
        if (!value) {
          missing(c, c.component + "." + c.field + " (a float field)");
          break;
        }
        Target& t = targets_.emplace_back();
        t.kind = Kind::Float;
        t.object.reset(o);
        t.component.reset(comp);
        t.value = value;
        t.channels[0] = &c.curve;
        break;
      }
    }
  }
  // Shown/hidden flags last.
  std::stable_partition(targets_.begin(), targets_.end(), [](const Target& t) { return t.kind != Kind::Active; });
}

void ClipBinding::write(const Target& t, double time) {
  SceneObject* o = t.object.get();
  // Skips a target whose object is gone, or whose component was set at bind time and has since
  // been destroyed: the colour, value and sprite pointers lead into that component. Targets bound
  // without a component pass.
  if (!o || (t.component.ptrUnchecked() && !t.component.get())) return;
  // A channel without a curve keeps its present value, so animating position.x leaves y and z
  // alone.
  auto eval = [&](int i, float keep) { return t.channels[i] ? t.channels[i]->evaluate(time) : keep; };
  Transform& tr = o->transform();
  switch (t.kind) {
    case Kind::Position: {
      Vec3 p = tr.localPosition();
      tr.setLocalPosition({eval(0, p.x), eval(1, p.y), eval(2, p.z)});
      break;
    }
    case Kind::Rotation: {
      // The current angles are read back only if some axis has no curve and must keep its value.
      Vec3 e = t.channels[0] && t.channels[1] && t.channels[2] ? Vec3{} : tr.localEulerAngles();
      tr.setLocalEulerAngles({eval(0, e.x), eval(1, e.y), eval(2, e.z)});
      break;
    }
    case Kind::Scale: {
      Vec3 s = tr.localScale();
      tr.setLocalScale({eval(0, s.x), eval(1, s.y), eval(2, s.z)});
      break;
    }
    case Kind::Color: {
      Color& c = *t.color;
      c = {eval(0, c.r), eval(1, c.g), eval(2, c.b), eval(3, c.a)};
      break;
    }
    case Kind::Fill:
      *t.value = clamp01(eval(0, *t.value));
      break;
    case Kind::Float:
      *t.value = eval(0, *t.value);
      break;
    case Kind::Sprite: {
      auto& keys = t.source->sprites;
      // Key times are floats: a time given as a double lands on the key written with it.
      const float at = static_cast<float>(time);
      // Picks the last key at or before the time. With keys at 0 and 0.5, 0.49 gives the first
      // sprite and 0.5 the second; a time before the first key also gives the first. The list is
      // not empty, since bind rejects such curves.
      auto it = std::upper_bound(keys.begin(), keys.end(), at, [](float v, auto& k) { return v < k.first; });
      const auto& sprite = it == keys.begin() ? keys.front().second : (it - 1)->second;
      if (*t.sprite != sprite) *t.sprite = sprite;
      break;
    }
    case Kind::Active: {
      const bool on = eval(0, 0) >= 0.5f;
      // Must stay the last use of the target: setActive may run callbacks that rebuild targets_
      // and leave t dangling.
      if (o->activeSelf() != on) o->setActive(on);
      break;
    }
  }
}

void ClipBinding::apply(double time) {
  // Ignores a nested call, which can arise when writing an active flag shows the animator's own
  // object and it samples again.
  if (applying_ || !clip_) return;
  applying_ = true;
  const ClipPtr keep = clip_;  // a callback may rebind while flags are written
  // The inner max keeps the clamp range valid even for a negative clip length.
  time = std::clamp(time, 0.0, std::max(0.0, keep->length));
  // Goes by index and rereads the size, because a callback may have rebuilt the list during the
  // loop.
  for (size_t i = 0; i < targets_.size(); ++i) write(targets_[i], time);
  applying_ = false;
}

}  // namespace engine
