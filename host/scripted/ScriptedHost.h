#pragma once
// The scripted host for tests and scripts: available, records every call, and delivers queued
// messages on the next frame. Given a WAV (--mic-file), its recorder plays it (setMicFile).
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"
#include "host/desktop/VoiceLevel.h"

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
  bool available() const override { return true; }
  void call(std::string_view method, const std::vector<std::string>& args) override;
  void poll(engine::World& world) override;

  void send(std::string object, std::string method, std::string arg = {});
  // Answers every "initPermission" to the object "Micro" with "TostarRecoder" (granted) or
  // "AndroidControlTip" (refused). Unanswered until set.
  void setMicrophonePermission(bool granted) { microphonePermission_ = granted; }
  // --mic-file with --script: the recorder plays this WAV, as the desktop host's does. Each
  // "androidRecorderStart" (target object) feeds it from its start (then silence); while the
  // recorder is on, poll() sends "voiceCallback" to the target with the level (VoiceLevel.h) of
  // each tenth of a second of the file, at the pace of the world's game time; the recorder is off
  // again at "androidRecorderPause". False, with the reason in *error, for a file that is not a
  // readable WAV.
  bool setMicFile(const std::filesystem::path& path, std::string* error = nullptr);
  bool recording() const { return recording_; }
  const std::vector<Call>& calls() const { return calls_; }
  bool called(std::string_view method) const;
  size_t count(std::string_view method) const;
  void clearCalls() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::deque<Message> inbox_;
  std::optional<bool> microphonePermission_;
  // The WAV-fed recorder.
  VoiceFile micFile_;
  bool recording_ = false;
  unsigned recordings_ = 0;  // starts so far: a start during a report begins a new feed
  std::string recordTarget_;
  std::vector<int16_t> pending_;
  void reportLevels(engine::World& world);
};

}  // namespace host
