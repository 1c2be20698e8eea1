/*
 * Feeds a frame's visible state into a running hash, in two independent parts: the world-space
 * renderers with the camera, and the UI draw list. Order matters in the hash, so the same things
 * drawn in another order give another value. Objects count by address and by the fields added
 * here, so a new field that changes the picture must be added as well.
 */
#include "engine/render/FrameSignature.h"

#include "engine/core/CachedCast.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace engine {

// Three points fix the plane: moved by (2, 0, 0), the object adds (2, 0, 0), (3, 0, 0) and (2, 1,
// 0).
void addPlacement(FrameHasher& h, const Transform& t) {
  const Vec3 o = t.transformPoint({0, 0, 0}), x = t.transformPoint({1, 0, 0}), y = t.transformPoint({0, 1, 0});
  h.add(std::array<float, 9>{o.x, o.y, o.z, x.x, x.y, x.z, y.x, y.y, y.z});
}

void addTexture(FrameHasher& h, const Texture* texture) {
  h.add(texture);
  if (auto* live = cachedCast<const RenderTexture>(texture)) {
    h.add(live->paints());
    h.add(static_cast<const void*>(live->image.rgba.data()));
    h.add(live->image.width);
    h.add(live->image.height);
  }
}

// After a false return h already holds part of the renderers, so its value must not be compared.
bool addWorldRenderers(FrameHasher& h, World& world) {
  bool known = true, any = false;
  world.anyActiveObject([&](SceneObject& o) {
    for (const auto& c : o.components())
      if (auto* r = cachedCast<WorldRenderer>(c.get()); r && r->isActiveAndEnabled()) {
        any = true;
        h.add(r);
        h.add(r->sortingOrder);
        if (!r->addSignature(h)) known = false;
      }
    return !known;
  });
  if (!known) return false;
  h.add(any);
  // With no renderer to show, the camera is left out, so moving it does not change the hash.
  if (!any) return true;
  // The camera maps world points to the screen: its position, size and the screen's.
  if (Camera* camera = Camera::main(world)) {
    h.add(camera->transform().position());
    h.add(camera->orthographicSize);
  }
  h.add(world.app().screenSize());
  return true;
}

bool addDrawItem(FrameHasher& h, const UiDrawItem& item) {
  h.add(item.graphic);
  for (const Vec2& c : item.corners) h.add(c);
  h.add(item.unitsToReference);
  h.add(item.graphic->color);
  if (auto* image = cachedCast<Image>(item.graphic)) {
    const Sprite* sprite = image->sprite.get();
    // Added even when null, so that removing a sprite changes the hash.
    h.add(sprite);
    if (sprite) {
      addTexture(h, sprite->texture.get());
      h.add(sprite->rect);
    }
    h.add(image->imageType);
    h.add(image->fillAmount);
    h.add(image->preserveAspect);
  } else if (auto* label = cachedCast<Text>(item.graphic)) {
    // The string_view picks the overload that hashes the characters; a plain std::string would
    // match the template and hash the string object's own bytes.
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
