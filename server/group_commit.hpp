#pragma once
// Batches writes that arrive together into one transaction. The first caller to find no
// commit under way commits everything queued so far, its own write included; the others
// wait for that commit (or the next one) and return once their write is in it.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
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
    Entry entry;
    entry.write = &write;
    std::unique_lock lock(mutex_);
    queue_.push_back(&entry);
    entry.wake->wait(lock, [&] { return entry.done || !committing_; });
    if (!entry.done) {
      // This caller commits; a few batches in a row while writes keep arriving, then the
      // next waiting caller takes over so no request waits long for others.
      committing_ = true;
      for (int round = 0; round < kRoundsPerCommitter && !queue_.empty(); ++round) {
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
        std::vector<std::shared_ptr<std::condition_variable>> wakes;
        wakes.reserve(entries.size());
        lock.lock();
        largest_ = std::max(largest_, entries.size());
        for (Entry *e : entries) {
          e->error = error;
          e->done = true;
          if (e != &entry) wakes.push_back(e->wake);
        }
        // Woken outside the lock, so they do not wake only to wait for it; each condition
        // outlives its caller's return through the shared pointer.
        lock.unlock();
        for (auto &wake : wakes) wake->notify_one();
        lock.lock();
      }
      committing_ = false;
      if (!queue_.empty()) queue_.front()->wake->notify_one();
    }
    if (entry.error) std::rethrow_exception(entry.error);
  }

  // The most writes committed together so far.
  std::size_t largestBatch() {
    std::lock_guard lock(mutex_);
    return largest_;
  }

 private:
  static constexpr int kRoundsPerCommitter = 4;
  struct Entry {
    Write *write = nullptr;
    bool done = false;
    std::exception_ptr error;
    std::shared_ptr<std::condition_variable> wake = std::make_shared<std::condition_variable>();
  };

  Commit commit_;
  std::mutex mutex_;
  std::vector<Entry *> queue_;
  bool committing_ = false;
  std::size_t largest_ = 0;
};

}  // namespace pinyin::server
