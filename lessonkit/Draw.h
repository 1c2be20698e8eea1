/*
 * Draw owns the brush, the textures and the mapping from screen to texture, while DrawDriver holds
 * the settings and feeds it the pointer. The driver reaches Draw through drawComponent and does
 * nothing to the canvas while that reference is empty.
 */
#pragma once
// The free-hand brush: paints the finger's path into a 512 x 512 texture shown on an image.
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Widgets.h"

namespace pinyin {

class Draw : public engine::Component {
 public:
  engine::Ref<engine::Image> rawImage;
  std::shared_ptr<engine::Material> brushMat = engine::Material::brush();
  std::shared_ptr<engine::Material> clearMat = engine::Material::clearing();
  engine::Ref<engine::Camera> m_uiCamera;
  int m_renderMode = engine::Canvas::Overlay;
  // Set by Init; while either is 0, GetUV returns (0, 0) and avoids dividing by zero.
  float m_rawImageSizeX = 0, m_rawImageSizeY = 0;
  engine::Vec3 m_mousePos, m_lastMousePos;
  std::shared_ptr<engine::RenderTexture> m_renderTex, m_lastRenderTex;

  void Init(engine::Canvas* canvas, engine::Camera* uiCamera);
  void Clear();
  void Release();
  void SetProperty(engine::Color color, float size);
  void SetProperty(engine::Color color);
  void SetProperty(float size);
  void StartWrite(engine::Vec3 pos);
  void Writing(engine::Vec3 pos);
  void Paint();
  engine::Vec2 GetUV(engine::Vec3 pos) const;
  void onDestroy() override { Release(); }
};

class DrawDriver : public engine::Component {
 public:
  engine::Ref<Draw> drawComponent;
  engine::Ref<engine::SceneObject> canvasRect;
  engine::Color brushColor{0, 0, 0, 1};
  engine::Ref<engine::Camera> MyCamera;
  // Replaces the brush size of 100 from Init once start has run.
  float size = 200;
  // The palette ChangeColor indexes from 0; an index outside it is logged and leaves the colour as
  // it was.
  std::vector<engine::Color> myColor{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0.922f, 0.016f, 1}};

  void start() override;
  void update() override;
  void ChangeColor(int index);
  void ChangeSize(float s);
  void Clear();
};

}  // namespace pinyin
