#include "net/utils.h"

#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "net/httpRequest.h"

namespace pinyin {

void utils::starDownLoadIamge(std::string url, engine::SceneObject* obj) {
  if (url.empty()) return;
  startRoutine(DownSprite(std::move(url), engine::Ref<engine::SceneObject>(obj)));
}

engine::Routine utils::DownSprite(std::string url, engine::Ref<engine::SceneObject> obj) {
  if (url.empty()) co_return;
  // Pictures come only from the web.
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    engine::Log::warning("picture address refused: " + url);
    co_return;
  }
  engine::HttpRequest r;
  r.url = url;
  auto t = httpRequest::send(world(), std::move(r));
  co_await engine::waitFor(t);
  if (!t->error().empty()) {
    engine::Log::warning("picture download failed: " + t->error());
    co_return;
  }
  auto sprite = engine::spriteFromBytes(t->bytes(), url.substr(url.find_last_of('/') + 1));
  if (!sprite) {
    engine::Log::warning("picture download is not a picture: " + url);
    co_return;
  }
  if (auto* o = obj.get())
    if (auto* img = o->getComponent<engine::Image>()) img->sprite = sprite;
}

}  // namespace pinyin
