#pragma once
// Batches writes that arrive together into one transaction. The first caller to find no
// commit under way commits everything queued so far, its own write included; the others
// wait for that commit (or the next one) and return once their write is in it.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace pinyin::server {

template <class Write>
class GroupCommit {
 public:
  // `commit` stores a batch in one transaction, filling in each write's result; when it
  // throws, every write of the batch fails with that error.
  using Commit = std::function<void(std::vector<Write *> &batch)>;
  explicit GroupCommit(Commit commit) : commit_(std::move(commit)) {}

  // Returns once `write` is committed; rethrows the batch's error.
  void submit(Write &write) {
    Entry entry{&write, false, nullptr};
    std::unique_lock lock(mutex_);
    queue_.push_back(&entry);
    while (!entry.done) {
      if (committing_) {
        changed_.wait(lock);
        continue;
      }
      committing_ = true;
      std::vector<Entry *> entries;
      entries.swap(queue_);
      lock.unlock();
      std::vector<Write *> batch;
      batch.reserve(entries.size());
      for (Entry *e : entries) batch.push_back(e->write);
      std::exception_ptr error;
      try {
        commit_(batch);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      for (Entry *e : entries) {
        e->error = error;
        e->done = true;
      }
      committing_ = false;
      largest_ = std::max(largest_, entries.size());
      changed_.notify_all();
    }
    if (entry.error) std::rethrow_exception(entry.error);
  }

  // The most writes committed together so far.
  std::size_t largestBatch() {
    std::lock_guard lock(mutex_);
    return largest_;
  }

 private:
  struct Entry {
    Write *write;
    bool done = false;
    std::exception_ptr error;
  };

  Commit commit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry *> queue_;
  bool committing_ = false;
  std::size_t largest_ = 0;
};

}  // namespace pinyin::server
