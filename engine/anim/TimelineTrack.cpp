/*
 * Reads tracks from scene data, copies them for clones, and works out where a span closes, which
 * Timeline asks for at each sampling.
 */
#include "engine/anim/TimelineTrack.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/platform/Log.h"

namespace engine {

// An end below start marks an open span. An audio track from 0.5 with a 2 s clip closes at 2.5;
// without a clip the span is empty and closes at its start. Timeline clamps between start and this
// value, so it must not fall below start.
double TimelineTrack::spanEnd(double timelineDuration) const {
  if (end >= start) return end;
  switch (kind) {
    case TrackKind::Animation:
      return start + (clip ? clip->length : 0);
    case TrackKind::Audio:
      return start + (audio ? audio->length : 0);
    case TrackKind::Activation:
      return std::max(start, timelineDuration);
  }
  return start;
}

void FieldCodec<TimelineTrack>::load(TimelineTrack& f, const nlohmann::json& j, LoadContext& ctx) {
  const auto type = j.value("type", std::string("activation"));
  if (type == "activation")
    f.kind = TrackKind::Activation;
  else if (type == "animation")
    f.kind = TrackKind::Animation;
  else if (type == "audio")
    f.kind = TrackKind::Audio;
  else
    throw std::runtime_error("unknown track type " + type);
  f.start = j.value("start", 0.0);
  f.end = -1;
  if (auto it = j.find("end"); it != j.end()) f.end = it->get<double>();
  // Read after "end", so "duration" wins when both are given: start 1 and duration 2.5 close at
  // 3.5.
  if (auto it = j.find("duration"); it != j.end()) f.end = f.start + it->get<double>();
  f.loop = j.value("loop", false);
  f.clip.reset();
  f.audio.reset();
  if (auto it = j.find("clip"); it != j.end()) {
    if (f.kind == TrackKind::Animation) {
      f.clip = loadClip(*it, ctx);
    } else if (f.kind == TrackKind::Audio && it->is_string()) {
      f.audio = std::dynamic_pointer_cast<AudioClip>(ctx.loadAsset(it->get<std::string>()));
      // A missing sound only warns; the null clip makes Timeline skip the track, while an unknown
      // type throws.
      if (!f.audio) Log::warning("audio track clip not found: " + it->get<std::string>());
    }
  }
  if (auto it = j.find("target"); it != j.end()) FieldCodec<Ref<SceneObject>>::load(f.target, *it, ctx);
}

void FieldCodec<TimelineTrack>::copy(TimelineTrack& d, const TimelineTrack& s, CloneContext& ctx) {
  d = s;
  // The plain assignment shares the clips and copies the source's target, so the target goes
  // through the clone context afterwards.
  FieldCodec<Ref<SceneObject>>::copy(d.target, s.target, ctx);
}

}  // namespace engine
