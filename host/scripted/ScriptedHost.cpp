/*
 * Logs and records what the app asks of its host, and plays the host's side back as messages.
 * Permission replies and send() go through inbox_, which poll() empties into the world, while
 * recorder levels are delivered straight from poll(). call() switches the recorder state that
 * reportLevels() reads, so a receiver that calls back changes it mid-loop.
 */
#include "host/scripted/ScriptedHost.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace host {

void ScriptedHost::call(std::string_view method, const std::vector<std::string>& args) {
  std::string line = "host call " + std::string(method);
  for (auto& a : args) line += " " + a;
  engine::Log::info(line);
  calls_.push_back({std::string(method), args});
  if (method == "initPermission" && microphonePermission_)
    inbox_.push_back({"Micro", *microphonePermission_ ? "TostarRecoder" : "AndroidControlTip", ""});
  if (micFile_.loaded()) {
    if (method == "androidRecorderStart") {
      recordTarget_ = args.empty() ? std::string() : args[0];
      pending_.clear();
      micFile_.restart();
      recording_ = true;
      ++recordings_;
    } else if (method == "androidRecorderPause") {
      recording_ = false;
      pending_.clear();
    }
  }
}

bool ScriptedHost::setMicFile(const std::filesystem::path& path, std::string* error) {
  recording_ = false;
  pending_.clear();
  return micFile_.load(path, error);
}

void ScriptedHost::poll(engine::World& world) {
  // The queue is taken whole first, so a message queued by a receiver waits for the next poll and
  // cannot upset this loop.
  auto pending = std::move(inbox_);
  inbox_.clear();
  for (auto& m : pending) engine::deliverHostMessage(world, m.object, m.method, m.arg);
  if (recording_) reportLevels(world);
}

void ScriptedHost::reportLevels(engine::World& world) {
  micFile_.feed(world.time().time(), pending_);
  const size_t block = reportBlock(micFile_.rate());
  const unsigned feed = recordings_;
  size_t used = 0;
  // Only whole blocks are reported and the rest is kept: with a block of 1600 samples, 4000
  // pending give two reports and leave 800.
  while (pending_.size() - used >= block) {
    double level = voiceLevel(std::span<const int16_t>(pending_).subspan(used, block));
    used += block;
    // The delivery can reach call(), which empties pending_; used would then exceed its size, so
    // neither the loop test nor the erase may run after that.
    engine::deliverHostMessage(world, recordTarget_, "voiceCallback", formatVoiceLevel(level));
    // A receiver may pause the recorder, or start it again: this feed's reports end at once.
    if (!recording_ || recordings_ != feed) return;
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(used));
}

void ScriptedHost::send(std::string object, std::string method, std::string arg) {
  inbox_.push_back({std::move(object), std::move(method), std::move(arg)});
}

bool ScriptedHost::called(std::string_view method) const { return count(method) > 0; }

size_t ScriptedHost::count(std::string_view method) const {
  size_t n = 0;
  for (auto& c : calls_)
    if (c.method == method) ++n;
  return n;
}

}  // namespace host
