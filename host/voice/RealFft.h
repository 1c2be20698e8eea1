#pragma once
// A real FFT of one power-of-two length through FFmpeg's libavutil (av_tx): forward to
// size/2+1 complex values (interleaved re, im) and back, unscaled.
#include <cstddef>
#include <vector>

struct AVTXContext;

namespace host {

class RealFft {
 public:
  explicit RealFft(int size);
  ~RealFft();
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;

  int size() const { return size_; }
  // in: size() samples; out: size()+2 floats. in is left as it was.
  void forward(const float* in, float* out);
  // in: size()+2 floats, overwritten; out: size() samples, size() times the original.
  void inverse(float* in, float* out);

 private:
  using Fn = void (*)(AVTXContext*, void*, void*, std::ptrdiff_t);
  int size_;
  AVTXContext* forward_ = nullptr;
  AVTXContext* inverse_ = nullptr;
  Fn forwardFn_ = nullptr, inverseFn_ = nullptr;
  std::vector<float> scratch_;
};

// The smallest power of two at least n (and at least 16).
int fftSize(int n);

}  // namespace host
