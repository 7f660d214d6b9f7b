// A ground area's border: a flat strip along the edges whose border flag is set, clipped by the
// outline, cut per terrain tile and draped on the ground.

#include <algorithm>
#include <cmath>

#include "foundation/curves/curve.h"
#include "foundation/log.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylineoffset.h"
#include "materials/material.h"
#include "mesh/stripbuilder.h"
#include "outline/bsp2d.h"
#include "render/shaders/lines/wideline.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "terrain/region.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

// The material type the border's meshes carry (its rows in the materials list).
constexpr int32_t kBorderMaterialType = 45;
// Height range and tolerances of the outline's tree that clips the strip.
constexpr double kOutlineTreeHeight = 3600.0;
constexpr double kOutlineTreeTolerance = 1e-5;
constexpr float kOutlineTreeSimplify = 0.005f;
// Insets up to this much leave the strip on the outline.
constexpr float kInsetMinimum = 0.01f;
// The materials list: the group of other landscaping, the captions of the area and of its
// border, and the unit kind of areas.
constexpr int32_t kListGroup = 6066;
constexpr int32_t kListAreaCaption = 6099;
constexpr int32_t kListBorderCaption = 9230;
constexpr int32_t kListAreaUnit = 9;
// Areas this small are not listed.
constexpr float kListMinimumArea = 0.1f;
// Corners whose sides turn sharper than this are not limited further by the offset.
constexpr double kInsetMaxMitre = 32.0;

// The world outline of each curve, flat at height 0, tessellated with the curve's own point
// indices as source ids.
struct BorderCurve {
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> infos;
  bool closed = false;
};

BorderCurve TessellateFlat(const Curve& source, const Matrix& placement) {
  Curve copy = source;
  copy.Transform(placement);
  for (CurvePoint& point : copy.points) {
    point.position.y = 0.0f;
    point.handleIn.y = 0.0f;
    point.handleOut.y = 0.0f;
  }
  BorderCurve out;
  out.closed = copy.closed;
  copy.Tessellate(out.points, false, &out.infos);
  return out;
}

// Newell's normal y of the outline: below 0 when it runs like the outer outline the strip is
// built along (the strip then lies on its left, inside the area).
float OutlineNormalY(const std::vector<Point3>& points) {
  if (points.size() < 2) return -1.0f;
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  return plane.b;
}

// The corner code of the strip at a vertex: an ordinary mitred joint where the outline is
// smooth; at a sharp control point its corner style (1 mitre, 2 and 3 the two butt joints).
uint8_t StripCornerFor(const Curve& curve, const PolylineVertexInfo& info) {
  const bool sharp =
      info.t == 0.0f && (info.type == CurvePoint::kCorner || info.type == 3 || info.type == 4);
  if (!sharp || info.sourceId < 0 || static_cast<size_t>(info.sourceId) >= curve.points.size())
    return kStripMitre;
  const int style =
      static_cast<int>(curve.points[static_cast<size_t>(info.sourceId)].data[Region::kCornerSlot]);
  if (style == 2) return kStripButtA;
  if (style == 3) return kStripButtB;
  return kStripMitre;
}

}  // namespace

void Region::FreeBorder() {
  borderPieces.clear();
  borderPlanGeom = {};
  borderPlanRender_.reset();
  borderWideLine.reset();
  borderTiles_ = CellRect{};
}

