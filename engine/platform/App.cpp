/*
 * Records page opens and quit requests, where quitting only sets a flag that the program's loop
 * can poll.
 */
#include "engine/platform/App.h"

#include "engine/platform/Log.h"

namespace engine {

void App::openURL(const std::string& url) {
  opened_.push_back(url);
  Log::info("open url " + url);
  if (urlHandler_) urlHandler_(url);
}

void App::quit() {
  if (!quit_) Log::info("quit requested");
  quit_ = true;
}

}  // namespace engine
