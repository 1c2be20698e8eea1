#pragma once
// Batches writes into transactions on a writer thread of its own: each batch is what was
// queued while the one before it committed. A write's caller is told once its batch
// committed (or failed), on the writer thread, so no caller thread waits for a commit.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pinyin::server {

template <class Write>
class GroupCommit {
 public:
  // Stores a batch in one transaction, filling in each write's result; when it throws,
  // every write of the batch fails with that error.
  using Commit = std::function<void(std::vector<Write *> &batch)>;
  // Told after the write's batch ended: `error` is null once it is committed.
  using Done = std::function<void(Write &write, std::exception_ptr error)>;

  explicit GroupCommit(Commit commit) : commit_(std::move(commit)), thread_([this] { writeAll(); }) {}
  // Commits what is queued, then ends the writer thread.
  ~GroupCommit() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  GroupCommit(const GroupCommit &) = delete;
  GroupCommit &operator=(const GroupCommit &) = delete;

  void submit(Write write, Done done) {
    bool first;
    {
      std::lock_guard lock(mutex_);
      first = queue_.empty();
      queue_.push_back(Entry{std::move(write), std::move(done)});
    }
    if (first) wake_.notify_one();
  }

  // Returns once `write` is committed, with its results filled in; rethrows the batch's error.
  void submitAndWait(Write &write) {
    std::promise<void> ended;
    submit(std::move(write), [&](Write &stored, std::exception_ptr error) {
      write = std::move(stored);
      if (error)
        ended.set_exception(error);
      else
        ended.set_value();
    });
    ended.get_future().get();
  }

  // The most writes committed together so far.
  std::size_t largestBatch() {
    std::lock_guard lock(mutex_);
    return largest_;
  }

 private:
  struct Entry {
    Write write;
    Done done;
  };

  void writeAll() {
    std::vector<Entry> batch;
    std::vector<Write *> writes;
    while (true) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return !queue_.empty() || closing_; });
        if (queue_.empty()) return;
        batch.swap(queue_);
        largest_ = std::max(largest_, batch.size());
      }
      writes.clear();
      for (Entry &e : batch) writes.push_back(&e.write);
      std::exception_ptr error;
      try {
        commit_(writes);
      } catch (...) {
        error = std::current_exception();
      }
      for (Entry &e : batch) {
        try {
          e.done(e.write, error);
        } catch (...) {
          // A caller that cannot take its answer leaves the others theirs.
        }
      }
      batch.clear();
    }
  }

  Commit commit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Entry> queue_;
  bool closing_ = false;
  std::size_t largest_ = 0;
  std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace pinyin::server
