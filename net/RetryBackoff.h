#pragma once
// The waits between tries of a server call that keeps failing: 2, 4, 8 … seconds, never more than
// 60, each spread by up to a fifth either way so that devices cut off together do not come back
// in step.
namespace pinyin {

class RetryBackoff {
 public:
  static constexpr double kFirst = 2, kMost = 60, kSpread = 0.2;

  // The wait before the next try; every call doubles the base, up to kMost.
  double next();
  // A success: the next failure waits kFirst again.
  void reset() { failures_ = 0; }
  int failures() const { return failures_; }

 private:
  int failures_ = 0;
};

}  // namespace pinyin
