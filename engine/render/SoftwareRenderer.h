#pragma once
// Draws a world's visible UI into an RGBA frame, deterministically, with no window.
//
// The reference canvas (Transform::rootRectSize(), 1920 x 1080) is scaled to the output size
// and letterboxed to keep its aspect. Graphics draw in the order of collectUiDrawList: an Image
// draws its sprite tinted by its colour, or, with no sprite, a rounded panel in its colour
// (imageType Filled fills horizontally from the left); a Text draws in its font (Noto Sans
// CJK SC unless it names "letters"), aligned by its alignment within its rectangle. Overlays
// draw last, over everything.
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/PixelImage.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class World;
class Sprite;
class Image;

class SoftwareRenderer {
 public:
  struct Options {
    std::filesystem::path fontFile = TextRasterizer::defaultFontFile();
    int fontFace = TextRasterizer::kDefaultFace;
    Color background{0.1f, 0.1f, 0.1f, 1};  // inside the reference area when no main camera is live
    Color letterbox{0, 0, 0, 1};
    bool bilinear = true;       // sprite sampling; false: nearest
    float panelRadius = 0.2f;   // corner radius of plain panels, as a fraction of the shorter side
    float maxPanelRadius = 28;  // reference units
  };

  // Where the reference canvas lands in the output.
  struct Viewport {
    float x = 0, y = 0;         // output pixels of the reference canvas's upper-left corner
    float scale = 1;            // output pixels per reference unit
    int width = 0, height = 0;  // output size
    Vec2 reference{1920, 1080};
    // Reference point (y up) to output pixels (y down), and back.
    Vec2 toPixels(Vec2 ref) const;
    Vec2 toReference(Vec2 pixels) const;
  };
  static Viewport viewportFor(int width, int height);

  SoftwareRenderer();
  explicit SoftwareRenderer(Options options);
  ~SoftwareRenderer();
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  // Draws the frame at width x height and returns it.
  const PixelImage& render(World& world, int width, int height);
  // Draws the frame unless it would come out as the last one did: null then (frame() still
  // holds it). What counts: the output size, the camera's background, every UI graphic's
  // corners, colour, sprite, fill and text, and the overlays' states. Frames with world
  // renderers, overlays without a state or render textures (video, painting) are always drawn.
  const PixelImage* renderIfChanged(World& world, int width, int height);
  const PixelImage& frame() const { return frame_; }
  const Viewport& viewport() const { return viewport_; }

  // Drawing on the current frame in reference units (y up); for overlays.
  void fillPanel(Rect ref, Color color, float radius);
  void drawText(std::string_view text, Rect ref, int fontSize, int alignment, Color color);
  void drawSprite(const Sprite& sprite, Rect ref, Color tint);
  // Size of text in reference units at fontSize, unwrapped.
  Vec2 measureText(std::string_view text, int fontSize);

  // Overlays run after the world is drawn, in the order added. An overlay that gives its state
  // (a number that changes whenever what it draws changes) lets an unchanged frame be skipped;
  // one without forces every frame to be drawn.
  using Overlay = std::function<void(SoftwareRenderer&)>;
  using OverlayState = std::function<uint64_t()>;
  int addOverlay(Overlay overlay, OverlayState state = {});
  void removeOverlay(int id);

  // Another backend's drawing calls: while overlays run into it, fillPanel, drawText and
  // drawSprite go there instead of the frame.
  class OverlaySink {
   public:
    virtual ~OverlaySink() = default;
    virtual void fillPanel(Rect ref, Color color, float radius) = 0;
    virtual void drawText(std::string_view text, Rect ref, int fontSize, int alignment, Color color) = 0;
    virtual void drawSprite(const Sprite& sprite, Rect ref, Color tint) = 0;
  };
  // Runs the overlays into sink for a width x height output.
  void runOverlays(OverlaySink& sink, int width, int height);
  const Options& options() const { return options_; }

  TextRasterizer& text() { return text_; }

 private:
  raster::Quad quadOf(const Vec2 corners[4]) const;
  raster::Quad quadOf(Rect ref) const;
  void drawImage(const Image& image, const UiDrawItem& item);
  void drawSpriteQuad(const Sprite& sprite, raster::Quad q, Color tint, bool preserveAspect, float fill);
  void drawTextQuad(std::string_view text, raster::Quad q, int pixelSize, int alignment, Color color,
                    std::string_view font = {});

  void draw(World& world, int width, int height);
  // A hash of what the frame shows, or 0 when it cannot be told from the draw list.
  uint64_t signature(World& world, int width, int height) const;

  Options options_;
  TextRasterizer text_;
  UiDrawListBuilder drawList_;
  std::vector<UiDrawItem> items_;
  uint64_t lastSignature_ = 0;
  PixelImage frame_;
  Viewport viewport_;
  std::vector<std::pair<int, Overlay>> overlays_;
  std::vector<std::pair<int, OverlayState>> overlayStates_;
  int nextOverlay_ = 1;
  OverlaySink* sink_ = nullptr;
};

}  // namespace engine
