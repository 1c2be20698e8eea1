#pragma once
// Something that finishes on a later frame: a scene load, a package open, a request.
#include <string>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const { return done_; }
  virtual float progress() const { return done_ ? 1.0f : progress_; }
  // Non-empty when the operation failed.
  const std::string& error() const { return error_; }

  void setProgress(float p) { progress_ = p; }
  void finish() { done_ = true; }
  void fail(std::string error) {
    error_ = std::move(error);
    done_ = true;
  }

 protected:
  bool done_ = false;
  float progress_ = 0;
  std::string error_;
};

}  // namespace engine
