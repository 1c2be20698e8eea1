/*
 * Maps a letter to its guide resource, parses the JSON there into a StrokeGuide and scales single
 * strokes for drawing. load joins the first two steps, so a missing resource and a malformed one
 * both end in the same logged error and a null result.
 */
#include "lesson/StrokeGuide.h"

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

namespace pinyin {

std::string StrokeGuide::resourcePath(std::string_view letter) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"ü", "v"}, {"ˉ", "tone1"}, {"ˊ", "tone2"}, {"ˇ", "tone3"}, {"ˋ", "tone4"}};
  for (auto [text, name] : kNames)
    if (letter == text) return "strokes/" + std::string(name);
  return "strokes/" + std::string(letter);
}

// A missing letter, width or emPerUnit first takes a default, but an emPerUnit of 0 is refused at
// the end. A "lines" entry that is not an array of four leaves the heights at zero without
// refusing the guide.
std::optional<StrokeGuide> StrokeGuide::fromTemplate(const engine::Template& file) {
  const auto& j = file.root;
  if (!j.is_object() || !j.contains("strokes") || !j["strokes"].is_array()) return std::nullopt;
  StrokeGuide g;
  try {
    g.letter = j.value("letter", "");
    g.emPerUnit = j.value("emPerUnit", 0.0f);
    g.width = j.value("width", 0.0f);
    if (auto l = j.find("lines"); l != j.end() && l->is_array() && l->size() == 4)
      for (size_t i = 0; i < 4; ++i) g.lines[i] = (*l)[i].get<float>();
    for (const auto& s : j["strokes"]) {
      auto& stroke = g.strokes.emplace_back();
      for (const auto& p : s) stroke.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
      if (stroke.empty()) return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (g.strokes.empty() || g.emPerUnit <= 0) return std::nullopt;
  return g;
}

std::optional<StrokeGuide> StrokeGuide::load(engine::Resources& resources, std::string_view letter) {
  const std::string path = resourcePath(letter);
  auto file = resources.load<engine::Template>(path);
  auto g = file ? fromTemplate(*file) : std::nullopt;
  if (!g) engine::Log::error("stroke guide not found: " + path);
  return g;
}

std::vector<engine::Vec2> StrokeGuide::placed(size_t stroke, engine::Vec2 origin, float unit) const {
  std::vector<engine::Vec2> out;
  // An index past the last stroke gives an empty list. Otherwise, with origin (100, 200) and unit
  // 80, the point (0.5, 1) lands at (140, 280).
  if (stroke >= strokes.size()) return out;
  for (engine::Vec2 p : strokes[stroke]) out.push_back(origin + p * unit);
  return out;
}

}  // namespace pinyin
