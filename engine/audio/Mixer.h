#pragma once
// Sound through SDL_mixer: plays clips' bytes as voices. When no audio device opens (CI), it
// logs one line and every call is a silent no-op. One Mixer at a time.
// A voice handle names one playback: once it ends, its channel may carry another sound, and the
// old handle no longer reaches it.
// Each voice has a role, given by a settable classifier when it starts: while any speech voice
// sounds, music voices are lowered by about 8 dB. Voices are summed in floating point and the sum
// goes through a peak limiter, so the output never reaches full scale.
#include <functional>
#include <memory>

namespace engine {

class AudioClip;

class Mixer {
 public:
  enum class Role { effect, speech, music };
  using RoleOf = std::function<Role(const AudioClip& clip, bool loop)>;

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  bool hasDevice() const { return open_; }
  // The role of voices started from now on; without one, every voice is an effect.
  void setRoleOf(RoleOf roleOf) { roleOf_ = std::move(roleOf); }
  // Plays the clip's bytes (WAV or Ogg) at volume 0..1; returns a voice handle, or -1.
  int play(const AudioClip& clip, float volume = 1, bool loop = false);
  void stop(int voice);
  void pause(int voice);
  void resume(int voice);
  void setVolume(int voice, float volume);
  // Sounding or paused.
  bool isPlaying(int voice) const;
  bool isPaused(int voice) const;

 private:
  struct Channels;
  // The channel of a current voice, or -1.
  int channelOf(int voice) const;
  bool open_ = false;
  bool audioInit_ = false;
  RoleOf roleOf_;
  std::unique_ptr<Channels> channels_;
};

}  // namespace engine
