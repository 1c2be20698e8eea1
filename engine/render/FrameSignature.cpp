/*
 * Feeds what UI draw items show into a hasher and tells whether the world has an enabled world
 * renderer. The first item that gives false ends the list, leaving the hash only partly fed.
 */
#include "engine/render/FrameSignature.h"

#include "engine/core/CachedCast.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace engine {

bool hasWorldRenderers(World& world) {
  return world.anyActiveObject([](SceneObject& o) {
    for (const auto& c : o.components())
      if (auto* r = cachedCast<WorldRenderer>(c.get()); r && r->isActiveAndEnabled()) return true;
    return false;
  });
}

bool addDrawItem(FrameHasher& h, const UiDrawItem& item) {
  h.add(item.graphic);
  for (const Vec2& c : item.corners) h.add(c);
  h.add(item.unitsToReference);
  h.add(item.graphic->color);
  if (auto* image = cachedCast<Image>(item.graphic)) {
    const Sprite* sprite = image->sprite.get();
    h.add(sprite);
    if (sprite) {
      // A render texture's pixels can change while its address stays the same, which the hash
      // would miss.
      if (cachedCast<const RenderTexture>(sprite->texture.get())) return false;
      h.add(sprite->texture.get());
      h.add(sprite->rect);
    }
    h.add(image->imageType);
    h.add(image->fillAmount);
    h.add(image->preserveAspect);
  } else if (auto* label = cachedCast<Text>(item.graphic)) {
    // FrameHasher puts the length before the characters, so "ab" then "c" differs from "a" then
    // "bc".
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
