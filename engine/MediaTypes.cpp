/*
 * Adds the animation, audio and video components to the type registry, tying scene-file names to
 * members and callable methods. The Animator is the special case: besides its whole controller,
 * four parts of that controller can be written directly on the animator, through FieldInfo records
 * built by controllerField() and appended to the type's field list.
 */
#include "engine/MediaTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

namespace {
// A field of the animator's controller written on the animator itself ("states": [...]).
// Copies go through the "controller" field, which copies the whole controller.
template <typename M>
FieldInfo controllerField(std::string name, M AnimatorController::*member) {
  // Builds a load-only record: the member pointer is captured by value, so the lambda stays valid
  // after this call, and the copy step is empty because copying "controller" already brings the
  // part along.
  return FieldInfo{std::move(name),
                   [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                     // The cast is unchecked, so such a record may be added to Animator or a type
                     // derived from it, nothing else.
                     FieldCodec<M>::load(static_cast<Animator&>(c).controller.*member, j, ctx);
                   },
                   [](Component&, const Component&, CloneContext&) {},
                   {}};
}
}  // namespace

void registerMediaTypes(TypeRegistry& r) {
  auto anim = r.add<Animator>("Animator");
  anim.field("controller", &Animator::controller)
      .field("speed", &Animator::speed)
      .method("play", &Animator::play)
      .method("setTrigger", &Animator::setTrigger)
      .method("resetTrigger", &Animator::resetTrigger)
      .method("setSpeed", &Animator::setSpeed);
  // Appended by hand because these members belong to AnimatorController, not to Animator; "states"
  // written on an animator thus fills controller.states without a "controller" object around it.
  anim.info().fields.push_back(controllerField("states", &AnimatorController::states));
  anim.info().fields.push_back(controllerField("defaultState", &AnimatorController::defaultState));
  anim.info().fields.push_back(controllerField("parameters", &AnimatorController::parameters));
  anim.info().fields.push_back(controllerField("transitions", &AnimatorController::transitions));

  r.add<Timeline>("Timeline")
      .field("duration", &Timeline::duration)
      .field("wrapMode", &Timeline::wrapMode)
      .field("playOnAwake", &Timeline::playOnAwake)
      .field("signals", &Timeline::signals)
      .field("tracks", &Timeline::tracks)
      .field("stopped", &Timeline::stopped)
      .method("play", &Timeline::play)
      .method("pause", &Timeline::pause)
      .method("stop", &Timeline::stop)
      .method("setTime", &Timeline::setTime);

  // playOneShot is registered with a trailing 1.0f, since a pointer to a member function carries
  // no default arguments.
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .method("play", &AudioSource::play)
      .method("pause", &AudioSource::pause)
      .method("unPause", &AudioSource::unPause)
      .method("stop", &AudioSource::stop)
      .method("setVolume", &AudioSource::setVolume)
      .method("setClip", &AudioSource::setClip)
      .method("playOneShot", &AudioSource::playOneShot, 1.0f);

  r.add<VideoPlayer>("VideoPlayer")
      .field("clip", &VideoPlayer::clip)
      .field("playOnAwake", &VideoPlayer::playOnAwake)
      .field("isLooping", &VideoPlayer::isLooping)
      .field("targetTexture", &VideoPlayer::targetTexture)
      .field("prepareCompleted", &VideoPlayer::prepareCompleted)
      .field("started", &VideoPlayer::started)
      .field("loopPointReached", &VideoPlayer::loopPointReached)
      .method("prepare", &VideoPlayer::prepare)
      .method("play", &VideoPlayer::play)
      .method("pause", &VideoPlayer::pause)
      .method("stop", &VideoPlayer::stop);
}

}  // namespace engine
