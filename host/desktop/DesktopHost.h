#pragma once
// The desktop stand-in for the Android host.
//  showAndroidToast(text)        toast drawn over the window for about two seconds, one after another
//  androidRecorderStart(object)  recorder on: "voiceCallback" reports to object every 100 ms of
//                                audio, the speech level over the room (host/voice/SpeechLevel.h)
//                                as decimal text (VoiceLevel.h); the default
//                                microphone through SDL capture, or a WAV file fed in real time
//  androidRecorderPause()        recorder off
//  initPermission()              answers "TostarRecoder" to the microphone panel at once
//  openURL(url)                  opens the page in the user's browser (SDL_OpenURL)
//  installApk(...)               logs that installing is not possible on this platform
//  loginWeixin, signInNewWay     a development account's code or identity from the reference
//                                server (DevSignIn.h), answered to "mySdk"
//  checkUpdate                   log only
// Messages go out from poll(); time is the world's unscaled time.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine {
class SoftwareRenderer;
}

namespace host {

class DevSignIn;

class DesktopHost : public engine::HostBridge {
 public:
  struct Options {
    std::filesystem::path micFile;           // --mic-file: a WAV instead of the microphone
    std::string permissionTarget = "Micro";  // the object that hears "TostarRecoder"
    double toastSeconds = 2.0;
    std::string server;              // app server base for the development sign-in
    std::string devAccount = "kid";  // its account name
  };

  DesktopHost();
  explicit DesktopHost(Options options);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  bool available() const override { return true; }
  void call(std::string_view method, const std::vector<std::string>& args) override;
  void poll(engine::World& world) override;

  // Draws the current toast over the renderer's frames; safe if the host goes first.
  void attach(engine::SoftwareRenderer& renderer);

  bool recording() const { return recording_; }
  // The toast on screen now, if any.
  std::optional<std::string> currentToast() const;
  size_t queuedToasts() const;

 private:
  struct Toasts;
  struct Recorder;
  std::unique_ptr<DevSignIn> signIn_;
  struct Message {
    std::string object, method, arg;
  };
  void startRecorder(std::string target);
  void stopRecorder();

  Options options_;
  std::shared_ptr<Toasts> toasts_;
  std::unique_ptr<Recorder> recorder_;
  bool recording_ = false;
  std::deque<Message> outbox_;
};

}  // namespace host
