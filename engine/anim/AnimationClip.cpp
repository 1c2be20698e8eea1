/*
 * Reads animation clips from JSON and evaluates their number curves. loadClip takes an inline
 * object or a resource path, and loadJson checks the key count before handing each curve to
 * loadCurve, which resolves the property, collects the keys and ends in prepare. prepare sorts the
 * keys and fills in missing slopes; evaluate depends on both, so it must come after. Clips from
 * resources are shared through a cache of weak pointers, while inline clips are parsed each time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>

#include "engine/platform/ContentLimits.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Template.h"

namespace engine {

float FloatCurve::evaluate(double t) const {
  if (keys.empty()) return 0;
  // Key times are floats: a time given as a double lands on the key written with it.
  const float at = static_cast<float>(t);
  // Outside the keyed range the nearest end value holds; nothing is extrapolated.
  if (at <= keys.front().time) return keys.front().value;
  if (at >= keys.back().time) return keys.back().value;
  // The two returns above leave a time strictly between the first and last key, so the search
  // finds a key that has a predecessor. When two keys share a time, a is the later one, which
  // makes a clean step possible.
  auto it = std::upper_bound(keys.begin(), keys.end(), at, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const double span = static_cast<double>(b.time) - a.time;
  if (span <= 0 || a.mode == KeyMode::Constant) return a.value;
  const double s = (t - a.time) / span;
  if (a.mode == KeyMode::Linear) return static_cast<float>(a.value + (b.value - a.value) * s);
  // Cubic Hermite through both values with the slopes leaving a and entering b.
  const double s2 = s * s, s3 = s2 * s;
  // Slopes are per unit of time, hence the factor span. From value 0 at time 0 to 10 at time 2
  // with flat slopes, t = 0.5 gives s = 0.25 and h01 = 0.15625, so the result is 1.5625 where a
  // linear key gives 2.5.
  const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return static_cast<float>(h00 * a.value + h10 * span * a.outSlope + h01 * b.value + h11 * span * b.inSlope);
}

void FloatCurve::prepare(const std::vector<bool>& slopeGiven) {
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // slopeGiven is indexed in the order before sorting, so its flags are moved along with the keys.
  // The stable sort keeps keys of equal time in their written order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].time < keys[b].time; });
  std::vector<Keyframe> sorted;
  std::vector<bool> given;
  for (size_t i : order) {
    sorted.push_back(keys[i]);
    given.push_back(i < slopeGiven.size() && slopeGiven[i]);
  }
  keys = std::move(sorted);
  const size_t n = keys.size();
  for (size_t i = 0; i < n; ++i) {
    if (given[i]) continue;
    float slope = 0;  // ends and extremes are flat
    if (i > 0 && i + 1 < n) {
      const Keyframe &p = keys[i - 1], &k = keys[i], &q = keys[i + 1];
      const float d0 = k.time > p.time ? (k.value - p.value) / (k.time - p.time) : 0;
      const float d1 = q.time > k.time ? (q.value - k.value) / (q.time - k.time) : 0;
      // A product of zero or less means a plateau, a turning point or two keys at one time; the
      // slope stays flat there.
      if (d0 * d1 > 0) {
        // Values 0, 1, 11 at times 0, 1, 2 give secants 1 and 10 and an overall slope of 5.5,
        // which the limit of 3 cuts to 3.
        slope = q.time > p.time ? (q.value - p.value) / (q.time - p.time) : 0;
        // No overshoot between keys: at most three times either neighbouring secant.
        const float limit = 3 * std::min(std::fabs(d0), std::fabs(d1));
        slope = std::clamp(slope, -limit, limit);
      }
    }
    keys[i].inSlope = keys[i].outSlope = slope;
  }
}

bool AnimationClip::parseProperty(std::string_view name, ClipCurve& out) {
  static const std::pair<std::string_view, ClipProperty> kNames[] = {
      {"position.x", ClipProperty::PositionX},  {"position.y", ClipProperty::PositionY},
      {"position.z", ClipProperty::PositionZ},  {"rotation.x", ClipProperty::RotationX},
      {"rotation.y", ClipProperty::RotationY},  {"rotation.z", ClipProperty::RotationZ},
      {"scale.x", ClipProperty::ScaleX},        {"scale.y", ClipProperty::ScaleY},
      {"scale.z", ClipProperty::ScaleZ},        {"color.r", ClipProperty::ColorR},
      {"color.g", ClipProperty::ColorG},        {"color.b", ClipProperty::ColorB},
      {"color.a", ClipProperty::ColorA},        {"alpha", ClipProperty::ColorA},
      {"fillAmount", ClipProperty::FillAmount}, {"active", ClipProperty::Active},
      {"sprite", ClipProperty::Sprite},
  };
  for (auto& [n, p] : kNames)
    if (n == name) {
      out.property = p;
      return true;
    }
  // Names outside the table are split at the last dot: "a.b.c" gives component "a.b" and field
  // "c". A name without a dot, or with nothing on one side of it, is refused.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return false;
  out.property = ClipProperty::Field;
  out.component = std::string(name.substr(0, dot));
  out.field = std::string(name.substr(dot + 1));
  return true;
}

namespace {
KeyMode modeFrom(const nlohmann::json& j) {
  auto s = j.get<std::string>();
  if (s == "smooth") return KeyMode::Smooth;
  if (s == "linear") return KeyMode::Linear;
  if (s == "constant") return KeyMode::Constant;
  throw std::runtime_error("unknown key mode " + s);
}

void loadCurve(ClipCurve& c, const nlohmann::json& j, LoadContext& ctx) {
  c.path = j.value("path", std::string());
  const auto property = j.at("property").get<std::string>();
  if (!AnimationClip::parseProperty(property, c)) throw std::runtime_error("unknown clip property " + property);
  // For Field the component already came out of the property name, so a separate "component"
  // member is ignored.
  if (auto it = j.find("component"); it != j.end() && c.property != ClipProperty::Field)
    c.component = it->get<std::string>();
  if (c.property == ClipProperty::Sprite) {
    for (auto& k : j.at("sprites")) {
      auto path = k.at(1).get<std::string>();
      auto sprite = std::dynamic_pointer_cast<Sprite>(ctx.loadAsset(path));
      if (!sprite) Log::warning("clip sprite not found: " + path);
      // A missing sprite still gets its entry, with a null pointer, so its time keeps counting
      // towards the clip's length.
      c.sprites.emplace_back(k.at(0).get<float>(), std::move(sprite));
    }
    std::stable_sort(c.sprites.begin(), c.sprites.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return;
  }
  const KeyMode defaultMode = j.contains("mode") ? modeFrom(j["mode"]) : KeyMode::Smooth;
  std::vector<bool> given;
  for (auto& k : j.at("keys")) {
    Keyframe key;
    key.mode = defaultMode;
    bool slope = false;
    if (k.is_array()) {
      key.time = k.at(0).get<float>();
      key.value = k.at(1).get<float>();
    } else {
      key.time = k.at("time").get<float>();
      key.value = k.at("value").get<float>();
      if (k.contains("mode")) key.mode = modeFrom(k["mode"]);
      if (k.contains("in") || k.contains("out")) {
        slope = true;
        // Either slope alone serves for both sides: only "out": 2 gives 2 and 2. Giving one also
        // stops prepare from computing this key's slopes.
        key.inSlope = k.value("in", k.value("out", 0.0f));
        key.outSlope = k.value("out", key.inSlope);
      }
    }
    c.curve.keys.push_back(key);
    given.push_back(slope);
  }
  c.curve.prepare(given);
}

// Keys, sprite swaps and events of a clip, counted before any is read.
uint64_t countKeys(const nlohmann::json& j) {
  uint64_t n = 0;
  auto add = [&n](const nlohmann::json& obj, const char* member) {
    if (auto it = obj.find(member); it != obj.end() && it->is_array()) n += it->size();
  };
  if (auto it = j.find("curves"); it != j.end() && it->is_array())
    for (auto& c : *it)
      if (c.is_object()) {
        add(c, "keys");
        add(c, "sprites");
      }
  add(j, "events");
  return n;
}
}  // namespace

void AnimationClip::loadJson(const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) throw std::runtime_error("animation clip must be an object");
  // Checked before the old curves are cleared or new ones allocated, so an oversized clip leaves
  // the object as it was.
  if (countKeys(j) > limits::kClipKeys)
    throw std::runtime_error("animation clip has more than " + std::to_string(limits::kClipKeys) + " keys");
  curves.clear();
  events.clear();
  double last = 0;
  if (auto it = j.find("curves"); it != j.end()) {
    curves.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
      loadCurve(curves[i], (*it)[i], ctx);
      auto& c = curves[i];
      if (!c.curve.keys.empty()) last = std::max(last, static_cast<double>(c.curve.keys.back().time));
      if (!c.sprites.empty()) last = std::max(last, static_cast<double>(c.sprites.back().first));
    }
  }
  if (auto it = j.find("events"); it != j.end()) FieldCodec<std::vector<AnimationEvent>>::load(events, *it, ctx);
  // Without an explicit "length" the latest key or sprite time is used: keys ending at 1.5 and
  // sprites at 2 give 2. Events do not extend it.
  length = j.value("length", last);
}

ClipPtr loadClip(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) {
    auto clip = std::make_shared<AnimationClip>();
    clip->loadJson(j, ctx);
    return clip;
  }
  // One parsed clip per loaded resource, while both live.
  struct Entry {
    std::weak_ptr<Template> source;
    std::weak_ptr<const AnimationClip> clip;
  };
  static std::map<const Template*, Entry> cache;
  auto path = j.get<std::string>();
  auto t = std::dynamic_pointer_cast<Template>(ctx.loadAsset(path));
  if (!t) {
    Log::warning("animation clip not found: " + path);
    return nullptr;
  }
  // The map is keyed by address, which a new template may reuse after the old one is gone. Expired
  // entries are dropped first, and the lock below confirms that the entry belongs to this very
  // template.
  std::erase_if(cache, [](auto& e) { return e.second.source.expired() || e.second.clip.expired(); });
  if (auto it = cache.find(t.get()); it != cache.end() && it->second.source.lock() == t)
    if (auto c = it->second.clip.lock()) return c;
  auto clip = std::make_shared<AnimationClip>();
  clip->loadJson(t->root, ctx);
  clip->source = t;
  cache[t.get()] = Entry{t, clip};
  return clip;
}

}  // namespace engine
