#include "engine/render/FrameSignature.h"

#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace engine {

bool hasWorldRenderers(World& world) {
  bool any = false;
  world.forEachObject([&](SceneObject& o) {
    if (any || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* r = dynamic_cast<WorldRenderer*>(c.get()); r && r->isActiveAndEnabled()) any = true;
  });
  return any;
}

bool addDrawItem(FrameHasher& h, const UiDrawItem& item) {
  h.add(item.graphic);
  for (const Vec2& c : item.corners) h.add(c);
  h.add(item.unitsToReference);
  h.add(item.graphic->color);
  if (auto* image = dynamic_cast<Image*>(item.graphic)) {
    const Sprite* sprite = image->sprite.get();
    h.add(sprite);
    if (sprite) {
      if (dynamic_cast<const RenderTexture*>(sprite->texture.get())) return false;
      h.add(sprite->texture.get());
      h.add(sprite->rect);
    }
    h.add(image->imageType);
    h.add(image->fillAmount);
    h.add(image->preserveAspect);
  } else if (auto* label = dynamic_cast<Text*>(item.graphic)) {
    h.add(std::string_view(label->text));
    h.add(std::string_view(label->font));
    h.add(label->fontSize);
    h.add(label->alignment);
  }
  return true;
}

bool addDrawList(FrameHasher& h, const std::vector<UiDrawItem>& items) {
  for (const UiDrawItem& item : items)
    if (!addDrawItem(h, item)) return false;
  return true;
}

}  // namespace engine
