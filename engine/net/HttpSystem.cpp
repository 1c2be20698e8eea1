/*
 * Creates the world's HTTP client on demand and turns downloaded picture bytes into a sprite.
 */
#include "engine/net/HttpSystem.h"

#include "engine/media/PixelImage.h"

namespace engine {

HttpClient& http(World& world) {
  // Later calls find the system added below, so their requests share one client and its worker.
  if (auto* s = world.system<HttpSystem>()) return s->client();
  return static_cast<HttpSystem*>(world.addSystem(std::make_unique<HttpSystem>()))->client();
}

std::shared_ptr<Sprite> spriteFromBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
  auto img = decodeImage(bytes);
  if (!img) return nullptr;
  auto tex = std::make_shared<Texture>();
  tex->image = std::move(*img);
  tex->name = name;
  auto s = Sprite::fromTexture(tex, {0.5f, 0.5f});
  s->name = name;
  return s;
}

}  // namespace engine
