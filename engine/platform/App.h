#pragma once
// App-level services: data folder, version, web pages, quitting, frame rate, screen size.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class App {
 public:
  explicit App(std::filesystem::path dataPath) : dataPath_(std::move(dataPath)) {}

  // Persistent data folder, as text without a trailing slash.
  std::string persistentDataPath() const { return dataPath_.string(); }
  const std::string& version() const { return version_; }
  void setVersion(std::string v) { version_ = std::move(v); }

  // Opens a web page through the handler (the app hands it to the host as "openURL"); always
  // recorded.
  void openURL(const std::string& url);
  void setUrlHandler(std::function<void(const std::string&)> h) { urlHandler_ = std::move(h); }
  const std::vector<std::string>& openedUrls() const { return opened_; }

  void quit();
  bool quitRequested() const { return quit_; }

  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  Vec2 screenSize() const { return screen_; }
  void setScreenSize(Vec2 s) { screen_ = s; }

 private:
  std::filesystem::path dataPath_;
  std::string version_ = "1.0.0";
  std::function<void(const std::string&)> urlHandler_;
  std::vector<std::string> opened_;
  bool quit_ = false;
  int targetFrameRate_ = -1;
  Vec2 screen_{1920, 1080};
};

}  // namespace engine
