// pinyin-strokes: stroke guides fitted to the letters font.
//
//   pinyin-strokes SOURCE.json OUT_DIR [--preview FILE.png]
//
// SOURCE lists, per letter, hand-written control points for each stroke in writing order, in
// grid units (x-height 1, baseline 0, y up; see lessonkit/StrokeGuide.h). Each stroke is drawn as
// a Catmull-Rom curve through its points, pulled onto the centre line of the letter as the
// engine's text rasterizer draws it in Andika, smoothed, and resampled at even spacing. Each
// letter is written to OUT_DIR/NAME.json. --preview draws every letter with its grid and guide
// points (start green, end red) into one picture for checking by eye.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/PixelImage.h"
#include "engine/render/Raster.h"
#include "engine/render/TextRasterizer.h"

namespace {

using engine::Vec2;
using Stroke = std::vector<Vec2>;
// The probes, the letter masks and the "font" field written to each file all use this one font,
// since the measured grid holds for no other.
constexpr auto kFont = engine::TextRasterizer::kLettersFont;

// One rendered letter with the scale that ties its mask to the grid. The mask is borrowed, not
// freed here, and unit must be nonzero because toGrid divides by it.
struct Glyph {
  const engine::raster::Mask* mask = nullptr;
  float unit = 0;      // pixels per grid unit
  float baseline = 0;  // mask row of the baseline
  // Ink means at least half coverage. Without the floor, a cast would turn -0.5 into 0 and count a
  // point just outside the mask as its first column.
  bool inked(Vec2 px) const {
    int x = static_cast<int>(std::floor(px.x)), y = static_cast<int>(std::floor(px.y));
    if (!mask || x < 0 || y < 0 || x >= mask->width || y >= mask->height) return false;
    return mask->alpha[static_cast<size_t>(y) * static_cast<size_t>(mask->width) + static_cast<size_t>(x)] >= 128;
  }
  // Mask rows grow downward and grid y grows upward, hence the subtraction. With unit 200 and
  // baseline 300, grid (0.5, 1) is pixel (100, 100); toGrid undoes this exactly.
  Vec2 toPx(Vec2 g) const { return {g.x * unit, baseline - g.y * unit}; }
  Vec2 toGrid(Vec2 p) const { return {p.x / unit, (baseline - p.y) / unit}; }
};

// Ink rows of a letter: {top, bottom} mask rows, or {-1, -1}.
std::pair<int, int> inkRows(const engine::raster::Mask& m) {
  int top = -1, bottom = -1;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.alpha[static_cast<size_t>(y * m.width + x)] >= 128) {
        if (top < 0) top = y;
        bottom = y;
        // One inked pixel settles the row, so the scan moves on; top keeps the first such row and
        // bottom ends as the last.
        break;
      }
  return {top, bottom};
}

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the slope at those ends, so
// neighbouring segments join smoothly.
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  auto f = [&](float a, float b, float c, float d) {
    return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

// Turns n control points into (n - 1) * perSegment + 1 samples, so 3 points at 24 give 49. Fewer
// than two points come back unchanged.
Stroke densify(const Stroke& c, int perSegment) {
  if (c.size() < 2) return c;
  Stroke out;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    // An end segment lacks an outer neighbour, so one is made by mirroring the inner point through
    // the end. Two points alone thus give a straight, evenly spaced line.
    Vec2 p0 = i > 0 ? c[i - 1] : c[i] * 2 - c[i + 1];
    Vec2 p3 = i + 2 < c.size() ? c[i + 2] : c[i + 1] * 2 - c[i];
    for (int k = 0; k < perSegment; ++k)
      out.push_back(catmullRom(p0, c[i], c[i + 1], p3, static_cast<float>(k) / static_cast<float>(perSegment)));
  }
  // Each segment stops short of its own end because the next one emits that point at k = 0; the
  // last end has no next segment and is added here.
  out.push_back(c.back());
  return out;
}

float length(const Stroke& s) {
  float l = 0;
  for (size_t i = 1; i < s.size(); ++i) l += (s[i] - s[i - 1]).length();
  return l;
}

// Keeps both ends exactly and spaces the points between them evenly along the path. Needs at least
// one point in s and a nonzero spacing.
Stroke resample(const Stroke& s, float spacing) {
  float total = length(s);
  // The step is stretched slightly rather than adding a point for a small remainder. At spacing
  // 0.2, length 1.04 gives 6 points 0.208 apart, while 1.06 gives 7 points about 0.177 apart.
  int n = std::max(2, static_cast<int>(std::ceil(total / spacing - 0.25f)) + 1);
  float step = total / static_cast<float>(n - 1);
  Stroke out{s.front()};
  size_t i = 1;
  float walked = 0;  // along s up to s[i - 1]
  for (int k = 1; k < n - 1; ++k) {
    float want = step * static_cast<float>(k);
    // Since want only grows, i and walked carry over between points and s is walked just once.
    while (i < s.size() && walked + (s[i] - s[i - 1]).length() < want) {
      walked += (s[i] - s[i - 1]).length();
      ++i;
    }
    if (i >= s.size()) break;
    float seg = (s[i] - s[i - 1]).length();
    float t = seg > 0 ? (want - walked) / seg : 0;
    out.push_back(s[i - 1] + (s[i] - s[i - 1]) * t);
  }
  out.push_back(s.back());
  return out;
}

// Moves each sample across the stroke to the middle of the ink it lies on (or the nearest ink
// within reach), so the guide runs down the centre of the letter's pen line.
Stroke centre(const Glyph& g, const Stroke& s, float reach) {
  Stroke out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The direction comes from the neighbours on both sides, or from one side at an end. If they
    // coincide there is no direction, and the sample stays where it is.
    Vec2 a = s[i > 0 ? i - 1 : i], b = s[i + 1 < s.size() ? i + 1 : i];
    Vec2 t = g.toPx(b) - g.toPx(a);
    float tl = t.length();
    if (tl <= 0) {
      out.push_back(s[i]);
      continue;
    }
    Vec2 n{-t.y / tl, t.x / tl};
    Vec2 p = g.toPx(s[i]);
    float r = reach * g.unit, best = 1e9f, bestMid = 0;
    bool found = false;
    // Scans along the normal in half-pixel steps, one run of ink at a time. The loop header has no
    // step because both branches advance d themselves.
    for (float d = -r; d <= r;) {
      if (!g.inked(p + n * d)) {
        d += 0.5f;
        continue;
      }
      float from = d;
      while (d <= r && g.inked(p + n * d)) d += 0.5f;
      // d has already passed the run, so its last inked offset is d - 0.5. Ink from -10 to 20
      // leaves d at 20.5 and gives a middle of 5.
      float mid = (from + d - 0.5f) / 2;
      // A run that covers the sample counts as distance 0 and beats any neighbouring pen line;
      // otherwise the run with the nearest edge wins.
      float dist = from <= 0 && d > 0 ? 0 : std::min(std::abs(from), std::abs(d));
      if (dist < best) best = dist, bestMid = mid, found = true;
    }
    // With no ink in reach the hand-drawn position is kept, and main's ink check then decides
    // whether it is acceptable.
    out.push_back(found ? g.toGrid(p + n * bestMid) : s[i]);
  }
  return out;
}

Stroke smooth(const Stroke& s, int radius) {
  Stroke out = s;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    // The window shrinks near the ends so it stays symmetric: at i = 1 it averages 3 samples even
    // for radius 6. Both ends stay fixed, so the stroke does not shorten.
    int r = std::min<int>(radius, static_cast<int>(std::min(i, s.size() - 1 - i)));
    Vec2 sum{};
    // Sums read from s, not out, so averages already made do not feed into later ones.
    for (int k = -r; k <= r; ++k) sum = sum + s[i + k];
    out[i] = sum * (1.0f / static_cast<float>(2 * r + 1));
  }
  return out;
}

float round3(float v) { return std::round(v * 1000) / 1000; }

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // The zero stripping stops at the point, so 100.000 becomes 100 and not 1. A tiny negative value
  // prints as -0.000, which ends up as -0 and is turned into 0.
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

