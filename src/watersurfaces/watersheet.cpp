/*
 * Turns a grid of water vertices, stored row by row, into a drawable sheet. The builder makes the
 * triangle list, optionally computes normals, and either hands the grid straight to a WaterSheet
 * or first cuts it by 2D outlines and welds the pieces. The sheet copies what it is given, so
 * changes to the vertices, such as smoothing their colours, have to come before the build. Once
 * built, a sheet queues its geometry for drawing and answers cursor picks by its box and screen
 * bounds instead of its triangles.
 */
#include "watersurfaces/watersheet.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/rays.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "mesh/meshattributes.h"
#include "objects/object.h"
#include "mesh/weld.h"
#include "outline/bsp2d.h"
#include "ui/bitmap.h"
#include "watersurfaces/watereffects.h"

namespace caldrix {

// Null pointers or counts of zero or less leave the lists empty. The effect number is not kept:
// its factors are applied here and drawing uses the stored results.
WaterSheet::WaterSheet(const WaterVertex* vertices, int32_t vertexCount, const uint32_t* indices,
                       int32_t indexCount, const Box3& box, int32_t effect, uint32_t colour)
    : Water(kWaterSheet, box), colour_(UnpackWaterColour(colour)) {
  if (vertices && vertexCount > 0) vertices_.assign(vertices, vertices + vertexCount);
  if (indices && indexCount > 0) indices_.assign(indices, indices + indexCount);
  // Has to precede the index count and the index buffer, so that both describe the filtered list.
  DropBadWaterIndices(indices_, vertices_.size());
  geometry_.stride = sizeof(WaterVertex);
  geometry_.vertexCount = static_cast<int32_t>(vertices_.size());
  geometry_.indexCount = static_cast<int32_t>(indices_.size());
  geometry_.vertices =
      MakeWaterBuffer(vertices_.data(), vertices_.size() * sizeof(WaterVertex), "vertex");
  geometry_.indices = MakeWaterBuffer(indices_.data(), indices_.size() * sizeof(uint32_t), "index");
  const WaterEffectFactors& factors = GetWaterEffectFactors(effect);
  // The effect scales the alpha of the given colour and does not replace it: 0.8 with a factor of
  // 0.5 becomes 0.4.
  colour_.a *= factors.sheetAlpha;
  waveFactor_ = factors.sheetWave;
  waveHeight_ = factors.waveHeight;
}

void WaterSheet::Draw() {
  QueuedWaterSheet item{geometry_, colour_, waveHeight_, waveFactor_, {}};
  // The light colour is an array and cannot be set from another array in the braces above, so its
  // three floats are copied separately.
  std::copy(lightColour_, lightColour_ + 3, item.lightColour);
  SubmitWaterSheet(item);
}

// A coarse pick for the cursor: the ray must enter the sheet's box, and the entry point must fall
// inside the screen rectangle. The reported point and distance are those of the box entry, not of
// the curved water inside it.
void WaterSheet::HitTest(PickRecord& pick, Object* owner) {
  if (pick.mode != kPickModeCursor || !(pick.flags & kPickWater)) return;
  // The entry point may lie this far outside the face it meets.
  constexpr float kBoxTolerance = 0.01f;
  Point3 point;
  if (!IntersectRayBox(box_, pick.start, pick.direction, pick.length, &point, kBoxTolerance))
    return;
  ScreenView view;
  // The test needs the view that is being shown; without one there is no hit.
  if (!ActiveWaterScreenView(view)) return;
  Point2 screen;
  // A point in front of the near plane has no usable screen position, so it is turned away before
  // the rectangle test.
  if (ProjectToScreen(point, screen, view.viewRect, view.viewProjection) & kClipNear) return;
  Box2 rect;
  // With an owner the rectangle spans the owner's whole box, otherwise just the sheet's own.
  GetScreenBoundsOfBox(rect, owner ? owner->GetBox3() : box_, view);
  if (!(screen.x >= rect.minX && screen.x <= rect.maxX && screen.y >= rect.minY &&
        screen.y <= rect.maxY))
    return;
  const Point3 along = point - pick.start;
  const float d = std::sqrt(Dot(along, along));
  // Water gets no preference here: it has to be strictly nearer than the best hit so far and
  // within the ray's length.
  if (!(d < pick.bestDistance && d >= 0.0f && d < pick.length)) return;
  if (pick.filterCallback && !pick.filterCallback(pick, owner, kWaterHitValue)) return;
  TakeWaterHit(pick, owner, this, point, d);
}

void WaterSheet::DrawSnowDepth() { GetWaterFrameQueue().snowDepth.push_back(geometry_); }

void WaterSheet::SetLightColor(float r, float g, float b) {
  lightColour_[0] = r;
  lightColour_[1] = g;
  lightColour_[2] = b;
}

// Splits each grid cell into two triangles along the same diagonal, whichever winding is asked
// for. With 3 columns and 2 rows, the cell at x 1, y 0 has corners 1, 2, 4 and 5 and gives 1 2 4
// and 2 5 4, or 4 2 1 and 4 5 2 when flipped.
std::vector<uint32_t> WaterSheetGridIndices(WaterGridSize size, bool flipWinding) {
  std::vector<uint32_t> indices;
  // Fewer than two columns or rows make no cell. Leaving here also keeps a negative count out of
  // the unsigned size below.
  if (size.columns < 2 || size.rows < 2) return indices;
  indices.reserve(static_cast<size_t>(size.columns - 1) * (size.rows - 1) * 6);
  const auto columns = static_cast<uint32_t>(size.columns);
  for (uint32_t x = 0; x + 1 < columns; ++x) {
    for (uint32_t y = 0; y + 1 < static_cast<uint32_t>(size.rows); ++y) {
      const uint32_t n = x + y * columns;
      const uint32_t r = n + 1;
      const uint32_t b = n + columns;
      const uint32_t d = b + 1;
      if (flipWinding) {
        indices.insert(indices.end(), {b, r, n, b, d, r});
      } else {
        indices.insert(indices.end(), {n, r, b, r, d, b});
      }
    }
  }
  return indices;
}

namespace {

// A welded vertex counts as the same within this distance.
constexpr float kSheetWeldTolerance = 1e-5f;

// Unpacks the colour, red in the lowest byte, into floats from 0 to 1, the form in which the
// clipper takes its vertices. PackedVertexOf is the way back.
ColorMeshVertex ClipVertexOf(const WaterVertex& v) {
  ColorMeshVertex c;
  c.position = {v.x, v.y, v.z};
  c.colour = {static_cast<float>(v.colour & 0xFF) / 255.0f,
              static_cast<float>((v.colour >> 8) & 0xFF) / 255.0f,
              static_cast<float>((v.colour >> 16) & 0xFF) / 255.0f,
              static_cast<float>(v.colour >> 24) / 255.0f};
  c.normal = {v.nx, v.ny, v.nz};
  c.u = v.u;
  c.v = v.v;
  return c;
}

// Clamps first, so that values outside 0 to 1 cannot spill into a neighbouring channel when
// packed. The fraction is cut off: 0.5 gives 127.
uint32_t ChannelByte(float value) {
  return static_cast<uint32_t>(std::clamp(value * 255.0f, 0.0f, 255.0f));
}

Vertex36 PackedVertexOf(const ColorMeshVertex& c) {
  Vertex36 v;
  v.position = c.position;
  v.value = ChannelByte(c.colour.r) | ChannelByte(c.colour.g) << 8 |
            ChannelByte(c.colour.b) << 16 | ChannelByte(c.colour.a) << 24;
  v.normal = c.normal;
  v.u = c.u;
  v.v = c.v;
  return v;
}

using ClipPolygonList = std::vector<std::vector<ColorMeshVertex>>;

// The grid's triangles cut by every outline in turn.
ClipPolygonList ClipSheetTriangles(const std::vector<WaterVertex>& vertices,
                                   const std::vector<uint32_t>& indices,
                                   const std::vector<const Bsp2D*>& clips) {
  ClipPolygonList polygons;
  polygons.reserve(indices.size() / 3);
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    polygons.push_back({ClipVertexOf(vertices[indices[i]]), ClipVertexOf(vertices[indices[i + 1]]),
                        ClipVertexOf(vertices[indices[i + 2]])});
  // Each outline works on the pieces the previous one left, so what remains has passed all of
  // them. Null entries are skipped and cut nothing.
  for (const Bsp2D* tree : clips) {
    if (!tree) continue;
    ClipPolygonList pieces;
    for (const auto& polygon : polygons) tree->ClipColorPolygons(polygon, pieces);
    polygons = std::move(pieces);
  }
  return polygons;
}

// Cuts the grid, splits the pieces into triangles and joins equal corners again. Returns null when
// nothing is left. The box is passed through from the uncut grid, so it may be larger than the
// water that remains.
std::unique_ptr<WaterSheet> ClippedSheet(const std::vector<WaterVertex>& vertices,
                                         const std::vector<uint32_t>& indices, const Box3& box,
                                         int32_t effect, uint32_t colour,
                                         const std::vector<const Bsp2D*>& clips) {
  std::vector<Vertex36> welded;
  std::vector<int32_t> weldedIndices;
  for (const auto& polygon : ClipSheetTriangles(vertices, indices, clips)) {
    // Fans each piece out from its first corner, which relies on the pieces being convex. Five
    // corners give 0 1 2, 0 2 3 and 0 3 4; fewer than three give nothing.
    for (size_t j = 2; j < polygon.size(); ++j) {
      for (const ColorMeshVertex* corner : {&polygon[0], &polygon[j - 1], &polygon[j]}) {
        // The index is taken before the vertex is added, so it names the slot that vertex is about
        // to fill.
        weldedIndices.push_back(static_cast<int32_t>(welded.size()));
        welded.push_back(PackedVertexOf(*corner));
      }
    }
  }
  bool isWelded = false;
  // The fan above stores three new vertices per triangle, nine for a piece with five corners.
  // Welding shares them again and rewrites the indices to match.
  WeldVerticesLayout4(welded, isWelded, weldedIndices, kSheetWeldTolerance);
  if (welded.size() < 3 || weldedIndices.size() <= 2) return nullptr;
  static_assert(sizeof(Vertex36) == sizeof(WaterVertex));
  std::vector<WaterVertex> out(welded.size());
  for (size_t i = 0; i < welded.size(); ++i) {
    const Vertex36& v = welded[i];
    out[i] = {v.position.x, v.position.y, v.position.z, v.value, v.normal.x,
              v.normal.y,   v.normal.z,   v.u,          v.v};
  }
  const std::vector<uint32_t> outIndices(weldedIndices.begin(), weldedIndices.end());
  return std::make_unique<WaterSheet>(out.data(), static_cast<int32_t>(out.size()),
                                      outIndices.data(), static_cast<int32_t>(outIndices.size()),
                                      box, effect, colour);
}

}  // namespace

std::unique_ptr<WaterSheet> BuildWaterSheetGrid(std::vector<WaterVertex>& vertices,
                                                WaterGridSize size, int32_t effect,
                                                uint32_t colour, bool flipWinding,
                                                bool computeNormals) {
  return BuildWaterSheetGrid(vertices, size, effect, colour, flipWinding, nullptr,
                             computeNormals);
}

// Returns null for a grid without cells or with too few vertices. With computeNormals set, the
// normals are written into the caller's vertices, not into a copy.
std::unique_ptr<WaterSheet> BuildWaterSheetGrid(std::vector<WaterVertex>& vertices,
                                                WaterGridSize size, int32_t effect,
                                                uint32_t colour, bool flipWinding,
                                                const std::vector<const Bsp2D*>* clips,
                                                bool computeNormals) {
  if (size.columns < 2 || size.rows < 2) return nullptr;
  const size_t count = static_cast<size_t>(size.columns) * size.rows;
  // Surplus vertices are allowed: the normals, the box and the triangles use just the first
  // columns times rows.
  if (vertices.size() < count) return nullptr;
  const std::vector<uint32_t> indices = WaterSheetGridIndices(size, flipWinding);
  const auto vertexCount = static_cast<int32_t>(count);
  const auto indexCount = static_cast<int32_t>(indices.size());
  // Done before any clipping, so that the triangles handed to the outlines already carry the
  // normals of the whole grid.
  if (computeNormals) {
    // Positions and normals interleave in the vertex records.
    ComputeVertexNormals(reinterpret_cast<const Point3*>(&vertices[0].x),
                         reinterpret_cast<Point3*>(&vertices[0].nx), sizeof(WaterVertex),
                         vertexCount, indices.data(), indexCount);
  }
  Box3 box;
  for (size_t i = 0; i < count; ++i) box.AddPoint({vertices[i].x, vertices[i].y, vertices[i].z});
  // An empty list counts as no clipping, and the grid then keeps its vertices as they are, without
  // a weld.
  if (clips && !clips->empty())
    return ClippedSheet(vertices, indices, box, effect, colour, *clips);
  return std::make_unique<WaterSheet>(vertices.data(), vertexCount, indices.data(), indexCount,
                                      box, effect, colour);
}

// One pass per eight vertices of the shorter side, between 1 and 8: a 40 by 20 grid gets 2, one
// with a side of 7 still gets 1, and from 64 on it stays at 8.
int32_t SheetSmoothingPasses(WaterGridSize size) {
  return std::clamp(std::min(size.columns, size.rows) / 8, 1, 8);
}

// Treats the grid's colours as an image with one pixel per vertex, smooths that and writes it back
// in place. Positions and normals are untouched, and a grid with too few vertices is left as it
// was.
void SmoothSheetColors(std::vector<WaterVertex>& vertices, WaterGridSize size) {
  if (size.columns <= 0 || size.rows <= 0) return;
  const size_t count = static_cast<size_t>(size.columns) * size.rows;
  if (vertices.size() < count) return;
  // The smoothing takes tightly packed pixels, while the colours sit inside larger vertex records,
  // hence the copy out and back.
  std::vector<uint32_t> image(count);
  for (size_t i = 0; i < count; ++i) image[i] = vertices[i].colour;
  SmoothPixelEdges(image.data(), {size.columns, size.rows}, SheetSmoothingPasses(size));
  for (size_t i = 0; i < count; ++i) vertices[i].colour = image[i];
}

}  // namespace caldrix
