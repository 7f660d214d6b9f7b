#include "mesh/copingbuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/geometry/doubletessellator.h"
#include "foundation/geometry/polygonbandgrid.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/reversepoints.h"
#include "mesh/bsp2dclipoutline.h"
#include "mesh/meshbuilder.h"
#include "outline/bsp2d.h"

namespace caldrix {

namespace {

// Below this a vertex normal bends too far from its face: the edge is shaded hard.
constexpr float kSmoothDot = 0.9f;
// The decking overlay and its outline float this far above the top.
constexpr float kOverlayLift = 0.2f;
// The decking's top surface: white, the material type measured as paving, the overlay group.
constexpr int kDeckingMaterialType = 12;
constexpr int kDeckingRenderGroup = 128;
constexpr Float4 kOverlayColor = {168.0f / 255, 218.0f / 255, 1.0f, 192.0f / 255};
// The decking outline: a solid 3-inch opaque cyan line with rounded joins.
constexpr LineStyle kDeckingLineStyle = {1, 3.0f, 0, 0, 0xFFFFFF3Cu};

// Planar texture coordinates laid flat: u = x / 36, v = z / 36.
Matrix GroundUvMap() {
  Matrix m = Matrix::Identity;
  m.RotateX(-kHalfPiF);
  m.ScaleXYZ(1.0f / kBuilderTextureRepeat, 1.0f / kBuilderTextureRepeat, 1.0f);
  return m;
}

std::vector<Point3> AtHeight(std::vector<Point3> points, float y) {
  for (Point3& p : points) p.y = y;
  return points;
}

// A vertex normal turned to face like its face, or the face normal itself where the two part
// too far (a hard edge at a sharp corner).
Point3 FaceVertexNormal(Point3 normal, const Point3& face) {
  if (Dot(normal, face) < 0.0f) normal = -normal;
  return Dot(normal, face) < kSmoothDot ? face : normal;
}

// The vertical faces under the edge of one outline: the coping band where no strip covers the
// edge, the tile band and the wall, each a quad per segment of the face line.
struct EdgeFaces {
  float y0 = 0.0f;  // top
  float y1 = 0.0f;  // foot of the coping band
  float y2 = 0.0f;  // underside of the slab
  float tileFoot = 0.0f;
  float copingHeight = 0.0f;
  bool addTile = false;
  float tileScale = 1.0f / kBuilderTextureRepeat;
  MeshBuilder* faces = nullptr;
  MeshBuilder* tiles = nullptr;

