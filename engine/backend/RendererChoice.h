#pragma once
// Which renderer the window draws with. "auto" (the default) draws through an accelerated SDL
// renderer only on a real GPU: with no GPU render node no driver is loaded at all, and a driver
// that turns out to rasterise on the CPU (Mesa's llvmpipe, softpipe, swrast) is dropped, since
// there the software renderer's own frames are cheaper. "gpu" keeps any accelerated renderer SDL
// gives; "software" never tries one.
#include <string_view>

namespace engine {

enum class RendererSetting { Auto, Gpu, Software };

// The setting named by text (PINYIN_RENDERER): "gpu", "software", anything else auto.
RendererSetting rendererSetting(std::string_view text);

// Whether to create an accelerated renderer at all, before any driver loads.
bool tryGpuRenderer(RendererSetting setting, bool renderNode);

// True when a renderer or GL_RENDERER name is a CPU rasteriser.
bool isCpuRasteriser(std::string_view name);

// Whether to keep the accelerated renderer SDL created: its name (SDL_RendererInfo) and, for a
// GL renderer, the driver's GL_RENDERER string (empty when unknown).
bool keepGpuRenderer(RendererSetting setting, std::string_view renderer, std::string_view glRenderer);

// True when the machine has a GPU render node (/dev/dri/renderD*).
bool hasRenderNode();

}  // namespace engine
