#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> t, Vec2 pivot) {
  auto s = std::make_shared<Sprite>();
  if (t) {
    s->name = t->name;
    s->path = t->path;
    s->rect = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  }
  s->texture = std::move(t);
  s->pivot = pivot;
  return s;
}

}  // namespace engine