  void Add(const std::vector<Point3>& line, const std::vector<uint8_t>& flags) const {
    const size_t count = line.size();
    if (count < 2) return;
    std::vector<Point3> normals;
    ComputePolylineNormalsXZ(line, nullptr, normals, nullptr, true);
    float run = 0.0f;
    for (size_t s = 0; s < count; ++s) {
      const size_t n = s + 1 < count ? s + 1 : 0;
      const Point3 d = line[n] - line[s];
      const float start = run;
      run += std::hypot(d.x, d.z);
      Point3 face{d.z, 0.0f, -d.x};
      face.Normalize();
      const Point3 ns = FaceVertexNormal(normals[s], face);
      const Point3 nn = FaceVertexNormal(normals[n], face);
      // One quad from `high` down to `low`, u from the run along the line.
      auto quad = [&](MeshBuilder& builder, float high, float low, float scale, float vHigh,
                      float vLow) {
        const float us = start * scale;
        const float un = run * scale;
        builder.AddQuad({{line[s].x, high, line[s].z}, ns, us, vHigh},
                        {{line[n].x, high, line[n].z}, nn, un, vHigh},
                        {{line[n].x, low, line[n].z}, nn, un, vLow},
                        {{line[s].x, low, line[s].z}, ns, us, vLow});
      };
      const bool covered = s < flags.size() && flags[s] != 0;
      if (!covered && copingHeight > 0.0f) {
        quad(*faces, y0, y1, 1.0f / kBuilderTextureRepeat, copingHeight / kBuilderTextureRepeat,
             0.0f);
      }
      float wallTop = y1;
      if (addTile && y1 - 0.1f > tileFoot) {
        quad(*tiles, y1, tileFoot, tileScale, 0.0f, -(y1 - tileFoot) * tileScale);
        wallTop = tileFoot;
      }
      if (wallTop > y2)
        quad(*faces, wallTop, y2, 1.0f / kBuilderTextureRepeat, 0.0f,
             -(wallTop - y2) / kBuilderTextureRepeat);
    }
  }
};

}  // namespace

void CopingBuilder::Build(MeshList& surfaceMeshes, MeshList& wallMeshes, MeshList& copingMeshes,
                          MeshList& tileMeshes, const std::vector<std::vector<Point3>>& outlines,
                          const std::vector<std::vector<uint8_t>>& copingFlags,
                          const std::vector<std::vector<uint8_t>>& cornerTypes,
                          const CopingOptions& options,
                          std::vector<std::vector<Point3>>& outerEdges,
                          std::vector<std::vector<Point3>>& innerEdges) const {
  const bool coped = options.kind != StripKind::kNone;
  const float copingHeight = coped ? options.copingHeight : 0.0f;
  MeshBuilder faces(true);
  MeshBuilder tiles(true);
  EdgeFaces edge;
  edge.y0 = options.top;
  edge.y1 = edge.y0 - copingHeight;
  edge.y2 = edge.y1 - options.thickness;
  edge.tileFoot = std::max(edge.y1 - options.tileHeight, edge.y2);
  edge.copingHeight = copingHeight;
  edge.addTile = options.addTile;
  if (options.tileUvFromHeight) edge.tileScale = 1.0f / std::max(options.tileHeight, 0.1f);
  edge.faces = &faces;
  edge.tiles = &tiles;

  const size_t count = outlines.size();
  outerEdges.assign(count, {});
  innerEdges.assign(count, {});
  std::vector<std::vector<Point3>> surfaceEdges(count);
  static const std::vector<uint8_t> kNoFlags;
  for (size_t i = 0; i < count; ++i) {
    StripOptions strip;
    strip.width = options.copingWidth;
    strip.height = copingHeight;
    strip.overhang = options.copingOverhang;
    strip.closed = true;
    strip.kind = options.kind;
    strip.clipOutlines = options.clipOutlines;
    strip.side = -1.0f;
    strip.twoSided = false;
    strip.noLift = options.noLift;
    strip.trimJoints = true;
    strip.roundOver = options.roundOver;
    StripBuilder builder;
    builder.Build(copingMeshes,
                  options.kind == StripKind::kSeamless ? surfaceMaterial : copingMaterial,
                  outlines[i], i < copingFlags.size() ? copingFlags[i] : kNoFlags,
                  i < cornerTypes.size() ? cornerTypes[i] : kNoFlags, strip);

    std::vector<Point3> line;
    std::vector<uint8_t> flags;
    if (builder.outline.empty()) {
      // The strip refused the outline (no coping can be made of it): the slab is still built,
      // without coping, on the outline as the strip would have turned it.
      line = outlines[i];
      ReversePoints(line);
      surfaceEdges[i] = line;
      flags.assign(line.size(), 0);
    } else {
      outerEdges[i] = builder.outline;
      ReversePoints(outerEdges[i]);
      innerEdges[i] = builder.offsetEdge;
      builder.GetSurfaceOutline(surfaceEdges[i], line, flags);
    }
    edge.Add(line, flags);
  }

  const Bsp2DClipOutlines clips(options.clipOutlines);
  const Matrix uvMap = GroundUvMap();

  // The top: every surface edge turned to face up, as one outline with holes.
  for (std::vector<Point3>& contour : surfaceEdges) {
    contour = AtHeight(std::move(contour), edge.y0);
    ReversePoints(contour);
  }
  MeshBuilder surface(true);
  surface.AddTessellatedPolygon(surfaceEdges.data(), static_cast<int>(count), {0.0f, 1.0f, 0.0f},
                                uvMap);
  if (!surface.indices.empty()) {
    surface.BuildMeshes(surfaceMeshes, surfaceMaterial, clips.List(), nullptr);
  }

  if (options.addBottom) {
    std::vector<std::vector<Point3>> bottomEdges(count);
    for (size_t i = 0; i < count; ++i) {
      // A refused outline has no outer edge; its bottom follows the outline itself.
      bottomEdges[i] = AtHeight(outerEdges[i].empty() ? outlines[i] : outerEdges[i], edge.y2);
      ReversePoints(bottomEdges[i]);
    }
    MeshBuilder bottom(true);
    bottom.AddTessellatedPolygon(bottomEdges.data(), static_cast<int>(count), {0.0f, -1.0f, 0.0f},
                                 uvMap);
    // A bottom below every clip outline's reach cannot be cut by them.
    double lowest = std::numeric_limits<double>::infinity();
    if (options.clipOutlines) {
      for (const Bsp2D* tree : *options.clipOutlines) {
        if (tree && !tree->Bounds().IsEmpty()) lowest = std::min(lowest, tree->Bounds().minY);
      }
    }
    if (!bottom.indices.empty()) {
      if (edge.y2 >= lowest) {
        bottom.BuildMeshes(surfaceMeshes, surfaceMaterial, clips.List(), nullptr);
      } else {
        bottom.EmitMesh(surfaceMeshes, surfaceMaterial, true);
      }
    }
  }

  if (!faces.indices.empty()) faces.BuildMeshes(wallMeshes, wallMaterial, clips.List(), nullptr);
  if (options.addTile && !tiles.indices.empty()) {
    tiles.BuildMeshes(tileMeshes, tileMaterial, clips.List(), nullptr);
  }
}

namespace {

// The 3D area of a mesh's triangles.
float SurfaceArea(const Mesh& mesh) {
  const MeshGeometry& geometry = mesh.Geometry();
  double area = 0.0;
  for (size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
    const Point3& a = geometry.vertices[geometry.indices[t]].position;
    const Point3& b = geometry.vertices[geometry.indices[t + 1]].position;
    const Point3& c = geometry.vertices[geometry.indices[t + 2]].position;
    const Point3 n = Cross(b - a, c - a);
    area += 0.5 * std::sqrt(static_cast<double>(Dot(n, n)));
  }
  return static_cast<float>(area);
}

std::vector<DPoint3> ToDouble(const std::vector<Point3>& points) {
  std::vector<DPoint3> out;
  out.reserve(points.size());
  for (const Point3& p : points) out.push_back({p.x, p.y, p.z});
  return out;
}

}  // namespace

DeckingEdges BuildDeckingEdgeMeshes(float elevation,
                                    const std::vector<std::vector<Point3>>& outlines,
                                    const std::vector<const Bsp2D*>* clipOutlines,
                                    const std::vector<ObjectRef>& poolRefs,
                                    const DeckingPoolSource* pools, WideLineGeometry* outline,
                                    MeshList* overlayMeshes) {
  DeckingEdges result;

  // The top surface, cut by the clip outlines.
  MeshBuilder top(true);
  top.AddTessellatedPolygon(outlines.data(), static_cast<int>(outlines.size()), {0.0f, 1.0f, 0.0f},
                            Matrix::Identity);
  const MaterialRef white =
      MakeColorMaterial({1.0f, 1.0f, 1.0f, 1.0f}, kDeckingMaterialType, kDeckingRenderGroup);
  const Bsp2DClipOutlines clips(clipOutlines);
  MeshBuilder clipped(true);
  MeshBuilder* source = &top;
  if (clips.List()) {
    top.AddClipped(clipped, clips.List(), ClipOutlineMode::kOutlineChoice, nullptr);
    source = &clipped;
  }
  MeshList surface;
  if (source->indices.size() >= 3) source->EmitMesh(surface, white, true);
  if (!surface.empty()) result.area = SurfaceArea(*surface.front());

  if (overlayMeshes) {
    overlayMeshes->clear();
    if (!surface.empty()) {
      const Mesh& mesh = *surface.front();
      MeshBuilder overlay(true);
      overlay.AddMesh(mesh.Geometry().vertices.data(), mesh.VertexCount(),
                      mesh.Geometry().indices.data(), mesh.IndexCount(), nullptr, nullptr);
      overlay.OffsetWelded({0.0f, kOverlayLift, 0.0f}, nullptr);
      overlay.EmitMesh(*overlayMeshes, RecolorMaterial(white, kOverlayColor), true);
    }
  }

  // The boundary loops of the decking without the pools.
  const double lifted = static_cast<double>(elevation) + kOverlayLift;
  std::vector<std::vector<DPoint3>> contours;
  for (const std::vector<Point3>& points : outlines) {
    std::vector<DPoint3>& contour = contours.emplace_back(ToDouble(points));
    for (DPoint3& p : contour) p.y = lifted;
  }
  if (pools) {
    std::vector<std::vector<Point3>> holes;
    for (const ObjectRef& ref : poolRefs) pools->GetPoolOutlines(ref, holes);
    for (const std::vector<Point3>& hole : holes) {
      std::vector<DPoint3>& contour = contours.emplace_back(ToDouble(hole));
      for (DPoint3& p : contour) p.y = lifted;
      std::reverse(contour.begin(), contour.end());
    }
  }
  std::vector<std::vector<Point3>> loops;
  DoubleTessellator boundary;
  if (TessellatePolygonsDouble(boundary, contours.data(), static_cast<int>(contours.size()))) {
    boundary.CollectContours(loops);
  }

  std::vector<PolygonBandGrid> grids;
  if (loops.size() >= 2) {
    grids.resize(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
      std::vector<Point2> ground;
      ground.reserve(loops[i].size());
      for (const Point3& p : loops[i]) ground.push_back({p.x, p.z});
      grids[i].Build(ground);
    }
  }
  for (size_t i = 0; i < loops.size(); ++i) {
    bool inside = false;
    for (size_t j = 0; j < grids.size() && !inside; ++j) {
      if (j == i) continue;
      inside = std::all_of(loops[i].begin(), loops[i].end(), [&](const Point3& p) {
        return grids[j].Contains({p.x, p.z});
      });
    }
    (inside ? result.poolEdgeLength : result.freeEdgeLength) += GetPolylineLength(loops[i], true);
  }

  if (outline) *outline = BuildWideLineGeom(kDeckingLineStyle, loops, true, kKeepHeight, 0.0f);
  result.loops = std::move(loops);
  return result;
}

}  // namespace caldrix
