/*
 * Plays a clip on an object by moving a playhead, time_, that picture and sound both follow.
 * prepare() starts a decoder, and advanceClock(), called with each time step, completes the
 * preparation in a later frame, moves the playhead and shows the frame due. Frames go into a
 * render texture drawn by an Image, while the sound is wrapped as a WAV clip and played from the
 * playhead through the audio output. stop() tears all of this down and raises generation_, by
 * which advanceClock() notices that a listener stopped the player.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/ContentLimits.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Widgets.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

namespace {

// One value for all players. Infinity, the default, makes a player wait until the frame it needs
// is decoded; 0 only takes what is there.
double& frameWaitSeconds() {
  static double s = std::numeric_limits<double>::infinity();
  return s;
}

// A WAV header for 16-bit stereo PCM of dataBytes.
std::vector<uint8_t> wavHeader(uint32_t dataBytes) {
  constexpr uint32_t rate = VideoDecoder::kAudioRate;
  constexpr uint16_t channels = VideoDecoder::kAudioChannels;
  std::vector<uint8_t> b;
  b.reserve(44);
  // Low byte first, as WAV requires: 44100 is 0xAC44 and becomes 44 AC 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * 2);
  u16(channels * 2);
  u16(16);
  tag("data");
  u32(dataBytes);
  return b;
}
// Must equal the length wavHeader() writes, because startAudio() cuts the sound data at this
// offset.
constexpr size_t kWavHeader = 44;
constexpr size_t kFrameBytes = VideoDecoder::kAudioChannels * 2;

}  // namespace

void VideoPlayer::setFrameWait(double seconds) { frameWaitSeconds() = std::max(0.0, seconds); }
double VideoPlayer::frameWait() { return frameWaitSeconds(); }

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() { stopAudio(); }

void VideoPlayer::onEnable() {
  joinClock();
  if (playOnAwake && clip) play();
}

void VideoPlayer::onDisable() { stop(); }

void VideoPlayer::setClip(std::shared_ptr<VideoClip> c) {
  stop();
  clip = std::move(c);
}

void VideoPlayer::fire(const EventCalls& calls) {
  EventCalls copy = calls;  // a listener may change the list
  copy.invoke(world(), Value(Ref<SceneObject>(&object())));
}

// Does nothing when already prepared or preparing. A clip without a file gets no decoder, yet the
// player still becomes prepared and runs its clock and events.
void VideoPlayer::prepare() {
  if (!clip) {
    Log::warning("VideoPlayer.prepare: no clip (" + object().name() + ")");
    return;
  }
  if (prepared_ || preparing_) return;
  preparing_ = true;
  prepareFrame_ = world().time().frameCount();
  if (clip->file) {
    // A target that already has a size is decoded at that size, so the worker does the scaling.
    const bool sized = targetTexture && targetTexture->width > 0 && targetTexture->height > 0;
    decoder_ =
        std::make_unique<VideoDecoder>(clip->file, sized ? targetTexture->width : 0, sized ? targetTexture->height : 0);
    if (time_ > 0) decoder_->seek(time_);
  }
}

// Runs once the decoder is ready or has failed. A failure drops the decoder and rewinds, but the
// player still becomes prepared and plays without picture or sound.
void VideoPlayer::finishPrepare() {
  if (!decoder_) return;
  if (auto why = decoder_->error(); !why.empty()) {
    Log::warning("video not decoded: " + (clip->path.empty() ? clip->name : clip->path) + " (" + why + ")");
    failed_ = true;
    droppedBefore_ += decoder_->droppedFrames();
    decoder_.reset();
    time_ = 0;
    return;
  }
  if (decoder_->audioTooLong())
    Log::warning("video sound longer than " + std::to_string(static_cast<int>(limits::kSoundSeconds)) +
                 " s not played: " + (clip->path.empty() ? clip->name : clip->path));
  if (const auto& pcm = decoder_->audio(); !pcm.empty()) {
    audio_ = std::make_shared<AudioClip>();
    audio_->name = clip->name;
    // Two values per stereo moment: 88200 values are 44100 moments, or 1 s.
    audio_->length = static_cast<double>(pcm.size() / VideoDecoder::kAudioChannels) / VideoDecoder::kAudioRate;
    audio_->bytes = wavHeader(static_cast<uint32_t>(pcm.size() * 2));
    const auto* raw = reinterpret_cast<const uint8_t*>(pcm.data());  // WAV samples are little-endian
    audio_->bytes.insert(audio_->bytes.end(), raw, raw + pcm.size() * 2);
  }
  if (!targetTexture && !ownTarget_) ownTarget_ = std::make_shared<RenderTarget>();
  RenderTarget& target = targetTexture ? *targetTexture : *ownTarget_;
  // A target without a size takes the decoder's output size.
  if (target.width <= 0 || target.height <= 0) {
    target.width = decoder_->width();
    target.height = decoder_->height();
  }
  target.create();
  showFrame();
}

// Before preparation this only notes the wish, and advanceClock() starts playback later. Resuming
// after a pause keeps the voice and does not fire started; playing again after the end rewinds
// first.
void VideoPlayer::play() {
  if (!clip) return;
  if (!prepared_) {
    playWhenPrepared_ = true;
    prepare();
    return;
  }
  if (playing_) return;
  const bool fresh = !paused_;
  if (ended_) {
    time_ = 0;
    if (decoder_) decoder_->seek(0);
  }
  ended_ = false;
  paused_ = false;
  playing_ = true;
  if (targetTexture && !targetTexture->isCreated()) targetTexture->create();
  if (voice_ >= 0 && AudioSource::output().pause)
    AudioSource::output().pause(voice_, false);
  else
    startAudio();
  if (fresh) fire(started);
}

void VideoPlayer::begin() {
  playWhenPrepared_ = false;
  play();
}

void VideoPlayer::pause() {
  if (playing_) {
    playing_ = false;
    paused_ = true;
    if (voice_ >= 0 && AudioSource::output().pause) AudioSource::output().pause(voice_, true);
  } else if (!prepared_ && playWhenPrepared_) {
    // Cancels the pending start, while the preparation itself goes on.
    playWhenPrepared_ = false;
  }
}

// Silences or resumes the voice only; playing_ and the playhead stay as they are.
void VideoPlayer::holdOutput(bool held) {
  if (playing_ && voice_ >= 0 && AudioSource::output().pause) AudioSource::output().pause(voice_, held);
}

void VideoPlayer::stop() {
  playing_ = paused_ = ended_ = false;
  preparing_ = prepared_ = playWhenPrepared_ = false;
  time_ = 0;
  ++generation_;
  unprepare();
}

void VideoPlayer::unprepare() {
  stopAudio();
  audio_.reset();
  // The count must be saved before the decoder, which holds it, is destroyed.
  if (decoder_) droppedBefore_ += decoder_->droppedFrames();
  decoder_.reset();
  failed_ = false;
  shownTime_ = -1;
  if (Image* img = screen_.get()) {
    // An Image made by this player is only disabled, so screen() can reuse it; one that was
    // already on the object gets its earlier sprite back.
    if (img == ownImage_.get())
      img->setEnabled(false);
    else
      img->sprite = poster_;
  }
  screen_.reset();
}

// Clamps the playhead to the clip. The running voice cannot be moved, so it is stopped and, when
// playing, started again from the new time.
void VideoPlayer::setTime(double t) {
  time_ = std::clamp(t, 0.0, length());
  ended_ = false;
  if (!decoder_) return;
  decoder_->seek(time_);
  stopAudio();
  if (playing_) startAudio();
}

long long VideoPlayer::frame() const {
  if (!prepared_ || !clip) return -1;
  long long n = frameCount();
  if (n <= 0) return 0;
  // The small addend absorbs rounding: 2.9999999999 counts as frame 3. The clamp makes a playhead
  // at the very end give the last frame.
  auto f = static_cast<long long>(std::floor(time_ * clip->frameRate + 1e-9));
  return std::clamp(f, 0LL, n - 1);
}

std::shared_ptr<RenderTexture> VideoPlayer::frameTexture() const { return shownTime_ >= 0 ? shownTexture_ : nullptr; }

size_t VideoPlayer::droppedFrames() const { return droppedBefore_ + (decoder_ ? decoder_->droppedFrames() : 0); }

double VideoPlayer::decodeCpuSeconds() const { return decoder_ ? decoder_->decodeCpuSeconds() : 0; }

void VideoPlayer::startAudio() {
  stopAudio();
  auto& out = AudioSource::output();
  if (!audio_ || !out.start || time_ >= audio_->length) return;
  if (time_ <= 0) {
    voice_ = out.start(*audio_, 1, false);
    return;
  }
  // The mixer plays whole clips: start one at the playhead.
  AudioClip rest;
  rest.name = audio_->name;
  rest.length = audio_->length - time_;
  const size_t data = audio_->bytes.size() - kWavHeader;
  // Skips whole stereo moments, so left and right cannot change places: 0.5 s is 22050 moments, or
  // 88200 bytes.
  const size_t skip = std::min(data, static_cast<size_t>(std::floor(time_ * VideoDecoder::kAudioRate)) * kFrameBytes);
  rest.bytes = wavHeader(static_cast<uint32_t>(data - skip));
  rest.bytes.insert(rest.bytes.end(), audio_->bytes.begin() + static_cast<long>(kWavHeader + skip),
                    audio_->bytes.end());
  voice_ = out.start(rest, 1, false);
}

void VideoPlayer::stopAudio() {
  if (voice_ >= 0 && AudioSource::output().stop) AudioSource::output().stop(voice_);
  voice_ = -1;
}

// Returns the Image in use, else the player's own from earlier, else one already on the object,
// whose sprite is remembered, else a new one.
Image* VideoPlayer::screen() {
  if (Image* img = screen_.get()) return img;
  Image* img = ownImage_.get();
  if (img) {
    img->setEnabled(true);
  } else if ((img = object().getComponent<Image>())) {
    poster_ = img->sprite;
  } else {
    img = object().addComponent<Image>();
    img->raycastTarget = false;
    img->preserveAspect = true;
    ownImage_.reset(img);
  }
  screen_.reset(img);
  return img;
}

void VideoPlayer::showFrame() {
  if (!decoder_) return;
  RenderTarget* target = targetTexture ? targetTexture.get() : ownTarget_.get();
  if (!target) return;
  if (!target->isCreated()) target->create();
  const std::shared_ptr<RenderTexture>& tex = target->texture();
  if (!tex) return;
  if (tex != shownTexture_) {
    // A new buffer (first frame, or the target was released): decode the frame again.
    if (shownTexture_) decoder_->seek(time_);
    shownTexture_ = tex;
    sprite_ = tex->sprite();
  }
  double at = -1;
  // The decoder swaps its buffer with the texture's pixels, so nothing is copied. On false the
  // earlier picture stays.
  if (!decoder_->present(time_, frameWait(), tex->image.rgba, &at)) return;
  const double fps = clip->frameRate;
  // Late means more than one frame behind: at 25 fps with time_ 1.00 (frame 25), showing 0.92
  // (frame 23) counts and 0.96 (frame 24) does not.
  if (fps > 0 && std::floor(time_ * fps + 1e-9) - std::llround(at * fps) > 1) ++late_;
  shownTime_ = at;
  if (Image* img = screen(); img && img->sprite != sprite_) img->sprite = sprite_;
}

void VideoPlayer::advanceClock(double dt) {
  if (preparing_) {
    // Preparation cannot complete in the frame that asked for it, even if the decoder is already
    // done.
    if (world().time().frameCount() <= prepareFrame_) return;
    if (decoder_ && !decoder_->waitReady(frameWait())) return;  // still opening
    finishPrepare();
    preparing_ = false;
    prepared_ = true;
    // A listener may stop the player, change its clip or disable it; the changed generation or the
    // active check then ends this call.
    const unsigned gen = generation_;
    fire(prepareCompleted);
    if (gen != generation_ || !isActiveAndEnabled()) return;
    if (playWhenPrepared_) begin();
    return;
  }
  if (!clip || !prepared_) return;
  // A paused player still shows its frame, so a setTime() during a pause becomes visible.
  if (!playing_) {
    showFrame();
    return;
  }
  if (targetTexture && !targetTexture->isCreated()) targetTexture->create();
  const double len = length();
  time_ += dt;
  if (time_ < len) {
    showFrame();
    return;
  }
  if (isLooping && len > 0) {
    // Keeps the overshoot: with a length of 10, 10.25 becomes 0.25, and picture and sound both
    // restart there.
    time_ = std::fmod(time_, len);
    if (decoder_) {
      decoder_->seek(time_);
      startAudio();
    }
  } else {
    time_ = len;
    playing_ = false;
    ended_ = true;
    stopAudio();
  }
  showFrame();
  // Comes last, when the state is settled, because a listener may call play() or stop(). It fires
  // once per call, even if dt spans several loops.
  fire(loopPointReached);
}

}  // namespace engine
