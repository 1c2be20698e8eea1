/*
 * Turns a clip's encoded bytes into a decoded chunk, plays it on a free SDL_mixer channel and
 * returns an int that packs the channel with a generation. Later calls unpack that int through
 * channelOf, which turns away handles of an earlier playback. A chunk stays in its channel's slot
 * after the sound ends, until a later play sweeps the finished channels.
 */
#include "engine/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 16;
// Maps 0..1 onto SDL_mixer's 0..128: 0.5 gives 64, while 1.7 is clamped to 1 first and gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }
}  // namespace

// Per channel: the decoded chunk it plays (freed when the channel is reused, stopped or closed)
// and a generation that makes handles of earlier voices stale.
struct Mixer::Channels {
  struct Slot {
    Mix_Chunk* chunk = nullptr;
    int generation = 0;
  };
  std::vector<Slot> slots = std::vector<Slot>(kChannels);
  void release(int channel) {
    Slot& s = slots[static_cast<size_t>(channel)];
    if (s.chunk) Mix_FreeChunk(s.chunk);
    s.chunk = nullptr;
  }
};

Mixer::Mixer() : channels_(std::make_unique<Channels>()) {
  audioInit_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (audioInit_) {
    Mix_Init(MIX_INIT_OGG);
    open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  }
  if (!open_) {
    Log::warning(std::string("no audio device, sound off: ") + (audioInit_ ? Mix_GetError() : SDL_GetError()));
    return;
  }
  Mix_AllocateChannels(kChannels);
}

Mixer::~Mixer() {
  // Channels halt before their chunks are freed, and the chunks go before the device closes.
  if (open_) {
    Mix_HaltChannel(-1);
    for (int c = 0; c < kChannels; ++c) channels_->release(c);
    Mix_CloseAudio();
  }
  if (audioInit_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

// Undoes the packing of play: 35 is channel 35 % 16 = 3, generation 35 / 16 = 2. Once another
// sound starts on channel 3 its slot holds generation 3, so 35 yields -1. A stopped voice has no
// chunk and fails as well.
int Mixer::channelOf(int voice) const {
  if (!open_ || voice < 0) return -1;
  int channel = voice % kChannels;
  const auto& slot = channels_->slots[static_cast<size_t>(channel)];
  return slot.chunk && slot.generation == voice / kChannels ? channel : -1;
}

int Mixer::play(const AudioClip& clip, float volume, bool loop) {
  if (!open_ || clip.bytes.empty()) return -1;
  // Channels that finished give their chunks back first.
  for (int c = 0; c < kChannels; ++c)
    if (!Mix_Playing(c)) channels_->release(c);
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
  // Closed here: SDL_mixer 2.6 leaks the stream it was told to free when the bytes are not audio.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) {
    Log::warning("sound not decoded: " + clip.name + " (" + Mix_GetError() + ")");
    return -1;
  }
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // With every channel busy this is -1: no running sound is cut off, and the new chunk is freed
  // here because no slot owns it yet.
  if (channel < 0 || channel >= kChannels) {
    if (channel >= 0) Mix_HaltChannel(channel);
    Mix_FreeChunk(chunk);
    return -1;
  }
  // A channel keeps the volume of its previous sound, so each playback sets its own.
  Mix_Volume(channel, mixVolume(volume));
  auto& slot = channels_->slots[static_cast<size_t>(channel)];
  slot.chunk = chunk;
  // Keep handles non-negative and below INT_MAX.
  slot.generation = (slot.generation + 1) % (1 << 26);
  // The largest handle is (2^26 - 1) * 16 + 15 = 2^30 - 1.
  return slot.generation * kChannels + channel;
}

void Mixer::stop(int voice) {
  if (int c = channelOf(voice); c >= 0) {
    Mix_HaltChannel(c);
    channels_->release(c);
  }
}

void Mixer::pause(int voice) {
  if (int c = channelOf(voice); c >= 0) Mix_Pause(c);
}

void Mixer::resume(int voice) {
  if (int c = channelOf(voice); c >= 0) Mix_Resume(c);
}

void Mixer::setVolume(int voice, float volume) {
  if (int c = channelOf(voice); c >= 0) Mix_Volume(c, mixVolume(volume));
}

// A finished voice may still have its chunk in the slot, so the channel itself is asked too.
bool Mixer::isPlaying(int voice) const {
  int c = channelOf(voice);
  return c >= 0 && Mix_Playing(c) != 0;
}

bool Mixer::isPaused(int voice) const {
  int c = channelOf(voice);
  return c >= 0 && Mix_Paused(c) != 0;
}

}  // namespace engine
