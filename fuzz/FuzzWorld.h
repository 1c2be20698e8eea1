/*
 * Both functions keep their result in a function-local static, built on the first call and shared
 * by later inputs, so what one input leaves in the world is still there for the next.
 */
#pragma once
// A headless world over empty temporary asset and data folders, made once per fuzzing process.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace fuzz {

inline std::filesystem::path scratch() {
  static const std::filesystem::path dir = [] {
    // The process id keeps fuzzers running side by side out of each other's folders.
    auto d = std::filesystem::temp_directory_path() / ("pinyin-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "assets/builtin");
    std::filesystem::create_directories(d / "assets/scenes");
    std::filesystem::create_directories(d / "data");
    return d;
  }();
  return dir;
}

inline engine::World& world() {
  static std::unique_ptr<engine::World> w = [] {
    engine::Log::setQuiet(true);
    auto made = std::make_unique<engine::World>(engine::World::Options{scratch() / "assets", scratch() / "data"});
    engine::registerEngineTypes(made->registry());
    return made;
  }();
  return *w;
}

}  // namespace fuzz
