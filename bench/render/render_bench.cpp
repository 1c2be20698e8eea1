// One software-rendered frame at 1280 x 720 of 150 rounded panels with labels (hanzi and
// tone-marked pinyin), with the text masks cached as in steady state; also the raycast.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/Widgets.h"

namespace {

// Builds the scene both benchmarks share: a canvas with 150 images, each the parent of one text.
// The constructor also steps the world once, so a finished PanelScene can be drawn or raycast
// straight away.
struct PanelScene {
  std::filesystem::path tmp = std::filesystem::temp_directory_path() / "pinyin-bench-render";
  // Must stay below tmp: members are initialised in declaration order, and the world's paths are
  // built from it.
  engine::World world{{tmp / "assets", tmp / "data"}};

  PanelScene() {
    engine::Log::setQuiet(true);
    engine::SceneObject* canvas = world.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    const char* labels[] = {"ā", "ó", "ě", "ì", "ǖ", "拼音", "bā", "pó", "mǎ", "fù", "zhī", "chǐ", "shì", "rì", "ǜ"};
    for (int i = 0; i < 150; ++i) {
      engine::SceneObject* o = world.createObject("Panel" + std::to_string(i), canvas);
      auto* img = o->addComponent<engine::Image>();
      img->color = {0.2f + 0.004f * i, 0.6f, 0.9f - 0.004f * i, 1};
      // Fifteen columns by ten rows. Panel 17 is column 2, row 1, so it sits at x 20 + 2 * 126 =
      // 272, y 20 + 104 = 124. The pitch leaves a gap of 10 between panels.
      place(*o, 20.0f + (i % 15) * 126, 20.0f + (i / 15) * 104, 116, 94);
      engine::SceneObject* l = world.createObject("Label", o);
      auto* text = l->addComponent<engine::Text>();
      // The modulus equals the column count, so a column repeats one label and the scene holds
      // only 15 different texts.
      text->text = labels[i % 15];
      text->fontSize = 44;
      place(*l, 0, 0, 116, 94);
    }
    world.step(1.0f / 64);
  }
  static void place(engine::SceneObject& o, float x, float y, float w, float h) {
    auto& t = o.transform();
    t.setAnchorMin({0, 0});
    t.setAnchorMax({0, 0});
    t.setPivot({0, 0});
    t.setAnchoredPosition({x, y});
    t.setSizeDelta({w, h});
  }
};

void BM_SoftwareFrame150Panels(benchmark::State& state) {
  PanelScene scene;
  engine::SoftwareRenderer renderer;
  renderer.render(scene.world, 1280, 720);  // fonts and text masks
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(scene.world, 1280, 720).rgba.data());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SoftwareFrame150Panels)->Unit(benchmark::kMillisecond);

// The query point slides along y 540, where the sixth row starts (20 + 5 * 104), crossing panels
// and gaps. x goes 0, 7, up to 1918 and 1925, then back to 0.
void BM_UiRaycast150Panels(benchmark::State& state) {
  PanelScene scene;
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::raycastUi(scene.world, {x, 540}));
    x = x >= 1920 ? 0 : x + 7;
  }
}
BENCHMARK(BM_UiRaycast150Panels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
