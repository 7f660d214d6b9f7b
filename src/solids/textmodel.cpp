/*
 * Turns formatted text into solid lettering. BuildTextModel walks the characters run by run, moves
 * a pen along x, fetches each glyph's outline and lets AddGlyphSolid add faces and walls to the
 * run's mesh builder. Each run becomes a mesh in the part of its line, and a line's part joins the
 * root when the line ends. Only then are the widths known, so a second pass aligns the lines and
 * moves the block to the origin through the parts' local transforms.
 */
#include "solids/textmodel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/text/fontlist.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "mesh/polygontessellator.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "plan/richtext.h"
#include "platform/glyphoutline.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// Curves of the glyphs are flattened within this fraction of the line height.
constexpr double kDeviation = 0.001;

// The character starting at `at` of UTF-16 `chars` (a surrogate pair as one); `at` moves past
// it. A lone surrogate is U+FFFD.
char32_t NextCharacter(const std::vector<RichChar>& chars, size_t& at) {
  // The pair 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate
  // without a low one after it uses up just its own unit, so the next character is still read.
  const char32_t c = chars[at++].character;
  if (c >= 0xD800 && c < 0xDC00 && at < chars.size()) {
    const char32_t low = chars[at].character;
    if (low >= 0xDC00 && low < 0xE000) {
      ++at;
      return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return c >= 0xD800 && c < 0xE000 ? 0xFFFD : c;
}

// The winding number of the contours around (x, z).
int WindingAt(const std::vector<std::vector<Point3>>& contours, float x, float z) {
  // Counts the edges crossed by a ray from the point toward +x, upward ones as +1 and downward
  // ones as -1. An edge includes its lower end but not its upper one, so a ray through a shared
  // corner is not counted twice. Inside an outer contour the result is 1 or -1; inside a hole that
  // runs the other way it is 0.
  int winding = 0;
  for (const std::vector<Point3>& contour : contours) {
    for (size_t i = 0; i < contour.size(); ++i) {
      const Point3& a = contour[i];
      const Point3& b = contour[(i + 1) % contour.size()];
      const float side = (b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z);
      if (a.z <= z) {
        if (b.z > z && side > 0.0f) ++winding;
      } else if (b.z <= z && side < 0.0f) {
        --winding;
      }
    }
  }
  return winding;
}

// Adds the triangle with its corners ordered so that its face normal points along `normal`.
void AddFacing(MeshBuilder& builder, Point3 a, Point3 b, Point3 c, const Point3& normal) {
  // Swapping two corners reverses the face normal, so callers may pass the corners in either
  // order.
  if (Dot(Cross(b - a, c - a), normal) < 0.0f) std::swap(b, c);
  builder.AddTriangle({a, normal}, {b, normal}, {c, normal});
}

// The solid of one glyph whose contours lie on y = 0: both faces and, with a depth, the walls
// between them facing away from the filled side.
void AddGlyphSolid(MeshBuilder& builder, const std::vector<std::vector<Point3>>& contours,
                   float depth) {
  PolygonTessellator tessellator;
  // A glyph that can't be tessellated adds nothing, not even walls.
  if (!tessellator.Tessellate(contours.data(), static_cast<int>(contours.size()))) return;
  const float top = std::max(depth, 0.0f);
  const Point3 up{0.0f, 1.0f, 0.0f};
  const Point3 down{0.0f, -1.0f, 0.0f};
  const Point3 lift{0.0f, top, 0.0f};
  for (size_t i = 0; i + 2 < tessellator.indices.size(); i += 3) {
    const Point3 a = tessellator.vertices[static_cast<size_t>(tessellator.indices[i])];
    const Point3 b = tessellator.vertices[static_cast<size_t>(tessellator.indices[i + 1])];
    const Point3 c = tessellator.vertices[static_cast<size_t>(tessellator.indices[i + 2])];
    // The same triangle serves both faces, at y = 0 and at the top. With no depth both lie on y =
    // 0, facing opposite ways.
    AddFacing(builder, a, b, c, down);
    AddFacing(builder, a + lift, b + lift, c + lift, up);
  }
  if (!(depth > 0.0f)) return;
  for (const std::vector<Point3>& contour : contours) {
    // The filled side of the contour, probed just left of its longest edge.
    size_t longest = 0;
    // Starts below any squared length, so the first edge is taken even when it has length 0.
    float best = -1.0f;
    for (size_t i = 0; i < contour.size(); ++i) {
      const Point3 d = contour[(i + 1) % contour.size()] - contour[i];
      const float length = d.x * d.x + d.z * d.z;
      if (length > best) best = length, longest = i;
    }
    // Skips a contour that is empty or whose points all coincide; the division by the length below
    // needs a positive one.
    if (!(best > 0.0f)) continue;
    const Point3& a = contour[longest];
    const Point3& b = contour[(longest + 1) % contour.size()];
    const float length = std::sqrt(best);
    // The probe stays close to the edge so that it doesn't cross a thin stroke. For an edge from
    // (0, 0) to (10, 0) the step is 0.001 and the probe is (5, 0.001).
    const float eps = std::max(1e-4f * length, 1e-5f);
    const float px = (a.x + b.x) / 2 - (b.z - a.z) / length * eps;
    const float pz = (a.z + b.z) / 2 + (b.x - a.x) / length * eps;
    // One probe settles the side for the whole contour, which holds as long as the contour doesn't
    // cross itself.
    const bool fillLeft = WindingAt(contours, px, pz) != 0;
    for (size_t i = 0; i < contour.size(); ++i) {
      Point3 p = contour[i];
      Point3 q = contour[(i + 1) % contour.size()];
      // After the swap the filled side lies to the right of p -> q. An edge from (0, 0) to (10, 0)
      // filled toward +z is turned round, and its normal becomes (0, 0, -10), away from the fill.
      if (fillLeft) std::swap(p, q);
      // Outward: to the left of p -> q in plan.
      Point3 n{-(q.z - p.z), 0.0f, q.x - p.x};
      // Repeated points give an edge without a direction, which has no normal and needs no wall.
      if (!(n.x * n.x + n.z * n.z > 0.0f)) continue;
      n.Normalize();
      AddFacing(builder, p, q, q + lift, n);
      AddFacing(builder, p, q + lift, p + lift, n);
    }
  }
}

std::shared_ptr<Material> ColorMaterial(const RichRun& run) {
  return std::make_shared<Material>(Material::FromColor(
      Float4{run.color[0], run.color[1], run.color[2], run.color[3]}, nullptr, 0, -1, true));
}

platform::Font FaceOf(const RichRun& run) {
  platform::FontDesc desc;
  desc.face = GetFontList().GetFontName(run.font);
  // The lettering's size doesn't come from here: BuildTextModel scales outlines, advances and
  // metrics by h.
  desc.pixelHeight = 100;
  desc.weight = (run.style & RichRun::kBold) ? 700 : 400;
  desc.italic = (run.style & RichRun::kItalic) != 0;
  return platform::Font(desc);
}

}  // namespace

void BuildTextModel(Model& model, const RichText& text, float h, float lineSpacing, float depth) {
  if (text.empty()) return;
  model.ResetRoot();
  ModelPart* root = model.Root();

  float penX = 0.0f;
  float lineY = 0.0f;
  // A line break moves down by the advance of the last run before it, so an empty line repeats the
  // advance of the line above.
  float lineAdvance = 0.0f;
  // Made with the first mesh of a line. Blank lines therefore get no part, while lineY still keeps
  // their gap.
  std::unique_ptr<ModelPart> line;
  const auto closeLine = [&] {
    if (line) root->AddChild(std::move(line));
  };
  std::vector<std::vector<platform::PointF>> outline;
  std::vector<std::vector<Point3>> contours;
  const std::vector<RichChar>& chars = text.chars;
  const RichRun plainRun{-1, 0, {0.0f, 0.0f, 0.0f, 1.0f}};
  size_t at = 0;
  while (at < chars.size()) {
    if (chars[at].character == '\n') {
      closeLine();
      penX = 0.0f;
      lineY -= lineAdvance;
      ++at;
      continue;
    }
    // One run: up to the next line break or the next character of another run.
    const int32_t runIndex = chars[at].run;
    size_t end = at;
    while (end < chars.size() && chars[end].character != '\n' && chars[end].run == runIndex) ++end;
    // A run index outside the list falls back to plain black instead of reading past the runs.
    const RichRun& run = runIndex >= 0 && static_cast<size_t>(runIndex) < text.runs.size()
                             ? text.runs[static_cast<size_t>(runIndex)]
                             : plainRun;
    const platform::GlyphOutlineSource glyphs(FaceOf(run));
    const platform::GlyphCellMetrics& metrics = glyphs.metrics();
    // In fractions of the line height: with h = 10, an external leading of 0.1 and a spacing of 2
    // the advance is 1.1 * 10 * 2 = 22.
    lineAdvance = (1.0f + static_cast<float>(metrics.externalLeading)) * h * lineSpacing;
    const float runStartX = penX;
    MeshBuilder builder(false);
    while (at < end) {
      // May step past end when a surrogate pair is split between two runs; the pair is then drawn
      // in the first run's format.
      const char32_t c = NextCharacter(chars, at);
      double advance = 0.0;
      if (c == U'\t') {
        const float tab = 2.0f * h;
        // With h = 10 the stops are 20 apart: a pen at 25 goes to 40, and one already at 20 also
        // goes to 40. The test avoids dividing by 0.
        if (tab > 0.0f) penX = tab * (1.0f + std::trunc(penX / tab));
        continue;
      }
      if (!glyphs.Outline(c, kDeviation, outline, advance)) continue;
      contours.clear();
      for (const std::vector<platform::PointF>& points : outline) {
        std::vector<Point3>& contour = contours.emplace_back();
        for (const platform::PointF& p : points)
          contour.push_back(
              {static_cast<float>(h * p.x) + penX, 0.0f, static_cast<float>(h * p.y) + lineY});
      }
      if (!contours.empty()) AddGlyphSolid(builder, contours, depth);
      penX += static_cast<float>(advance) * h;
      // A space has moved the pen but adds no bar. The bar of the next drawn glyph begins at the
      // run's start and so covers the space.
      if (contours.empty()) continue;
      const float barDepth = std::max(depth, 0.0f);
      if (run.style & RichRun::kUnderline) {
        const float offset = static_cast<float>(metrics.underlineOffset) * h;
        const float thickness = static_cast<float>(metrics.underlineThickness) * h;
        Box3 bar;
        // Measured down from the baseline: with h = 10, an offset of 0.1 and a thickness of 0.05
        // the bar lies from 1.5 to 1 below it.
        bar.AddPoint({runStartX, 0.0f, lineY - (offset + thickness)});
        bar.AddPoint({penX, barDepth, lineY - offset});
        builder.AddBox(bar, Matrix::Identity, 1.0f, true, 0.0f, false);
      }
      if (run.style & RichRun::kStrikeOut) {
        const float top = static_cast<float>(metrics.strikeOutOffset) * h;
        const float thickness = static_cast<float>(metrics.strikeOutThickness) * h;
        Box3 bar;
        bar.AddPoint({runStartX, 0.0f, lineY + top - thickness});
        bar.AddPoint({penX, barDepth, lineY + top});
        builder.AddBox(bar, Matrix::Identity, 1.0f, true, 0.0f, false);
      }
    }
    if (builder.indices.size() > 2) {
      MeshList meshes;
      builder.EmitMesh(meshes, ColorMaterial(run), true);
      if (!meshes.empty()) {
        if (!line) line = std::make_unique<ModelPart>("", &model);
        line->AppendMeshes(std::move(meshes));
        model.MarkDirty();
      }
    }
  }
  // The last line has no line break after it to close it.
  closeLine();

  // Line alignment, then the block's corner to the origin.
  const auto& lines = root->Children();
  std::vector<float> widths;
  float maxWidth = 0.0f;
  for (const auto& part : lines) {
    Box3 box;
    std::vector<Mesh*> meshes;
    part->CollectMeshes(meshes, false, PartFilter::kAll);
    for (Mesh* mesh : meshes)
      for (const MeshVertex& v : mesh->Geometry().vertices) box.AddPoint(v.position);
    // The width is that of the geometry, not of the pen's advances, so trailing spaces don't
    // affect the alignment.
    const float width = box.IsEmpty() ? 0.0f : box.maxX - box.minX;
    widths.push_back(width > 0.0f ? width : 0.0f);
    maxWidth = std::max(maxWidth, widths.back());
  }
  // Taken once, before any line is moved, so that all lines get the same block offset.
  const Box3 box = model.GetBounds();
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = 0.0f;
    if (lines.size() > 1 && widths[i] > 0.0f) {
      // With a widest line of 100, a line of 40 moves by 30 when centred and by 60 when aligned
      // right.
      if (text.alignment == 1) x = maxWidth / 2 - widths[i] / 2;
      if (text.alignment == 2) x = maxWidth - widths[i];
    }
    Matrix m;
    m.TranslateXYZ(x - box.minX, -box.minY, -box.maxZ);
    if (!Matrix::Equals(m, lines[i]->local, 1e-5f)) {
      lines[i]->SetLocalTransform(m);
      model.MarkDirty();
    }
  }
}

}  // namespace caldrix
