/*
 * Paints pointer strokes into an off-screen texture that a UI image displays. DrawDriver turns
 * pointer state into calls on Draw: a press sets where the stroke starts, and each later held
 * frame paints one segment from the previous point to the current one. A segment is a blit with
 * the brush material, which gets both end points as texture coordinates. Init has to run before
 * painting, because it creates the texture and the image size that GetUV divides by.
 */
#include "lessonkit/Draw.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"

namespace pinyin {

void Draw::Init(engine::Canvas* canvas, engine::Camera* uiCamera) {
  m_uiCamera = uiCamera;
  m_renderMode = canvas ? canvas->renderMode : engine::Canvas::Overlay;
  engine::Vec2 screen = world().app().screenSize();
  // The image is resized to the whole screen, so the screen size kept below is also the image size
  // GetUV works with.
  if (auto* img = rawImage.get()) img->transform().setSizeDelta(screen);
  m_rawImageSizeX = screen.x;
  m_rawImageSizeY = screen.y;
  m_renderTex = engine::RenderTexture::create(512, 512);
  m_lastRenderTex = engine::RenderTexture::create(512, 512);
  if (auto* img = rawImage.get()) img->sprite = m_renderTex->sprite();
  brushMat->setColor("_Color", {0, 0, 0, 1});
  brushMat->setFloat("_Size", 100);
  Clear();
}

void Draw::Clear() {
  for (auto* t : {m_renderTex.get(), m_lastRenderTex.get()})
    if (t) engine::blit(nullptr, *t, *clearMat);
}

void Draw::Release() {
  if (m_renderTex) m_renderTex->release();
  if (m_lastRenderTex) m_lastRenderTex->release();
}

void Draw::SetProperty(engine::Color color, float size) {
  SetProperty(color);
  SetProperty(size);
}
void Draw::SetProperty(engine::Color color) { brushMat->setColor("_Color", color); }
void Draw::SetProperty(float size) { brushMat->setFloat("_Size", size); }

// Both points start equal, so the first segment begins at the press and is not joined to the end
// of the previous stroke.
void Draw::StartWrite(engine::Vec3 pos) { m_mousePos = m_lastMousePos = pos; }

void Draw::Writing(engine::Vec3 pos) {
  m_mousePos = pos;
  Paint();
  m_lastMousePos = pos;
}

// Maps a screen point to texture coordinates, with the image's centre at 0.5. On a 1000 x 500
// image centred at (500, 250), the point (750, 250) gives (0.75, 0.5). Points outside the image
// give values outside 0 to 1, as nothing is clamped.
engine::Vec2 Draw::GetUV(engine::Vec3 pos) const {
  auto* img = rawImage.get();
  if (!img || m_rawImageSizeX <= 0 || m_rawImageSizeY <= 0) return {};
  engine::Vec3 centre = img->transform().position();
  if (m_renderMode == engine::Canvas::Overlay) {
    engine::Vec2 half = engine::Transform::rootRectSize() * 0.5f;
    centre = {centre.x + half.x, centre.y + half.y, 0};
  } else if (auto* cam = m_uiCamera.get()) {
    centre = cam->worldToScreenPoint(centre);
  }
  return {(pos.x - centre.x) / m_rawImageSizeX + 0.5f, (pos.y - centre.y) / m_rawImageSizeY + 0.5f};
}

void Draw::Paint() {
  if (!m_renderTex) return;
  engine::Vec2 uv = GetUV(m_mousePos), last = GetUV(m_lastMousePos);
  brushMat->setTexture("_Tex", m_renderTex);
  brushMat->setVector("_UV", {uv.x, uv.y, 0, 0});
  brushMat->setVector("_LastUV", {last.x, last.y, 0, 0});
  engine::blit(m_renderTex.get(), *m_renderTex, *brushMat);
}

void DrawDriver::start() {
  auto* d = drawComponent.get();
  if (!d) return;
  engine::Canvas* canvas = canvasRect ? canvasRect->getComponent<engine::Canvas>() : nullptr;
  d->Init(canvas, MyCamera.get());
  // Must follow Init, which sets its own black colour and size 100.
  d->SetProperty(brushColor, size);
}

void DrawDriver::update() {
  auto* d = drawComponent.get();
  if (!d || !MyCamera) return;
  auto& in = world().input();
  engine::Vec2 p = in.pointerPosition();
  if (in.pointerPressedThisFrame()) {
    d->StartWrite({p.x, p.y, 0});
  } else if (in.pointerHeld()) {
    d->Writing({p.x, p.y, 0});
  }
}

void DrawDriver::ChangeColor(int index) {
  if (index < 0 || index >= static_cast<int>(myColor.size())) {
    engine::Log::error("input color Error");
    return;
  }
  brushColor = myColor[index];
  if (auto* d = drawComponent.get()) d->SetProperty(brushColor);
}

void DrawDriver::ChangeSize(float s) {
  size = s;
  if (auto* d = drawComponent.get()) d->SetProperty(s);
}

void DrawDriver::Clear() {
  if (auto* d = drawComponent.get()) d->Clear();
}

}  // namespace pinyin
