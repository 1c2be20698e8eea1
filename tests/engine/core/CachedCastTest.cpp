// The kept cast answers as dynamic_cast does for every registered component type, asked again
// and again (more types than the table has rows, so rows get reused).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/CachedCast.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

TEST(CachedCast, AnswersAsDynamicCastForEveryComponentType) {
  test::TempFolder data;
  World world{World::Options{PINYIN_ASSETS_DIR, data.path()}};
  registerEngineTypes(world.registry());
  std::vector<std::unique_ptr<Component>> comps;
  for (const std::string& name : world.registry().names())
    if (auto c = world.registry().create(name)) comps.push_back(std::move(c));
  ASSERT_GT(comps.size(), 10u);
  for (int round = 0; round < 3; ++round)
    for (auto& c : comps) {
      Component* p = c.get();
      SCOPED_TRACE(p->typeName());
      EXPECT_EQ(cachedCast<Graphic>(p), dynamic_cast<Graphic*>(p));
      EXPECT_EQ(cachedCast<Image>(p), dynamic_cast<Image*>(p));
      EXPECT_EQ(cachedCast<Text>(p), dynamic_cast<Text*>(p));
      EXPECT_EQ(cachedCast<Canvas>(p), dynamic_cast<Canvas*>(p));
      EXPECT_EQ(cachedCast<Camera>(p), dynamic_cast<Camera*>(p));
      EXPECT_EQ(cachedCast<WorldRenderer>(p), dynamic_cast<WorldRenderer*>(p));
    }
  EXPECT_EQ(cachedCast<Graphic>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine
