// The starter plan symbols: doors, windows, house lights, north arrows and plant symbols, each
// a list of plan outlines and texts in inches around no particular centre (the symbol
// recentres them).
#include "symbols.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "drawing/cadshape.h"
#include "foundation/math/point3.h"
#include "objects/prop.h"
#include "persist/filestream.h"
#include "persist/persiststream.h"
#include "plan/cadtext.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr double kPi = 3.14159265358979323846;

// How a closed line is filled white: not at all, with its line drawn, or without a line.
enum WhiteFill { kNoWhite, kWhiteFrame, kWhiteFill };

struct Line {
  std::vector<Point3> points;
  bool closed = false;
  bool filled = false;
  float width = 0.5f;
  WhiteFill white = kNoWhite;
};

struct Label {
  const char* text;
  Point3 corner;  // top left
  float height;
};

struct SymbolFile {
  std::string path;
  std::vector<Line> lines;
  std::vector<Label> labels;
};

std::vector<Point3> Arc(float cx, float cz, float radius, double from, double to, int steps) {
  std::vector<Point3> points;
  for (int k = 0; k <= steps; ++k) {
    const double a = from + (to - from) * k / steps;
    points.push_back({static_cast<float>(cx + radius * std::cos(a)), 0.0f,
                      static_cast<float>(cz + radius * std::sin(a))});
  }
  return points;
}

std::vector<Point3> Circle(float cx, float cz, float radius, int steps) {
  std::vector<Point3> points = Arc(cx, cz, radius, 0.0, 2.0 * kPi, steps);
  points.pop_back();
  return points;
}

std::vector<Point3> Rect(float x0, float z0, float x1, float z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

// A tree or shrub seen from above: a crown outline with `lobes` bulges and spokes to it.
std::vector<Line> Crown(float radius, int lobes, float bulge, int spokes) {
  std::vector<Line> lines;
  std::vector<Point3> crown;
  constexpr int kSteps = 96;
  for (int k = 0; k < kSteps; ++k) {
    const double a = 2.0 * kPi * k / kSteps;
    const double r = radius * (1.0 - bulge + bulge * std::fabs(std::cos(lobes * a / 2.0)));
    crown.push_back(
        {static_cast<float>(r * std::cos(a)), 0.0f, static_cast<float>(r * std::sin(a))});
  }
  lines.push_back({crown, true, false, 0.75f});
  for (int k = 0; k < spokes; ++k) {
    const double a = 2.0 * kPi * (k + 0.5) / spokes;
    lines.push_back({{{0, 0, 0},
                      {static_cast<float>(0.7 * radius * std::cos(a)), 0.0f,
                       static_cast<float>(0.7 * radius * std::sin(a))}},
                     false,
                     false,
                     0.4f});
  }
  lines.push_back({Circle(0, 0, radius * 0.06f, 16), true, true, 0.3f});
  return lines;
}

std::vector<SymbolFile> StarterSymbols() {
  std::vector<SymbolFile> files;
  // Doors and windows are drawn with the wall line at their smallest z and the rest towards
  // +z: the house fits them onto its drawn wall by that line. A white unlined rectangle on the
  // wall line (the "frame") blanks the wall where the door stands.
  files.push_back({"data\\symbol\\other\\Door1.sym",
                   {{Rect(0, 0, 36, 2), true, false, 0.5f, kWhiteFill},
                    {{{-6, 0, 0}, {0, 0, 0}}, false, false, 1.0f},
                    {{{36, 0, 0}, {42, 0, 0}}, false, false, 1.0f},
                    {{{0, 0, 0}, {0, 0, 36}}, false, false, 1.0f},
                    {Arc(0, 0, 36, 0.0, kPi / 2.0, 24), false, false, 0.4f}},
                   {}});
  files.push_back({"data\\symbol\\other\\Door2.sym",
                   {{Rect(0, 0, 72, 2), true, false, 0.5f, kWhiteFill},
                    {{{-6, 0, 0}, {0, 0, 0}}, false, false, 1.0f},
                    {{{72, 0, 0}, {78, 0, 0}}, false, false, 1.0f},
                    {{{0, 0, 0}, {0, 0, 36}}, false, false, 1.0f},
                    {{{72, 0, 0}, {72, 0, 36}}, false, false, 1.0f},
                    {Arc(0, 0, 36, 0.0, kPi / 2.0, 24), false, false, 0.4f},
                    {Arc(72, 0, 36, kPi, kPi / 2.0, 24), false, false, 0.4f}},
                   {}});
  // Windows: the frame in the wall (white, so that it blanks the wall line) and the glass line.
  files.push_back({"data\\symbol\\other\\Window1.sym",
                   {{Rect(0, -3, 36, 3), true, false, 0.75f, kWhiteFrame},
                    {{{0, 0, 0}, {36, 0, 0}}, false, false, 0.4f}},
                   {}});
  files.push_back({"data\\symbol\\other\\Window2.sym",
                   {{Rect(0, -3, 72, 3), true, false, 0.75f, kWhiteFrame},
                    {{{0, 0, -1}, {72, 0, -1}}, false, false, 0.3f},
                    {{{0, 0, 1}, {72, 0, 1}}, false, false, 0.3f},
                    {{{36, 0, -3}, {36, 0, 3}}, false, false, 0.5f}},
                   {}});
  // North arrows: the top of the plan is +z; the letter stands above the point (a text's
  // corner is its top left).
  files.push_back({"data\\symbol\\other\\North Indicator1.sym",
                   {{{{0, 0, 30}, {10, 0, -20}, {0, 0, -10}, {-10, 0, -20}}, true, true, 0.5f}},
                   {{"N", {-4.5f, 0, 48}, 12}}});
  files.push_back({"data\\symbol\\other\\North Indicator2.sym",
                   {{Circle(0, 0, 30, 48), true, false, 0.75f},
                    {{{0, 0, 36}, {8, 0, 0}, {0, 0, 0}}, true, true, 0.4f},
                    {{{0, 0, 36}, {0, 0, 0}, {-8, 0, 0}}, true, false, 0.4f},
                    {{{0, 0, -36}, {8, 0, 0}, {-8, 0, 0}}, true, false, 0.4f}},
                   {{"N", {-5, 0, 56}, 14}}});
  // Plant symbols.
  files.push_back({"data\\symbol\\plant\\Tree1.sym", Crown(60, 9, 0.12f, 9), {}});
  files.push_back({"data\\symbol\\plant\\Tree2.sym", Crown(72, 14, 0.08f, 0), {}});
  files.push_back({"data\\symbol\\plant\\Shrub1.sym", Crown(24, 7, 0.2f, 5), {}});
  // Shown where a symbol file is missing.
  files.push_back({"data\\default\\default_symbol.sym",
                   {{Rect(0, 0, 96, 48), true, false, 0.5f}},
                   {{"Symbol\nNot Found", {8, 0, 40}, 14}}});
  // A lamp on a house wall: the wall line, the fixture's plate and its light.
  files.push_back({"data\\symbol\\other\\Light1.sym",
                   {{{{-8, 0, 0}, {8, 0, 0}}, false, false, 1.0f},
                    {Rect(-3, 0, 3, 2), true, true, 0.4f},
                    {Circle(0, 5, 3, 24), true, false, 0.5f},
                    {{{-2.1f, 0, 2.9f}, {2.1f, 0, 7.1f}}, false, false, 0.3f},
                    {{{2.1f, 0, 2.9f}, {-2.1f, 0, 7.1f}}, false, false, 0.3f}},
                   {}});
  // An awning window: the frame in the wall and its sash swung out.
  files.push_back({"data\\symbol\\other\\Awning2.sym",
                   {{Rect(0, -3, 36, 3), true, false, 0.75f, kWhiteFrame},
                    {{{0, 0, 0}, {36, 0, 0}}, false, false, 0.4f},
                    {{{0, 0, 3}, {4, 0, 12}, {32, 0, 12}, {36, 0, 3}}, false, false, 0.3f}},
                   {}});
  // A garage door: the opening in the wall line and the door's track running into the house.
  files.push_back({"data\\symbol\\other\\Garage Door1.sym",
                   {{Rect(0, 0, 96, 2), true, false, 0.5f, kWhiteFill},
                    {{{-6, 0, 0}, {0, 0, 0}}, false, false, 1.0f},
                    {{{96, 0, 0}, {102, 0, 0}}, false, false, 1.0f},
                    {{{0, 0, 2}, {0, 0, 96}}, false, false, 0.3f},
                    {{{96, 0, 2}, {96, 0, 96}}, false, false, 0.3f}},
                   {}});
  return files;
}

std::unique_ptr<CadShape> MakeLine(const Line& line) {
  auto shape = std::make_unique<CadShape>(ObjectRef{});
  const std::vector<int32_t> corners(line.points.size(), 0);
  std::vector<Prop> values;
  const bool fills = line.filled || line.white != kNoWhite;
  shape->InitFromPoints(line.points, corners, line.closed, fills ? 0.0f : 100.0f, values);
  shape->lineStyle.width = line.width;
  if (line.white == kWhiteFill) shape->lineStyle.style = 0;
  if (line.white != kNoWhite) {
    static Texture* const white = new Texture("data\\washes\\solid49.jpg", 0);
    shape->material.SetTexture(white, false);
  }
  if (line.filled) {
    // Filled parts are black: the library's black wash, named only (nothing is loaded here).
    static Texture* const black = new Texture("data\\washes\\solid41.jpg", 0);
    shape->material.SetTexture(black, false);
  }
  return shape;
}

std::unique_ptr<CadText> MakeLabel(const Label& label) {
  auto text = std::make_unique<CadText>(ObjectRef{});
  text->Setup(label.corner, label.text, 0, 0, 0xFF000000u, label.height, 0.0f, 0, 1.0f, 0.0f);
  return text;
}

bool WriteSymbolFile(const SymbolFile& file) {
  FileStream out;
  if (!out.OpenReplacement(file.path, TextMode::kAnsi).ok()) return false;
  {
    PersistStream stream(&out, PersistStream::kWrite);
    stream.WriteInt("Count", static_cast<int32_t>(file.lines.size() + file.labels.size()));
    for (const Line& line : file.lines) {
      std::unique_ptr<CadShape> shape = MakeLine(line);
      stream.WriteString("[Class]", shape->GetTypeName());
      shape->Save(stream);
    }
    for (const Label& label : file.labels) {
      std::unique_ptr<CadText> text = MakeLabel(label);
      stream.WriteString("[Class]", text->GetTypeName());
      text->Save(stream);
    }
  }
  return out.Commit().ok();
}

}  // namespace

int WritePlanSymbols() {
  int failures = 0;
  for (const SymbolFile& file : StarterSymbols()) {
    if (!WriteSymbolFile(file)) {
      std::fprintf(stderr, "makesymbols: could not write %s\n", file.path.c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace caldrix
