#pragma once
// Draws a world's visible UI into an RGBA frame, deterministically, with no window.
//
// The reference canvas (Transform::rootRectSize(), 1920 x 1080) is scaled to the output size
// and letterboxed to keep its aspect. Graphics draw in the order of collectUiDrawList: an Image
// draws its sprite tinted by its colour, or, with no sprite, a rounded panel in its colour
// (imageType Filled fills horizontally from the left); a Text draws in its font (Noto Sans
// CJK SC unless it names "letters"), aligned by its alignment within its rectangle. Overlays
// draw last, over everything.
//
// Pictures are resampled once to the size they are drawn at and kept (PictureCache). What lies
// under an opaque picture covering the whole output is not drawn. renderIfChanged redraws only
// the pixels of the items that changed since the frame before and keeps the rest.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/PixelImage.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Raster.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class World;
class Sprite;
class Image;
class Text;
class Camera;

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
    bool partialRedraw = true;  // renderIfChanged redraws only the changed items' pixels
    bool skipHidden = true;     // nothing is drawn under an opaque picture covering what is drawn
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
  // corners, colour, sprite, fill and text, a render texture's paints and video frames, the
  // world renderers' states and the camera's mapping, and the overlays' states. A change of the
  // world renderers or the camera, or an overlay without a state, draws the frame whole; when
  // only graphics changed, only the pixels they covered before and cover now are drawn again.
  const PixelImage* renderIfChanged(World& world, int width, int height);
  // The boxes the last renderIfChanged drew (the whole output for a full frame).
  const std::vector<raster::Box>& redrawn() const { return redrawn_; }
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
  // Where a sprite lands: a scaled picture at (ox, oy), or a direct draw of src over quad.
  struct SpritePlacement {
    const raster::ScaledPicture* picture = nullptr;
    int ox = 0, oy = 0;
    const PixelImage* src = nullptr;
    std::shared_ptr<const PixelImage> keep;
    Rect rect;
    raster::Quad quad;
  };
  struct TextPlacement {
    const raster::Mask* mask = nullptr;
    raster::Quad quad;
  };
  // What one draw item showed in the last frame: its inputs' hash (0: changes every frame)
  // and the pixels it may have touched.
  struct Drawn {
    uint64_t hash = 0;
    raster::Box bounds;
  };

  raster::Quad quadOf(const Vec2 corners[4]) const;
  raster::Quad quadOf(Rect ref) const;
  void drawImage(const Image& image, const UiDrawItem& item);
  bool placeSprite(const Sprite& sprite, raster::Quad q, bool preserveAspect, float fill, SpritePlacement& out);
  void drawSpriteQuad(const Sprite& sprite, raster::Quad q, Color tint, bool preserveAspect, float fill);
  TextPlacement placeText(std::string_view text, raster::Quad q, int pixelSize, int alignment, std::string_view font);
  void drawTextQuad(std::string_view text, raster::Quad q, int pixelSize, int alignment, Color color,
                    std::string_view font = {});
  int textPixels(const Text& label, const UiDrawItem& item) const;

  void draw(World& world, int width, int height, bool whole);
  void drawBox(World& world, Camera* camera, raster::Box box, bool withWorld);
  // The item, drawn, covers box with opaque pixels whatever lies under them.
  bool hides(const UiDrawItem& item, raster::Box box);
  // A hash of what the frame shows apart from the draw items, or 0 when it cannot be told.
  uint64_t frameSignature(World& world, int width, int height) const;
  uint64_t itemHash(const UiDrawItem& item) const;
  raster::Box itemBounds(const UiDrawItem& item);
  // The boxes where drawn_ and the new items differ, or false when most of the frame did.
  bool changedBoxes(std::vector<raster::Box>& out);

  Options options_;
  TextRasterizer text_;
  UiDrawListBuilder drawList_;
  std::vector<UiDrawItem> items_;
  std::vector<Drawn> drawn_, next_;
  std::vector<raster::Box> redrawn_;
  uint64_t lastSignature_ = 0;
  PictureCache pictures_;
  raster::Box clip_;
  PixelImage frame_;
  Viewport viewport_;
  // Runs the overlays in place; one may add or remove overlays, itself included.
  void callOverlays();

  std::deque<std::pair<int, Overlay>> overlays_;  // id 0: removed while running
  std::vector<std::pair<int, OverlayState>> overlayStates_;
  int nextOverlay_ = 1;
  int runningOverlays_ = 0;
  OverlaySink* sink_ = nullptr;
};

}  // namespace engine
