/*
 * Decides in two steps whether a GPU renderer is used: tryGpuRenderer before one is created, from
 * the setting and the render node, then keepGpuRenderer afterwards, from the names the renderer
 * reports.
 */
#include "engine/backend/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

// The match is exact and case-sensitive, so "GPU" means Auto.
RendererSetting rendererSetting(std::string_view text) {
  if (text == "gpu") return RendererSetting::Gpu;
  if (text == "software") return RendererSetting::Software;
  return RendererSetting::Auto;
}

bool tryGpuRenderer(RendererSetting setting, bool renderNode) {
  switch (setting) {
    case RendererSetting::Gpu:
      return true;
    case RendererSetting::Software:
      return false;
    case RendererSetting::Auto:
      return renderNode;
  }
  return false;
}

bool isCpuRasteriser(std::string_view name) {
  std::string lower(name);
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "software", "basic render"})
    if (lower.find(cpu) != std::string::npos) return true;
  return false;
}

// An empty renderer name is refused even for Gpu. An empty glRenderer matches no rasteriser, so in
// Auto the renderer name alone decides.
bool keepGpuRenderer(RendererSetting setting, std::string_view renderer, std::string_view glRenderer) {
  if (setting == RendererSetting::Software || renderer.empty()) return false;
  if (setting == RendererSetting::Gpu) return true;
  return !isCpuRasteriser(renderer) && !isCpuRasteriser(glRenderer);
}

bool hasRenderNode() {
  std::error_code ec;
  // The error_code overloads do not throw: a missing directory simply ends in false.
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with("renderD")) return true;
  return false;
}

}  // namespace engine
