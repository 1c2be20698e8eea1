#pragma once
// Animation clips: keyframed curves on objects below the one that plays the clip, sprite swaps and
// events. A clip is immutable once loaded and shared by every state and track that plays it.
//
// Scene-file shape (a state's or track's "clip": an inline object, or the path of a JSON
// resource holding one, e.g. "lessons/a/fly" for fly.json; a resource is parsed once and shared):
//   {"length": 2,                                   (seconds; default: the last key's time)
//    "curves": [
//      {"path": "", "property": "position.x", "keys": [[0, -3], [1, 0], [2, 3]]},
//      {"path": "wing/tip", "property": "rotation.z", "mode": "linear", "keys": [[0, 0], [2, 90]]},
//      {"path": "", "property": "alpha",
//       "keys": [{"time": 0, "value": 0, "mode": "constant"}, {"time": 1, "value": 1, "in": 0, "out": 2}]},
//      {"path": "meter", "property": "sprite", "sprites": [[0, "m/frame0"], [0.5, "m/frame1"]]}],
//    "events": [{"time": 0.5, "method": "onFlap", "arg": "left"}]}
// "path" is relative to the playing object ("" for itself, "child/grandchild"). Properties:
//   position.x|y|z, rotation.x|y|z (Euler degrees), scale.x|y|z   local transform
//   color.r|g|b|a, alpha                   the first Image, Text or SpriteRenderer (or "component")
//   fillAmount                             the Image
//   active                                 the object is shown while the value is >= 0.5
//   sprite                                 the Image or SpriteRenderer, from "sprites": [[time, path]]
//   <Type>.<field>                         any registered float field, e.g. "LineRenderer.reveal"
// A key is [time, value] or {"time", "value", "mode", "in", "out"}. A key's mode shapes the span
// after it: "smooth" (default: cubic through tangent slopes "in"/"out", automatic and flat at
// extremes when not given), "linear" or "constant" (holds until the next key). A curve's "mode"
// is the default for its keys. Outside its keys a curve holds the first or last value.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class Sprite;

enum class KeyMode { Smooth, Linear, Constant };

struct Keyframe {
  float time = 0;
  float value = 0;
  float inSlope = 0;
  float outSlope = 0;
  KeyMode mode = KeyMode::Smooth;
};

struct FloatCurve {
  std::vector<Keyframe> keys;  // sorted by time
  // Exact value at time t (seconds); 0 without keys.
  float evaluate(double t) const;
  // Sorts the keys and fills the automatic slopes of smooth keys that have none.
  void prepare(const std::vector<bool>& slopeGiven);
};

enum class ClipProperty {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  FillAmount,
  Active,
  Sprite,
  Field
};

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::PositionX;
  std::string component;  // colour: the type to colour; Field: the registered type name
  std::string field;      // Field only
  FloatCurve curve;
  std::vector<std::pair<float, std::shared_ptr<Sprite>>> sprites;  // Sprite only, sorted by time
};

class AnimationClip {
 public:
  double length = 0;
  std::vector<ClipCurve> curves;
  std::vector<AnimationEvent> events;
  std::shared_ptr<const Asset> source;  // the resource it was read from, kept while the clip lives

  // Reads the shape documented above; throws for more than limits::kClipKeys keys, sprite swaps
  // and events together, before reading any.
  void loadJson(const nlohmann::json& j, LoadContext& ctx);
  // Parses a property name; false when it is not one of the forms above.
  static bool parseProperty(std::string_view name, ClipCurve& out);
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// An inline clip object, or the path of a JSON resource holding one (parsed once per resource).
ClipPtr loadClip(const nlohmann::json& j, LoadContext& ctx);

template <>
struct FieldCodec<ClipPtr> {
  static void load(ClipPtr& f, const nlohmann::json& j, LoadContext& ctx) { f = loadClip(j, ctx); }
  static void copy(ClipPtr& d, const ClipPtr& s, CloneContext&) { d = s; }
};

}  // namespace engine
