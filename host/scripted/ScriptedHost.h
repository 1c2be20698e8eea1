#pragma once
// The scripted host for tests and scripts: available, records every call, and delivers queued
// messages on the next frame.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace host {

class ScriptedHost : public engine::HostBridge {
 public:
  struct Call {
    std::string method;
    std::vector<std::string> args;
  };
  struct Message {
    std::string object, method, arg;
  };
  // Answers a call with messages (e.g. "initPermission" -> "TostarRecoder").
  using Responder = std::function<std::vector<Message>(const Call&)>;

  bool available() const override { return true; }
  void call(std::string_view method, const std::vector<std::string>& args) override;
  void poll(engine::World& world) override;

  void send(std::string object, std::string method, std::string arg = {});
  void setResponder(std::string method, Responder r);
  // Answers every "initPermission" to the object "Micro" with "TostarRecoder" (granted) or
  // "AndroidControlTip" (refused). Unanswered until set.
  void setMicrophonePermission(bool granted) { microphonePermission_ = granted; }
  const std::vector<Call>& calls() const { return calls_; }
  bool called(std::string_view method) const;
  size_t count(std::string_view method) const;
  void clearCalls() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::deque<Message> inbox_;
  std::vector<std::pair<std::string, Responder>> responders_;
  std::optional<bool> microphonePermission_;
};

}  // namespace host
