#pragma once
// Materials for drawing into render textures on the CPU: a shader kind and named properties
// (floats, four-component vectors, colours stored as vectors, textures).
//
// Brush: paints the segment from "_LastUV" to "_UV" (texture coordinates in x, y; 0..1 from
//        the lower-left corner) with round ends, in "_Color" (default black), "_Size" pixels of
//        the target across (default 10), edges anti-aliased, over what is there.
// Clear: fills the target with "_Color" (default transparent).
// Copy:  copies the source as it is.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;
class RenderTexture;
struct PixelImage;

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vec4&) const = default;
};

class Material : public Asset {
 public:
  enum class Shader { Brush, Clear, Copy };
  explicit Material(Shader shader);
  static std::shared_ptr<Material> brush() { return std::make_shared<Material>(Shader::Brush); }
  static std::shared_ptr<Material> clearing() { return std::make_shared<Material>(Shader::Clear); }

  Shader shader() const { return shader_; }

  bool hasProperty(const std::string& name) const;
  void setFloat(const std::string& name, float v) { floats_[name] = v; }
  float getFloat(const std::string& name, float fallback = 0) const;
  void setVector(const std::string& name, Vec4 v) { vectors_[name] = v; }
  Vec4 getVector(const std::string& name, Vec4 fallback = {}) const;
  void setColor(const std::string& name, Color c) { vectors_[name] = {c.r, c.g, c.b, c.a}; }
  Color getColor(const std::string& name, Color fallback = {0, 0, 0, 1}) const;
  void setTexture(const std::string& name, std::shared_ptr<Texture> t) { textures_[name] = std::move(t); }
  std::shared_ptr<Texture> getTexture(const std::string& name) const;

 private:
  Shader shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, Vec4> vectors_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

// Draws source into target through material. source may be null or target itself (the brush then
// paints over target's own pixels); a source of another size is sampled to target's size.
void blit(const Texture* source, RenderTexture& target, const Material& material);

// The brush stroke itself: the round-ended segment from a to b (texture coordinates) in color,
// size pixels across, over the pixels of image.
void paintSegment(PixelImage& image, Vec2 a, Vec2 b, Color color, float size);

}  // namespace engine