void Region::BuildBorder(bool force) {
  const Terrain* terrain = Terrain::Current();
  if (!force && addBorder && !borderPieces.empty() && terrain == borderTerrain_ &&
      RedrapeBorder()) {
    borderRevision_ = terrain ? terrain->Revision() : -1;
    return;
  }
  FreeBorder();
  borderOutlines.clear();
  borderTerrain_ = terrain;
  borderRevision_ = terrain ? terrain->Revision() : -1;
  if (!addBorder || outlineInvalid || shape.curves.empty() || borderWidth < 0.01f) return;

  // The strip keeps to the area: clipped by the outline with its holes.
  std::vector<BorderCurve> curves;
  std::vector<std::vector<Point3>> loops;
  for (size_t k = 0; k < shape.curves.size(); ++k) {
    curves.push_back(TessellateFlat(*shape.curves[k], shape.matrix));
    loops.push_back(curves.back().points);
  }
  Bsp2D outline;
  outline.SetTolerance(kOutlineTreeTolerance);
  outline.BuildFromPolylines(loops, -kOutlineTreeHeight, kOutlineTreeHeight, kOutlineTreeSimplify);
  const std::vector<const Bsp2D*> clip = {&outline};

  const ObjectMaterial& look = borderMaterial.perspective;
  const MaterialRef material = std::make_shared<Material>(Material::FromColor(
      {1.0f, 1.0f, 1.0f, 1.0f}, look.colorTex.get(), kBorderMaterialType, -1, true));

  MeshList strips;
  borderOutlines.resize(curves.size());
  for (size_t k = 0; k < curves.size(); ++k) {
    const Curve& curve = *shape.curves[k];
    BorderCurve& c = curves[k];
    const size_t n = c.points.size();
    if (n < 2) continue;
    std::vector<uint8_t> edges(n, 0);
    std::vector<uint8_t> corners(n, kStripMitre);
    for (size_t i = 0; i < n && i < c.infos.size(); ++i) {
      const PolylineVertexInfo& info = c.infos[i];
      if (info.sourceId >= 0 && static_cast<size_t>(info.sourceId) < curve.points.size())
        edges[i] = curve.points[static_cast<size_t>(info.sourceId)].data[kBorderSlot] > 0.0f;
      corners[i] = StripCornerFor(curve, info);
    }
    // The outer outline runs with the area on its left, the holes the other way, so the strip
    // (built on the left) lies inside the area. Reversing moves each edge's flag to the vertex
    // the edge now starts at.
    const bool outer = k == 0;
    if ((OutlineNormalY(c.points) < 0.0f) != outer) {
      std::reverse(c.points.begin(), c.points.end());
      std::reverse(edges.begin(), edges.end());
      std::rotate(edges.begin(), edges.begin() + 1, edges.end());
      std::reverse(corners.begin(), corners.end());
    }
    if (borderInset > kInsetMinimum) {
      // One offset point per point: the flags and corners stay with their points.
      PolylineOffset offset(kInsetMaxMitre);
      offset.Compute(c.points, borderInset, c.closed);
      offset.GetOffsetPoints(c.points);
    }
    StripOptions options;
    options.width = borderWidth;
    options.height = 0.0f;
    options.closed = c.closed;
    options.kind = StripKind::kFlat;
    options.clipOutlines = &clip;
    options.side = 1.0f;
    options.twoSided = false;
    StripBuilder builder;
    builder.Build(strips, material, c.points, edges, corners, options);
    borderOutlines[k] = builder.outline;
  }
  if (strips.empty()) return;
  borderPlanGeom = BuildPlanShapeGeomFromMesh(strips, kKeepHeight);
  std::vector<std::vector<Point3>> lines;
  for (const std::vector<Point3>& line : borderOutlines)
    if (line.size() > 1) lines.push_back(line);
  if (!lines.empty())
    borderWideLine = std::make_unique<WideLine>(borderMaterial.planLineStyle, std::move(lines),
                                                true, kKeepHeight, 0.0f, false, false);
  if (terrain) SplitBorderIntoTiles(strips, *terrain);
}

