/*
 * Decodes a media file in memory with FFmpeg on one worker thread and hands finished RGBA frames
 * to the owner by time. The worker opens the file, decodes the whole sound first, publishes it
 * with the output size, then reads video packets, converts frames and queues them until the queue
 * is full. present() takes frames out and wakes the worker; seek() empties the queue and raises a
 * generation number, by which the worker recognises and discards frames begun before the seek.
 * Mutable state shared by the two threads is guarded by one mutex, apart from a few atomics, and
 * two condition variables carry the wake-ups.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/platform/ContentLimits.h"

namespace engine {

namespace {

constexpr int kIoBufferSize = 64 * 1024;
constexpr double kTimeSlack = 1e-6;  // frame times are decimal; playheads are sums of binary steps

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// An FFmpeg demuxer reading a file held in memory.
class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  // The demuxer goes first, as it may still use the I/O context, which closing it does not free
  // because the caller supplied it. The buffer is freed through avio->buffer since FFmpeg may have
  // replaced the one allocated in open().
  ~Input() {
    if (fmt) avformat_close_input(&fmt);
    if (avio) {
      av_freep(&avio->buffer);
      avio_context_free(&avio);
    }
  }

  // Keeps a view of bytes, not a copy, so the memory must outlive this object. FFmpeg also holds
  // this as the callback argument, so the object must stay at its address. error may be null.
  bool open(std::span<const uint8_t> bytes, std::string* error) {
    data_ = bytes;
    pos_ = 0;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) return fail(error, "out of memory");
    avio = avio_alloc_context(buffer, kIoBufferSize, 0, this, &Input::read, nullptr, &Input::seek);
    if (!avio) {
      av_free(buffer);
      return fail(error, "out of memory");
    }
    fmt = avformat_alloc_context();
    if (!fmt) return fail(error, "out of memory");
    // With pb set beforehand, FFmpeg reads through the callbacks and needs no file name. If
    // opening fails it frees fmt and sets it to null, which the destructor allows for.
    fmt->pb = avio;
    if (int r = avformat_open_input(&fmt, nullptr, nullptr, nullptr); r < 0) return fail(error, avError(r));
    // The decoders that read the first frames for the stream info refuse pictures over the limit.
    std::vector<AVDictionary*> options(fmt->nb_streams, nullptr);
    for (auto& o : options)
      av_dict_set_int(&o, "max_pixels", static_cast<int64_t>(limits::kVideoSide) * limits::kVideoSide, 0);
    const int r = avformat_find_stream_info(fmt, options.empty() ? nullptr : options.data());
    for (auto& o : options) av_dict_free(&o);
    if (r < 0) return fail(error, avError(r));
    return true;
  }

  // Drops every stream but keep.
  void only(int keep) {
    // Discarding lets the demuxer skip data, but the read loops still compare stream_index before
    // they use a packet.
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
      if (static_cast<int>(i) != keep) fmt->streams[i]->discard = AVDISCARD_ALL;
  }

  AVFormatContext* fmt = nullptr;
  AVIOContext* avio = nullptr;

 private:
  static bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
  }
  // Copies at most what is left: asked for 65536 bytes with 100 left it returns 100, and the next
  // call reports the end of the file.
  static int read(void* opaque, uint8_t* buf, int size) {
    auto* self = static_cast<Input*>(opaque);
    const size_t left = self->data_.size() - self->pos_;
    if (left == 0) return AVERROR_EOF;
    const size_t n = std::min(left, static_cast<size_t>(std::max(size, 0)));
    std::memcpy(buf, self->data_.data() + self->pos_, n);
    self->pos_ += n;
    return static_cast<int>(n);
  }
  static int64_t seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<Input*>(opaque);
    const auto size = static_cast<int64_t>(self->data_.size());
    // A size query must answer without moving the position.
    if (whence & AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET:
        base = 0;
        break;
      case SEEK_CUR:
        base = static_cast<int64_t>(self->pos_);
        break;
      case SEEK_END:
        base = size;
        break;
      default:
        return AVERROR(EINVAL);
    }
    const int64_t to = base + offset;
    // A position equal to size is allowed and makes the next read report the end. Refusing
    // anything beyond it keeps pos_ <= size, so the subtraction in read() cannot wrap.
    if (to < 0 || to > size) return AVERROR(EINVAL);
    self->pos_ = static_cast<size_t>(to);
    return to;
  }

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

struct Decoder {
  AVCodecContext* ctx = nullptr;
  Decoder() = default;
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() { avcodec_free_context(&ctx); }

  // Finds and opens a codec for the stream. On failure *error may stay untouched (when the context
  // cannot be allocated), so callers must go by the result and not by the text.
  bool open(const AVStream* stream, std::string* error) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
      if (error) *error = std::string("no decoder for ") + avcodec_get_name(stream->codecpar->codec_id);
      return false;
    }
    ctx = avcodec_alloc_context3(codec);
    if (!ctx) return false;
    if (int r = avcodec_parameters_to_context(ctx, stream->codecpar); r < 0) {
      if (error) *error = avError(r);
      return false;
    }
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = 1;  // one core per video
    // Frames the stream itself makes bigger than its header says are refused by the codec.
    ctx->max_pixels = static_cast<int64_t>(limits::kVideoSide) * limits::kVideoSide;
    if (int r = avcodec_open2(ctx, codec, nullptr); r < 0) {
      if (error) *error = avError(r);
      return false;
    }
    return true;
  }
};

// Owns one packet, reused for each read; its data must be unreferenced between reads.
struct Packet {
  AVPacket* p = av_packet_alloc();
  ~Packet() { av_packet_free(&p); }
};
struct Picture {
  AVFrame* f = av_frame_alloc();
  ~Picture() { av_frame_free(&f); }
};

// "" when a w x h picture is within limits::kVideoSide, else why not (just the limit's name when
// nameOnly).
std::string oversize(int w, int h, bool nameOnly = false) {
  const std::string side = std::to_string(limits::kVideoSide);
  const std::string limit = side + " x " + side + " limit";
  if (nameOnly) return limit;
  if (w <= limits::kVideoSide && h <= limits::kVideoSide) return {};
  return "picture " + std::to_string(w) + " x " + std::to_string(h) + " over the " + limit;
}

// Frames per second, or 0 when FFmpeg cannot tell. Callers treat 0 as unknown and then leave frame
// times as they are.
double frameRateOf(AVFormatContext* fmt, AVStream* stream) {
  AVRational r = av_guess_frame_rate(fmt, stream, nullptr);
  return r.num > 0 && r.den > 0 ? av_q2d(r) : 0;
}

// The whole first audio stream as interleaved 16-bit stereo at rate; empty when there is none,
// and empty with *tooLong set when it is longer than limits::kSoundSeconds by its header or
// turns out longer while decoded.
std::vector<int16_t> decodeAudio(std::span<const uint8_t> bytes, int rate, const std::atomic<bool>& quit,
                                 bool* tooLong) {
  std::vector<int16_t> pcm;
  Input in;
  if (!in.open(bytes, nullptr)) return pcm;
  const int index = av_find_best_stream(in.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0) return pcm;
  in.only(index);
  const AVStream* stream = in.fmt->streams[index];
  // Length in seconds by the stream's header, else by the container's; it stays 0 when neither
  // records one, and then only the count during decoding can refuse the sound.
  double declared = 0;
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    declared = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  else if (in.fmt->duration != AV_NOPTS_VALUE && in.fmt->duration > 0)
    declared = static_cast<double>(in.fmt->duration) / AV_TIME_BASE;
  // Counted in single 16-bit values, two per stereo moment: a 10 s limit at 44100 Hz would give
  // 441000 * 2 = 882000.
  const auto most = static_cast<size_t>(limits::kSoundSeconds * rate) * 2;
  auto refuse = [&] {
    *tooLong = true;
    return std::vector<int16_t>();
  };
  if (declared > limits::kSoundSeconds) return refuse();
  Decoder dec;
  if (!dec.open(in.fmt->streams[index], nullptr)) return pcm;
  AVChannelLayout inLayout{};
  // Some streams give only a channel count. The resampler needs a real layout, so the default one
  // for that count is used, with at least one channel.
  if (dec.ctx->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&inLayout, std::max(1, dec.ctx->ch_layout.nb_channels));
  else
    av_channel_layout_copy(&inLayout, &dec.ctx->ch_layout);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* swr = nullptr;
  if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, rate, &inLayout, dec.ctx->sample_fmt, dec.ctx->sample_rate,
                          0, nullptr) < 0 ||
      swr_init(swr) < 0) {
    swr_free(&swr);
    av_channel_layout_uninit(&inLayout);
    return pcm;
  }
  Packet pkt;
  Picture frame;
  // Appends resampled sound to pcm. The vector first grows by the upper bound and is then cut to
  // what was written: with room for 1100 and 1024 received, it ends 2048 values longer. A failed
  // conversion counts as 0. A null src with 0 samples flushes what the resampler still holds.
  auto convert = [&](const uint8_t** src, int samples) {
    const int room = swr_get_out_samples(swr, samples);
    if (room <= 0) return;
    const size_t old = pcm.size();
    pcm.resize(old + static_cast<size_t>(room) * 2);
    auto* out = reinterpret_cast<uint8_t*>(pcm.data() + old);
    const int got = swr_convert(swr, &out, room, src, samples);
    pcm.resize(old + static_cast<size_t>(std::max(got, 0)) * 2);
  };
  auto drain = [&] {
    while (avcodec_receive_frame(dec.ctx, frame.f) == 0) {
      convert(const_cast<const uint8_t**>(frame.f->extended_data), frame.f->nb_samples);
      av_frame_unref(frame.f);
    }
  };
  // quit is tested for each packet, so destroying the decoder does not have to wait for a long
  // sound to finish decoding.
  while (!quit && av_read_frame(in.fmt, pkt.p) >= 0) {
    if (pkt.p->stream_index == index && avcodec_send_packet(dec.ctx, pkt.p) >= 0) drain();
    av_packet_unref(pkt.p);
    // Checked after each packet, so a header that understates the length cannot make pcm grow far
    // past the limit.
    if (pcm.size() > most) {
      swr_free(&swr);
      av_channel_layout_uninit(&inLayout);
      return refuse();
    }
  }
  // The null packet makes the codec give out its delayed frames. They must pass through the
  // resampler before its own tail is flushed, or the end of the sound would be lost or out of
  // order.
  avcodec_send_packet(dec.ctx, nullptr);
  drain();
  convert(nullptr, 0);
  swr_free(&swr);
  av_channel_layout_uninit(&inLayout);
  return pcm;
}

// CPU time of the calling thread, so it must be called on the worker to measure the worker. Time
// spent asleep on a condition variable does not count.
long long threadCpuNanos() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

std::optional<VideoInfo> probeVideo(std::span<const uint8_t> file, std::string* error) {
  Input in;
  if (!in.open(file, error)) return std::nullopt;
  const int index = av_find_best_stream(in.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    if (error) *error = "no video stream";
    return std::nullopt;
  }
  AVStream* s = in.fmt->streams[index];
  // av_find_best_stream was given no decoder pointer, so it does not check that a decoder exists;
  // that has to be asked separately.
  if (!avcodec_find_decoder(s->codecpar->codec_id)) {
    if (error) *error = std::string("no decoder for ") + avcodec_get_name(s->codecpar->codec_id);
    return std::nullopt;
  }
  VideoInfo info;
  info.width = s->codecpar->width;
  info.height = s->codecpar->height;
  info.frameRate = frameRateOf(in.fmt, s);
  // The picture's own duration where the container records it, else the whole file's.
  if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
    info.length = static_cast<double>(s->duration) * av_q2d(s->time_base);
  else if (in.fmt->duration != AV_NOPTS_VALUE && in.fmt->duration > 0)
    info.length = static_cast<double>(in.fmt->duration) / AV_TIME_BASE;
  // Says only that an audio stream exists. It may still have no decoder or be too long to play.
  info.hasAudio = av_find_best_stream(in.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
  if (info.width <= 0 || info.height <= 0) {
    // Also what a picture over the limit gives: the stream info's decoders refuse it.
    if (error) *error = "no picture size within the " + oversize(0, 0, true);
    return std::nullopt;
  }
  if (auto why = oversize(info.width, info.height); !why.empty()) {
    if (error) *error = why;
    return std::nullopt;
  }
  return info;
}

// State shared by the owner and the worker. file and capacity are set before the thread starts and
// do not change afterwards; the other plain fields that both threads use are guarded by m.
struct VideoDecoder::Impl {
  struct Frame {
    double time = 0;
    std::vector<uint8_t> rgba;
  };

  std::shared_ptr<const std::vector<uint8_t>> file;
  // The requested size until the worker starts, then the real output size.
  int width = 0, height = 0;
  // The worker stops reading packets once this many frames are queued. One packet can yield
  // several frames, so the queue may briefly go over it.
  size_t capacity = 4;

  mutable std::mutex m;
  // toWorker signals free room, a seek or quit; toOwner signals a new frame, the end of the stream
  // or a failure.
  std::condition_variable toWorker, toOwner;
  std::atomic<bool> quit{false};
  bool started = false;  // opened, audio decoded, output size known
  // The current run has delivered its last frame. The worker then sleeps instead of returning, so
  // a later seek can clear this and start it again.
  bool eof = false;
  bool seekPending = false;
  double seekTarget = 0;
  // Raised by each seek. The worker keeps its own copy and compares the two under m before it
  // publishes anything.
  unsigned generation = 0;
  std::string error;
  std::deque<Frame> queue;
  std::vector<std::vector<uint8_t>> pool;  // frame buffers shown and given back, allocated as decoded
  std::vector<int16_t> audio;
  bool audioTooLong = false;
  size_t dropped = 0;
  // The owner's playhead, read by the worker without the lock to spot late frames. While it is
  // negative no frame counts as late.
  std::atomic<double> wanted{-1};
  std::atomic<long long> cpuNanos{0};
  std::thread worker;

  // The caller must hold m. A failure counts as ready, and so does a stream that ended without a
  // single frame.
  bool readyLocked() const { return !error.empty() || (started && (!queue.empty() || eof)); }

  void fail(std::string why) {
    {
      std::lock_guard lk(m);
      // An empty reason would read as no error and leave waitReady() waiting, so it is replaced by
      // a text.
      error = why.empty() ? "cannot decode" : std::move(why);
    }
    toOwner.notify_all();
  }

  // A frame buffer from the pool, or a new one of width * height * 4 bytes (1920 x 1080 takes
  // 8294400). Only buffers of that size enter the pool, so they need no resizing. Takes m itself,
  // so it must not be called with m held.
  std::vector<uint8_t> buffer() {
    std::lock_guard lk(m);
    if (pool.empty()) return std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    auto b = std::move(pool.back());
    pool.pop_back();
    return b;
  }

  long long cpuStart = 0;

  void run() {
    cpuStart = threadCpuNanos();
    decode();
    cpuNanos = threadCpuNanos() - cpuStart;
  }

  // The worker's whole life. An error during setup returns through fail() and ends the thread;
  // after that the loop runs until quit.
  void decode() {
    Input in;
    std::string why;
    if (!in.open(*file, &why)) return fail(why);
    const int index = av_find_best_stream(in.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return fail("no video stream");
    in.only(index);
    AVStream* stream = in.fmt->streams[index];
    if (auto big = oversize(stream->codecpar->width, stream->codecpar->height); !big.empty()) return fail(big);
    // The requested size counts only when both sides are positive: 640 x 0 falls back to the
    // picture's own size.
    const int w = width > 0 && height > 0 ? width : stream->codecpar->width;
    const int h = width > 0 && height > 0 ? height : stream->codecpar->height;
    if (w <= 0 || h <= 0) return fail("no picture size");
    if (auto big = oversize(w, h); !big.empty()) return fail(big);
    Decoder dec;
    if (!dec.open(stream, &why)) return fail(why);
    const double fps = frameRateOf(in.fmt, stream);
    const double frameLength = fps > 0 ? 1 / fps : 0;
    const double timeBase = av_q2d(stream->time_base);
    // Subtracted from timestamps, so times count from 0 even when the stream starts later.
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    bool longSound = false;
    // Uses an Input of its own, so reading the sound to its end does not move the video's read
    // position. No frame is queued until this is done.
    std::vector<int16_t> pcm = decodeAudio(*file, kAudioRate, quit, &longSound);
    unsigned gen = 0;
    {
      // Size, sound and started appear together, so the owner cannot see one without the others. A
      // seek made before this point is still pending and is served at the top of the loop.
      std::lock_guard lk(m);
      width = w;
      height = h;
      audio = std::move(pcm);
      audioTooLong = longSound;
      started = true;
      gen = generation;
    }
    Packet pkt;
    Picture pic;
    SwsContext* sws = nullptr;
    // One frame before zero, so a first frame without a timestamp lands at 0.
    double skipBefore = 0, last = -frameLength;

    // A frame not converted (before a seek target, or already too late) is held until a later
    // one comes, so the end of the file still shows its last frame.
    Picture held;
    bool holding = false, heldLate = false;
    double heldTime = 0;
    // Lets go of the held frame. It counts as dropped only when a newer frame replaced it, it was
    // late and no seek has come since; frames skipped on the way to a seek target do not count.
    auto release = [&](bool superseded) {
      if (!holding) return;
      if (superseded && heldLate) {
        std::lock_guard lk(m);
        if (gen == generation) ++dropped;
      }
      av_frame_unref(held.f);
      holding = false;
    };
    // Scales a frame to w x h RGBA and queues it. The slow conversion runs without the lock, so
    // the generation is checked afterwards: if a seek came meanwhile, the buffer goes back to the
    // pool.
    auto convert = [&](AVFrame* f, double t) {
      if (f->width > limits::kVideoSide || f->height > limits::kVideoSide) return;
      // Reuses the scaler while size and pixel format stay the same, and rebuilds it when the
      // stream changes them midway.
      sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), w, h, AV_PIX_FMT_RGBA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!sws) return;
      std::vector<uint8_t> rgba = buffer();
      uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
      int lines[4] = {w * 4, 0, 0, 0};
      sws_scale(sws, f->data, f->linesize, 0, f->height, dst, lines);
      {
        std::lock_guard lk(m);
        if (gen != generation) {
          pool.push_back(std::move(rgba));
          return;
        }
        queue.push_back({t, std::move(rgba)});
      }
      toOwner.notify_all();
    };
    // Works out the frame's start time, then either queues it or holds it unconverted. A frame
    // without a timestamp is placed one frame length after the one before it.
    auto show = [&](AVFrame* f) {
      int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
      double t = pts != AV_NOPTS_VALUE ? static_cast<double>(pts - start) * timeBase : last + frameLength;
      if (fps > 0) {
        // Containers round frame times to their time base (WebM: 1 ms); put them back on the
        // frame grid so frame k starts exactly at k / fps.
        const double k = std::round(t * fps);
        // At 30 fps WebM stores frame 1 as 0.033; k is 1, the grid time 0.033333 is within 0.001
        // of it, and t becomes 1/30.
        if (std::abs(t - k / fps) <= timeBase) t = k / fps;
      }
      last = t;
      // The frame ends at or before the seek target. At 25 fps with a target of 1.01, the frame at
      // 0.96 ends at 1.00 and is skipped, while the one at 1.00 covers the target and is
      // converted.
      const bool preroll = t + frameLength <= skipBefore + kTimeSlack && t < skipBefore;
      const double want = wanted.load();
      // The frame ended before the playhead, so leaving out its conversion lets the worker catch
      // up. At 25 fps with 2.00 wanted, the frame at 1.92 ends at 1.96 and is late; the one at
      // 1.96 ends at 2.00 and is not.
      const bool late = !preroll && frameLength > 0 && want >= 0 && t + frameLength <= want - kTimeSlack;
      release(true);
      if (preroll || late) {
        // Takes a reference to the picture data, not a copy, so it survives when receive()
        // unreferences pic.
        if (av_frame_ref(held.f, f) == 0) {
          holding = true;
          heldLate = late;
          heldTime = t;
        }
        return;
      }
      convert(f, t);
    };
    auto receive = [&] {
      while (avcodec_receive_frame(dec.ctx, pic.f) == 0) {
        show(pic.f);
        av_frame_unref(pic.f);
      }
      cpuNanos = threadCpuNanos() - cpuStart;
    };

    while (true) {
      {
        std::unique_lock lk(m);
        // Sleeps while the queue is full or the stream has ended; a seek or quit wakes it in
        // either case.
        toWorker.wait(lk, [&] { return quit || seekPending || (!eof && queue.size() < capacity); });
        if (quit) break;
        // Only the latest target is kept, so several quick seeks cost one. The generation and
        // target are copied under the lock, and the slow demuxer work runs without it.
        if (seekPending) {
          seekPending = false;
          gen = generation;
          skipBefore = seekTarget;
          lk.unlock();
          // The target in stream units: 2.5 s at a time base of 1/1024 gives 2560 plus start.
          // Seeking backward lands on a key frame at or before it, and the frames in between are
          // decoded but not converted.
          const auto ts = start + static_cast<int64_t>(std::floor(skipBefore / timeBase));
          av_seek_frame(in.fmt, index, ts, AVSEEK_FLAG_BACKWARD);
          // Forgets pictures from the old position and also ends the draining state left by the
          // end of the file; without this the codec would refuse new packets.
          avcodec_flush_buffers(dec.ctx);
          release(false);
          last = skipBefore - frameLength;
          continue;
        }
      }
      // A read error is treated like the end of the file. The null packet brings out the frames
      // the codec still delays, and then a held frame is converted so that the last picture can be
      // shown.
      if (av_read_frame(in.fmt, pkt.p) < 0) {
        avcodec_send_packet(dec.ctx, nullptr);
        receive();
        if (holding) convert(held.f, heldTime);
        release(false);
        {
          std::lock_guard lk(m);
          // If a seek came during draining, it has already cleared eof; setting it again would
          // stop the new run before its first packet.
          if (gen == generation) eof = true;
        }
        toOwner.notify_all();
        continue;
      }
      if (pkt.p->stream_index == index && avcodec_send_packet(dec.ctx, pkt.p) >= 0) receive();
      av_packet_unref(pkt.p);
    }
    sws_freeContext(sws);
  }
};

VideoDecoder::VideoDecoder(std::shared_ptr<const std::vector<uint8_t>> file, int width, int height, size_t queueFrames)
    : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->width = width;
  impl_->height = height;
  impl_->capacity = std::max<size_t>(queueFrames, 2);  // one due, one after it
  // Without a file no thread starts, and the error makes waitReady() return true at once.
  if (!impl_->file) {
    impl_->error = "no file";
    return;
  }
  // Started last, when the fields it reads are set. The raw pointer stays valid because the
  // destructor joins the thread before impl_ is released.
  impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    // quit is set under the lock so that the worker cannot miss the wake-up between testing its
    // condition and going to sleep.
    std::lock_guard lk(impl_->m);
    impl_->quit = true;
  }
  impl_->toWorker.notify_all();
  if (impl_->worker.joinable()) impl_->worker.join();
}

bool VideoDecoder::waitReady(double seconds) {
  std::unique_lock lk(impl_->m);
  if (seconds <= 0) return impl_->readyLocked();
  // Infinity is handled apart because it cannot be converted to the clock's integer ticks.
  if (std::isinf(seconds)) {
    impl_->toOwner.wait(lk, [&] { return impl_->readyLocked(); });
    return true;
  }
  return impl_->toOwner.wait_for(lk, std::chrono::duration<double>(seconds), [&] { return impl_->readyLocked(); });
}

std::string VideoDecoder::error() const {
  std::lock_guard lk(impl_->m);
  return impl_->error;
}

int VideoDecoder::width() const {
  std::lock_guard lk(impl_->m);
  return impl_->started ? impl_->width : 0;
}

int VideoDecoder::height() const {
  std::lock_guard lk(impl_->m);
  return impl_->started ? impl_->height : 0;
}

const std::vector<int16_t>& VideoDecoder::audio() const {
  std::lock_guard lk(impl_->m);
  return impl_->audio;  // written once, before started
}

bool VideoDecoder::present(double t, double waitSeconds, std::vector<uint8_t>& pixels, double* frameTime) {
  Impl& s = *impl_;
  // Set before taking the lock, so the worker can already skip late frames while this call waits.
  s.wanted = t;
  std::unique_lock lk(s.m);
  if (!s.started) return false;
  const bool forever = std::isinf(waitSeconds);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(forever ? 0.0 : std::max(0.0, waitSeconds));
  bool popped = false;
  while (true) {
    // Frames a later due frame supersedes are never shown.
    while (s.queue.size() >= 2 && s.queue[1].time <= t + kTimeSlack) {
      // With frames at 0.00, 0.04 and 0.08 and t = 0.05, the first is dropped and the one at 0.04
      // stays in front.
      s.pool.push_back(std::move(s.queue.front().rgba));
      s.queue.pop_front();
      ++s.dropped;
      popped = true;
    }
    // The answer is settled on failure, at the end of the stream, when the front frame lies in the
    // future, or when a second frame exists, which the loop above has shown to be later than t. A
    // single due frame is not enough, since the next one may be due as well.
    const bool known = !s.error.empty() || (s.queue.empty() && s.eof) ||
                       (!s.queue.empty() && (s.queue[0].time > t + kTimeSlack || s.queue.size() >= 2 || s.eof));
    if (known || s.quit) break;
    // Removing frames made room. The worker may be asleep on a full queue, so without this wake-up
    // both threads could wait for each other.
    if (popped) s.toWorker.notify_all();
    popped = false;
    if (forever)
      s.toOwner.wait(lk);
    else if (s.toOwner.wait_until(lk, deadline) == std::cv_status::timeout)
      break;
  }
  bool changed = false;
  // Also reached after a timeout, so a due frame is shown even if a better one was still to come.
  if (!s.queue.empty() && s.queue[0].time <= t + kTimeSlack) {
    std::swap(pixels, s.queue[0].rgba);
    // After the swap this is the caller's old buffer. It joins the pool only if it has the frame
    // size; an empty one from a first call does not.
    if (s.queue[0].rgba.size() == pixels.size()) s.pool.push_back(std::move(s.queue[0].rgba));
    if (frameTime) *frameTime = s.queue[0].time;
    s.queue.pop_front();
    changed = popped = true;
  }
  lk.unlock();
  if (popped) s.toWorker.notify_all();
  return changed;
}

// Recycles the queued frames without counting them as dropped and leaves the repositioning to the
// worker. It may be called before the worker has opened the file; the request then waits.
void VideoDecoder::seek(double t) {
  Impl& s = *impl_;
  {
    std::lock_guard lk(s.m);
    for (auto& f : s.queue) s.pool.push_back(std::move(f.rgba));
    s.queue.clear();
    s.eof = false;
    s.seekPending = true;
    s.seekTarget = std::max(0.0, t);
    ++s.generation;
  }
  // Moves the playhead too, or frames after a backward seek would be judged late against the old
  // one.
  s.wanted = t;
  s.toWorker.notify_all();
}

bool VideoDecoder::audioTooLong() const {
  std::lock_guard lk(impl_->m);
  return impl_->audioTooLong;
}

size_t VideoDecoder::droppedFrames() const {
  std::lock_guard lk(impl_->m);
  return impl_->dropped;
}

// Needs no lock; the worker refreshes the figure after each packet it decodes and once more when
// it ends.
double VideoDecoder::decodeCpuSeconds() const { return static_cast<double>(impl_->cpuNanos.load()) * 1e-9; }

}  // namespace engine
