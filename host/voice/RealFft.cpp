/*
 * Wraps two FFmpeg transform contexts, one per direction, created together in the constructor and
 * freed in the destructor.
 */
#include "host/voice/RealFft.h"

extern "C" {
#include <libavutil/tx.h>
}

#include <algorithm>
#include <stdexcept>
#include <string>

namespace host {

int fftSize(int n) {
  int size = 16;
  while (size < n) size *= 2;
  return size;
}

RealFft::RealFft(int size) : size_(size), scratch_(static_cast<size_t>(size)) {
  const float scale = 1.0f;
  av_tx_fn f = nullptr, i = nullptr;
  if (av_tx_init(&forward_, &f, AV_TX_FLOAT_RDFT, 0, size_, &scale, AV_TX_UNALIGNED) < 0 ||
      av_tx_init(&inverse_, &i, AV_TX_FLOAT_RDFT, 1, size_, &scale, AV_TX_UNALIGNED) < 0) {
    // A destructor does not run when its constructor throws, so both contexts are freed here;
    // av_tx_uninit accepts one that was never created.
    av_tx_uninit(&forward_);
    av_tx_uninit(&inverse_);
    throw std::runtime_error("no real FFT of length " + std::to_string(size_));
  }
  forwardFn_ = f;
  inverseFn_ = i;
}

RealFft::~RealFft() {
  av_tx_uninit(&forward_);
  av_tx_uninit(&inverse_);
}

void RealFft::forward(const float* in, float* out) {
  // The transform may overwrite its input, so it works on a copy.
  std::copy(in, in + size_, scratch_.begin());
  forwardFn_(forward_, out, scratch_.data(), sizeof(float));
}

void RealFft::inverse(float* in, float* out) { inverseFn_(inverse_, out, in, sizeof(float) * 2); }

}  // namespace host
