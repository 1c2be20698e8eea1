#pragma once
// A timeline's tracks beside its signals: an object shown over a span (activation), a clip played
// on an object over a span (animation), a clip played on an audio source from a start time
// (audio).
//
// Scene-file shape (the Timeline's "tracks"):
//   [{"type": "activation", "target": {"ref": "Step/Star"}, "start": 1, "end": 2.5},
//    {"type": "animation", "target": {"ref": "Step/Letter"}, "clip": "lessons/a/fly", "start": 0,
//     "duration": 2, "loop": false},
//    {"type": "audio", "target": {"ref": "Step/Voice"}, "clip": "sounds/a", "start": 0.5}]
// "end" or "duration" closes the span; without them an animation or audio span lasts its clip's
// length and an activation span the rest of the timeline. An animation clip (inline or a resource
// path, see AnimationClip.h) plays from its start at the span's start, held at its end or looped
// when "loop" is set; its paths are relative to the target. An audio target is an object with an
// AudioSource.
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {

enum class TrackKind { Activation, Animation, Audio };

struct TimelineTrack {
  TrackKind kind = TrackKind::Activation;
  Ref<SceneObject> target;
  double start = 0;
  double end = -1;                             // below start: open (see above)
  ClipPtr clip = nullptr;                      // animation
  std::shared_ptr<AudioClip> audio = nullptr;  // audio
  bool loop = false;                           // animation: repeat the clip over the span

  // End of the span; timelineDuration closes an open activation span.
  double spanEnd(double timelineDuration) const;
};

template <>
struct FieldCodec<TimelineTrack> {
  static void load(TimelineTrack& f, const nlohmann::json& j, LoadContext& ctx);
  static void copy(TimelineTrack& d, const TimelineTrack& s, CloneContext& ctx);
};

}  // namespace engine
