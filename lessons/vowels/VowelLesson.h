#pragma once
// Pieces every single-vowel lesson shares: the step row (one child of the lesson object shown at
// a time), narration lists on one player, loudness reports, the shared tap sound and stars.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/video/VideoPlayer.h"

namespace pinyin::vowels {

using ClipPtr = std::shared_ptr<engine::AudioClip>;

// Shows child `index` of `lesson` and hides every child with another name. False (and a log
// line, nothing changed) when there is no such child.
bool showStep(engine::SceneObject& lesson, int index);

// Plays clips one after another on player, waiting each clip's length; a missing clip is skipped.
engine::Routine playClips(engine::Ref<engine::AudioSource> player, std::vector<ClipPtr> clips);

// The audio player of o, added (not playing when shown) when it has none.
engine::AudioSource& playerOf(engine::SceneObject& o);

// A loudness report read as a number; nothing for text that is not one.
std::optional<float> loudness(const std::string& report);

// Length of a clip in seconds; 0 without one.
inline double lengthOf(const ClipPtr& clip) { return clip ? clip->length : 0; }

// The shared tap sound through the background music; an error there is logged and ignored.
void playTapSound();

// A star for a correct action, when the scene has a score bar.
void giveStar();

// The video step's play/pause control: pauses a playing player (the face "control2/pinyin_stop"
// beside control then shows playFace) or plays a paused one (pauseFace). A null face is left as it is.
void toggleVideo(engine::VideoPlayer* player, engine::SceneObject& control,
                 const std::shared_ptr<engine::Sprite>* playFace, const std::shared_ptr<engine::Sprite>* pauseFace);

}  // namespace pinyin::vowels
