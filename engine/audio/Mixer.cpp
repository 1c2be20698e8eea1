#include "engine/audio/Mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
constexpr int kChannels = 16;
// Music under speech, and how fast it goes down and comes back.
constexpr double kDuckDb = -8, kDuckDownSeconds = 0.08, kDuckUpSeconds = 0.3;
// The limiter's ceiling (about -1 dBFS) and release; its attack is instant.
constexpr float kCeiling = 29000;
constexpr double kReleaseSeconds = 0.15;
// Frames of one device pass the buses hold (SDL_mixer asks for 1024).
constexpr size_t kBusFrames = 8192;
constexpr int kMaxOutChannels = 8;
}  // namespace

// Per channel: the decoded chunk it plays (freed when the channel is reused, stopped or closed)
// and a generation that makes handles of earlier voices stale; and what the audio thread reads.
//
// SDL_mixer sums channels into 16 bits with saturation, so the sum is made here instead: every
// channel plays at SDL_mixer volume 0 with an effect that adds its samples, at the voice's volume,
// to a float bus (music on its own bus). The post-mix callback, after all channels of a pass,
// ducks the music bus when a speech voice sounded in that pass, sums, limits and writes the
// device's stream. Effects and the post-mix run on SDL's audio thread, one pass at a time.
struct Mixer::Channels {
  struct Slot {
    Mix_Chunk* chunk = nullptr;
    int generation = 0;
  };
  struct Voice {
    Channels* mix = nullptr;
    std::atomic<float> volume{0};
    std::atomic<Role> role{Role::effect};
    size_t cursor = 0;  // samples of this pass already added; audio thread only
  };
  std::vector<Slot> slots = std::vector<Slot>(kChannels);
  std::array<Voice, kChannels> voices;

  // Audio thread only, after open.
  int outChannels = 2;
  std::vector<float> music, other;
  bool speechSounded = false;
  float duck = 1, limit = 1;
  float duckGain = 1, duckDown = 1, duckUp = 1, recover = 1;  // steps per frame

  Channels() {
    for (auto& v : voices) v.mix = this;
  }
  void open(int frequency, int channels) {
    outChannels = std::clamp(channels, 1, kMaxOutChannels);
    music.assign(kBusFrames * static_cast<size_t>(outChannels), 0.f);
    other.assign(music.size(), 0.f);
    duckGain = static_cast<float>(std::pow(10.0, kDuckDb / 20));
    duckDown = static_cast<float>(std::pow(10.0, kDuckDb / 20 / (kDuckDownSeconds * frequency)));
    duckUp = static_cast<float>(std::pow(10.0, -kDuckDb / 20 / (kDuckUpSeconds * frequency)));
    recover = static_cast<float>(1 - std::exp(-1 / (kReleaseSeconds * frequency)));
  }
  void release(int channel) {
    Slot& s = slots[static_cast<size_t>(channel)];
    if (s.chunk) Mix_FreeChunk(s.chunk);
    s.chunk = nullptr;
  }

  // Channel effect: the channel's data of this pass, in device format (16-bit), before SDL_mixer's
  // volume, in order from the start of the pass.
  static void SDLCALL addVoice(int, void* stream, int len, void* udata) {
    Voice& v = *static_cast<Voice*>(udata);
    Channels& m = *v.mix;
    Role role = v.role.load(std::memory_order_relaxed);
    std::vector<float>& bus = role == Role::music ? m.music : m.other;
    const auto* s = static_cast<const int16_t*>(stream);
    size_t n = std::min(static_cast<size_t>(len) / 2, bus.size() - std::min(v.cursor, bus.size()));
    float g = v.volume.load(std::memory_order_relaxed);
    for (size_t i = 0; i < n; ++i) bus[v.cursor + i] += s[i] * g;
    v.cursor += n;
    if (role == Role::speech) m.speechSounded = true;
  }

  static void SDLCALL mixDown(void* udata, Uint8* stream, int len) {
    Channels& m = *static_cast<Channels*>(udata);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t ch = static_cast<size_t>(m.outChannels);
    const size_t n = std::min(static_cast<size_t>(len) / 2, m.music.size()) / ch * ch;
    const float target = m.speechSounded ? m.duckGain : 1.f;
    std::array<float, kMaxOutChannels> x{};
    for (size_t f = 0; f < n; f += ch) {
      m.duck = m.duck > target ? std::max(target, m.duck * m.duckDown) : std::min(target, m.duck * m.duckUp);
      float peak = 0;
      for (size_t c = 0; c < ch; ++c) {
        x[c] = out[f + c] + m.other[f + c] + m.music[f + c] * m.duck;
        peak = std::max(peak, std::fabs(x[c]));
      }
      m.limit += (1 - m.limit) * m.recover;
      if (peak * m.limit > kCeiling) m.limit = kCeiling / peak;
      for (size_t c = 0; c < ch; ++c) out[f + c] = static_cast<int16_t>(std::lround(x[c] * m.limit));
    }
    std::fill_n(m.music.begin(), n, 0.f);
    std::fill_n(m.other.begin(), n, 0.f);
    for (auto& v : m.voices) v.cursor = 0;
    m.speechSounded = false;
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
  // The format is as asked (Mix_OpenAudio allows no format change); rate and channels may differ.
  int frequency = 44100, outChannels = 2;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &outChannels);
  channels_->open(frequency, outChannels);
  Mix_AllocateChannels(kChannels);
  Mix_SetPostMix(&Channels::mixDown, channels_.get());
}

Mixer::~Mixer() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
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
  int channel = -1;
  for (int c = 0; c < kChannels; ++c)
    if (!Mix_Playing(c)) {
      channels_->release(c);
      if (channel < 0) channel = c;
    }
  if (channel < 0) return -1;
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
  // Closed here: SDL_mixer 2.6 leaks the stream it was told to free when the bytes are not audio.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!chunk) {
    Log::warning("sound not decoded: " + clip.name + " (" + Mix_GetError() + ")");
    return -1;
  }
  auto& v = channels_->voices[static_cast<size_t>(channel)];
  v.role.store(roleOf_ ? roleOf_(clip, loop) : Role::effect, std::memory_order_relaxed);
  v.volume.store(clamp01(volume), std::memory_order_relaxed);
  // A channel drops its effects when it ends, so the effect is registered on every start, before
  // the channel sounds; SDL_mixer itself adds nothing of the channel.
  Mix_UnregisterAllEffects(channel);
  Mix_Volume(channel, 0);
  if (!Mix_RegisterEffect(channel, &Channels::addVoice, nullptr, &v) ||
      Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    Mix_FreeChunk(chunk);
    return -1;
  }
  auto& slot = channels_->slots[static_cast<size_t>(channel)];
  slot.chunk = chunk;
  // Keep handles non-negative and below INT_MAX.
  slot.generation = (slot.generation + 1) % (1 << 26);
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
  if (int c = channelOf(voice); c >= 0)
    channels_->voices[static_cast<size_t>(c)].volume.store(clamp01(volume), std::memory_order_relaxed);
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