void plot(engine::PixelImage& img, Vec2 p, int r, engine::Color c) {
  engine::raster::fillRect(img, static_cast<int>(p.x) - r, static_cast<int>(p.y) - r, 2 * r + 1, 2 * r + 1, c);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pinyin-strokes SOURCE.json OUT_DIR [--preview FILE.png]\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  auto src = nlohmann::json::parse(in, nullptr, false);
  // Parsing runs without exceptions, so a file that cannot be opened reads as empty input and also
  // ends here.
  if (src.is_discarded()) {
    std::cerr << "bad source json: " << argv[1] << "\n";
    return 1;
  }
  const std::filesystem::path outDir = argv[2];
  std::string preview = argc >= 5 && std::string(argv[3]) == "--preview" ? argv[4] : "";
  const float unitPixels = src.value("unitPixels", 200.0f), spacing = src.value("spacing", 0.2f);

  engine::TextRasterizer text;
  // The grid from the font: x-height from "x", top line from "l", bottom line from "p".
  const int probeSize = 1000;
  auto rowsOf = [&](const char* s, int size) {
    const auto* m = text.render(s, size, 0, 0, kFont);
    return m ? inkRows(*m) : std::pair{-1, -1};
  };
  const int probeBase = text.baseline(probeSize, kFont);
  auto [xTop, xBottom] = rowsOf("x", probeSize);
  if (probeBase <= 0 || xTop < 0) {
    std::cerr << "letters font not available: " << engine::TextRasterizer::lettersFontFile() << "\n";
    return 1;
  }
  const float xHeight = static_cast<float>(probeBase - xTop) / probeSize;  // em per x-height
  // Rounded before use, so the sizes below rest on the same three-decimal value that is written to
  // the letter files.
  const float emPerUnit = round3(1 / xHeight);
  const int fontSize = static_cast<int>(std::lround(unitPixels * emPerUnit));
  // The font size is a whole number, so the true scale is worked back from it. With 200 wanted
  // pixels and emPerUnit 1.987 the size is 397 and unit about 199.8.
  const float unit = static_cast<float>(fontSize) / emPerUnit;
  const float base = static_cast<float>(text.baseline(fontSize, kFont));
  const float top = round3((base - static_cast<float>(rowsOf("l", fontSize).first)) / unit);
  // The lower edge of the last inked row lies one row further down, hence the + 1. With base 300,
  // unit 200 and last row 379 the line is -0.4.
  const float bottom = round3((base - static_cast<float>(rowsOf("p", fontSize).second + 1)) / unit);
  std::cout << "font size " << fontSize << " for " << unit << " px per unit; lines " << top << " 1 0 " << bottom
            << "\n";

  const auto& letters = src.at("letters");
  // The 0.6 leaves a margin of 0.3 units above and below the lines.
  const int cols = src.value("previewColumns", 8), cellW = static_cast<int>(unit * 2.0f),
            cellH = static_cast<int>(unit * (top - bottom + 0.6f));
  engine::PixelImage sheet;
  if (!preview.empty()) {
    // Rounds up, so 9 letters in 8 columns take 2 rows.
    int rows = static_cast<int>((letters.size() + cols - 1) / cols);
    sheet.width = cols * cellW;
    sheet.height = rows * cellH;
    sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height * 4), 255);
  }
  // Problems are counted rather than ending the run, so one run reports them for all letters.
  // index advances only for rendered letters, which leaves no gaps in the preview.
  int failures = 0, index = 0;
  std::filesystem::create_directories(outDir);
  for (const auto& l : letters) {
    const std::string name = l.at("name"), letter = l.at("letter");
    Glyph g{text.render(letter, fontSize, 0, 0, kFont), unit, base};
    if (!g.mask) {
      std::cerr << name << ": not rendered\n";
      ++failures;
      continue;
    }
    std::vector<Stroke> fitted;
    for (const auto& cs : l.at("strokes")) {
      // Pieces between corners are fitted apart and joined, so a corner stays sharp.
      std::vector<Stroke> pieces{{}};
      for (const auto& p : cs) {
        pieces.back().push_back({p.at(0).get<float>(), p.at(1).get<float>()});
        // A third value of 1 marks a corner. The point closes one piece and opens the next, so
        // five points with the third marked give two pieces of three.
        if (p.size() > 2 && p.at(2).get<int>() == 1) pieces.push_back({pieces.back().back()});
      }
      Stroke s;
      for (const Stroke& piece : pieces) {
        Stroke d = densify(piece, 24);
        // Centring can leave small jumps where the ink found changes, and smoothing evens them
        // out. The second pass then scans across the cleaner direction.
        for (int pass = 0; pass < 2; ++pass) d = smooth(centre(g, d, 0.16f), 6);
        // Each piece centres its corner across its own direction, so the two copies can differ.
        // They must be joined before resampling, so that the spacing is measured from the shared
        // corner.
        if (!s.empty()) d.front() = s.back();  // the corner, as the piece before ended
        d = resample(d, spacing);
        // Later pieces skip their first point, which the stroke already holds.
        s.insert(s.end(), s.empty() ? d.begin() : d.begin() + 1, d.end());
      }
      // A point crowding the one before it (where two pieces meet) is dropped.
      for (size_t i = 1; i + 1 < s.size();)
        if ((s[i] - s[i - 1]).length() < spacing / 2)
          s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
        else
          ++i;
      // Tested on the final points, since smoothing and resampling can cut a bend and leave the
      // ink. Such a letter is still written, but the exit code becomes 1.
      for (Vec2 p : s) {
        if (!g.inked(g.toPx(p))) {
          std::cerr << name << ": stroke " << fitted.size() + 1 << " point (" << p.x << ", " << p.y
                    << ") off the ink\n";
          ++failures;
        }
      }
      fitted.push_back(std::move(s));
    }
    // One stroke a line, three decimals.
    std::string out = "{\n \"letter\": " + nlohmann::json(letter).dump() + ",\n \"font\": \"" + std::string(kFont) +
                      "\",\n \"emPerUnit\": " + num(emPerUnit) + ",\n \"lines\": [" + num(top) + ", 1, 0, " +
                      num(bottom) + "],\n \"width\": " + num(static_cast<float>(g.mask->width) / unit) +
                      ",\n \"strokes\": [";
    for (size_t k = 0; k < fitted.size(); ++k) {
      out += k ? ",\n  [" : "\n  [";
      for (size_t i = 0; i < fitted[k].size(); ++i)
        out += (i ? ", [" : "[") + num(fitted[k][i].x) + ", " + num(fitted[k][i].y) + "]";
      out += "]";
    }
    out += "\n ]\n}\n";
    std::ofstream(outDir / (name + ".json")) << out;

    if (!preview.empty()) {
      int ox = (index % cols) * cellW + static_cast<int>(unit * 0.3f);
      int oy = (index / cols) * cellH + static_cast<int>(unit * 0.3f);
      // Places the mask so that its baseline falls top * unit below oy, which puts the top line at
      // oy. Adding o to a toPx result then gives the sheet position.
      Vec2 o{static_cast<float>(ox), static_cast<float>(oy) + (top * unit - base)};
      for (float y : {top, 1.0f, 0.0f, bottom})
        engine::raster::fillRect(sheet, ox - static_cast<int>(unit * 0.2f), static_cast<int>(o.y + base - y * unit),
                                 cellW - static_cast<int>(unit * 0.2f), 1, {0.4f, 0.6f, 1, 1});
      for (float y = -0.5f; y < 1.6f; y += 0.25f)
        engine::raster::fillRect(sheet, ox, static_cast<int>(o.y + base - y * unit), static_cast<int>(unit * 1.75f), 1,
                                 {0.85f, 0.85f, 0.85f, 1});
      for (float x = 0; x < 1.8f; x += 0.25f)
        engine::raster::fillRect(sheet, static_cast<int>(o.x + x * unit), oy, 1, cellH - static_cast<int>(unit * 0.6f),
                                 {0.85f, 0.85f, 0.85f, 1});
      // Drawn over the grid lines and before the guide points, so the points stay visible on the
      // letter.
      engine::raster::drawMask(sheet,
                               {o, {static_cast<float>(g.mask->width), 0}, {0, static_cast<float>(g.mask->height)}},
                               *g.mask, {0.6f, 0.6f, 0.6f, 1});
      for (const Stroke& s : fitted)
        for (size_t i = 0; i < s.size(); ++i)
          plot(sheet, o + g.toPx(s[i]), i == 0 ? 5 : 2,
               i == 0              ? engine::Color{0, 0.7f, 0, 1}
               : i + 1 == s.size() ? engine::Color{0.9f, 0, 0, 1}
                                   : engine::Color{0.1f, 0.1f, 0.1f, 1});
    }
    ++index;
  }
  if (!preview.empty() && !engine::savePng(sheet, preview)) {
    std::cerr << "cannot write " << preview << "\n";
    return 1;
  }
  if (failures) std::cerr << failures << " problems\n";
  return failures ? 1 : 0;
}
