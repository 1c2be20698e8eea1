#pragma once
// Plays audio clips on the media clock: a source plays its clip for the clip's length of game
// time, then stops (or wraps when looping). Real sound is optional: when the window backend sets
// an AudioOutput (for example to the Mixer), voices are started, paused and stopped there too;
// the clock stays the truth for isPlaying() and time().
//
// play() resumes a paused source and restarts a stopped or playing one; setClip() stops and
// rewinds; hiding the object stops every voice; playOneShot() overlaps extra voices that pause
// and stop with the source.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/MediaClock.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// Real playback hooks; any may be empty. start returns a voice handle (or -1).
struct AudioOutput {
  std::function<int(const AudioClip& clip, float volume, bool loop)> start;
  std::function<void(int voice)> stop;
  std::function<void(int voice, bool paused)> pause;
  std::function<void(int voice, float volume)> volume;
};

class AudioSource : public ClockedComponent {
 public:
  // Authored data (scene-file fields). Set the clip from code with setClip.
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;  // play when shown

  // Shared by every source; set by the window backend, reset with setOutput({}).
  static void setOutput(AudioOutput output);
  static const AudioOutput& output();

  void setClip(std::shared_ptr<AudioClip> c);
  void setVolume(float v);
  void setLoop(bool l) { loop = l; }

  void play();
  void pause();
  // Resumes when paused; otherwise nothing.
  void unPause();
  void stop();
  // Another voice of clip at volume x volumeScale, overlapping the others; never loops.
  void playOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);

  // The clip or a one-shot is sounding (false while paused).
  bool isPlaying() const { return !paused_ && (main_.playing || !oneShots_.empty()); }
  bool isPaused() const { return paused_; }
  // Seconds into the clip.
  double time() const { return main_.time; }
  void setTime(double t);
  size_t oneShotCount() const { return oneShots_.size(); }

  void onEnable() override;
  void onDisable() override;
  void advanceClock(double dt) override;
  // The time scale is 0: the real voices sounding now wait (isPlaying() and time() unchanged).
  void holdOutput(bool held) override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double time = 0;
    float scale = 1;
    int handle = -1;
    bool playing = false;
  };
  void startVoice(Voice& v, bool looping);
  void stopVoice(Voice& v);

  Voice main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  bool held_ = false;  // real voices held while the game's time stands still
  void outputPaused(bool paused);
};

}  // namespace engine