void Region::SplitBorderIntoTiles(MeshList& meshes, const Terrain& terrain) {
  const TerrainGrid& grid = terrain.Grid();
  if (meshes.empty() || !grid.IsBuilt() || bounds.IsEmpty()) return;
  const float tileX = grid.TileSizeX();
  const float tileZ = grid.TileSizeZ();
  CellRect tiles;
  tiles.x0 = std::max(0, static_cast<int32_t>(bounds.minX / tileX));
  tiles.z0 = std::max(0, static_cast<int32_t>(bounds.minZ / tileZ));
  tiles.x1 = std::min(grid.TilesX() - 1, static_cast<int32_t>(bounds.maxX / tileX)) + 1;
  tiles.z1 = std::min(grid.TilesZ() - 1, static_cast<int32_t>(bounds.maxZ / tileZ)) + 1;
  if (tiles.IsEmpty()) return;
  const int counts[2] = {tiles.Width(), tiles.Depth()};
  const Float4 area{static_cast<float>(tiles.x0) * tileX, static_cast<float>(tiles.z0) * tileZ,
                    static_cast<float>(tiles.x1) * tileX, static_cast<float>(tiles.z1) * tileZ};
  std::vector<MeshList> perTile;
  for (const std::unique_ptr<Mesh>& mesh : meshes)
    mesh->SplitIntoTiles(perTile, counts, area, tileX, tileZ);
  meshes.clear();
  borderTiles_ = tiles;
  borderPieces.resize(static_cast<size_t>(counts[0]) * static_cast<size_t>(counts[1]));
  for (size_t i = 0; i < borderPieces.size() && i < perTile.size(); ++i) {
    PieceList& pieces = borderPieces[i];
    pieces.meshes = std::move(perTile[i]);
    if (!pieces.meshes.empty()) pieces.stamp = terrain.DrapeMeshes(pieces.meshes, false);
  }
}

void Region::AddToMaterialList(MaterialList& list) {
  // The border's own surface (as laid on the ground), then the area it leaves.
  double border = 0.0;
  for (const PieceList& pieces : borderPieces) {
    for (const std::unique_ptr<Mesh>& mesh : pieces.meshes) {
      const MeshGeometry& g = mesh->Geometry();
      for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Point3& a = g.vertices[g.indices[i]].position;
        const Point3 ab = g.vertices[g.indices[i + 1]].position - a;
        const Point3 ac = g.vertices[g.indices[i + 2]].position - a;
        Point3 normal = Cross(ab, ac);
        border += 0.5 * static_cast<double>(normal.Normalize());
      }
    }
  }
  if (border > 0.0)
    list.AddMaterialListItem(*this, kListGroup, kListBorderCaption,
                             borderMaterial.perspective.TextureName(), static_cast<float>(border),
                             kListAreaUnit, 0.0f);
  const double outline = std::fabs(static_cast<double>(GetPolygonAreaXZ(shape.outline.points)));
  const auto area = static_cast<float>(std::max(0.0, outline - border));
  if (area > kListMinimumArea)
    list.AddMaterialListItem(*this, kListGroup, kListAreaCaption,
                             areaMaterial.perspective.TextureName(), area, kListAreaUnit, 0.0f);
}

bool Region::RedrapeBorder() {
  const Terrain* terrain = Terrain::Current();
  if (!terrain) return false;
  for (const PieceList& pieces : borderPieces)
    if (!pieces.meshes.empty() &&
        terrain->ChooseDrapeStep(pieces.meshes, nullptr) != pieces.stamp) {
      return false;
    }
  const TerrainGrid& grid = terrain->Grid();
  std::vector<MeshVertex> vertices;
  for (PieceList& pieces : borderPieces) {
    for (std::unique_ptr<Mesh>& mesh : pieces.meshes) {
      const MeshGeometry& g = mesh->Geometry();
      vertices = g.vertices;
      for (MeshVertex& v : vertices) {
        Point3 normal;
        v.position.y = grid.GetHeightAt(v.position.x, v.position.z, &normal);
        v.normal = normal;
      }
      MeshArrays arrays;
      arrays.vertices = vertices.data();
      arrays.vertexCount = static_cast<int>(vertices.size());
      arrays.indices = g.indices.data();
      arrays.indexCount = static_cast<int>(g.indices.size());
      std::unique_ptr<Mesh> lifted = Mesh::CreateFromArrays(arrays, mesh->GetMaterial(), false);
      if (!lifted) return false;
      mesh = std::move(lifted);
    }
  }
  return true;
}

}  // namespace caldrix
