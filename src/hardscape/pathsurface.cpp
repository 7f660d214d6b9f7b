// A path's surface laid along its direction curve: the curve widened into a band, a flat
// cross-section swept across the band so that u runs along the curve and v across it, the
// result clipped to the path's outline and draped on the ground. The band's outline is kept as
// guide lines drawn while the direction is edited.

#include <algorithm>
#include <cmath>

#include "foundation/curves/curve.h"
#include "foundation/log.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylineoffset.h"
#include "hardscape/path.h"
#include "materials/material.h"
#include "mesh/bsp2dclipoutline.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "outline/bsp2d.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "solids/lofter.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

// One texture repeat per this many inches before the material's own size applies.
constexpr float kTextureScale = 1.0f / 36.0f;
// Below this half width the band has no rails.
constexpr float kMinHalfWidth = 0.01f;
// Points this near their neighbour, or this near the chord of their neighbours on both rails,
// are merged; merged chords have no length limit.
constexpr float kReduceTolerance = 0.001f;
constexpr float kNoSpanLimit = 9999999.0f;
// Mitres of the rail offsets are limited to this many times the offset.
constexpr double kRailMaxMitre = 32.0;
// The outline's clip tree spans this height and merges edges this close.
constexpr double kClipTreeHeight = 3600.0;
constexpr double kClipTreeTolerance = 1e-5;
constexpr float kClipTreeSimplify = 0.005f;
// The surface lies this far above the ground it is draped on, clear of the ground's own faces.
constexpr float kSurfaceLift = 0.25f;
constexpr uint32_t kGuideColour = 0xFF7F7F7Fu;
constexpr int kPlanShapeShader = 95;

float NormalY(const std::vector<Point3>& points) {
  if (points.size() < 2) return 0.0f;
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  return plane.b;
}

std::unique_ptr<Polyline> GuideLoop(const std::vector<Point3>& points) {
  auto loop = std::make_unique<Polyline>();
  loop->points = points;
  loop->closed = true;
  return loop;
}

std::vector<Point3> Offset(const std::vector<Point3>& points, float distance, bool closed) {
  PolylineOffset offset(kRailMaxMitre);
  offset.Compute(points, distance, closed);
  std::vector<Point3> out;
  offset.GetOffsetPoints(out);
  return out;
}

}  // namespace

void Path::SetDefaultDirection(const Box3& box) {
  if (box.IsEmpty()) {
    dirShape.curves.Clear();
    return;
  }
  const float midZ = (box.minZ + box.maxZ) * 0.5f;
  const std::vector<Point3> points = {{box.minX, 0.0f, midZ}, {box.maxX, 0.0f, midZ}};
  dirShape.SetFromPoints(Matrix::Identity, points, {1, 1}, false);
}

void Path::FreeSurface() {
  surface_->ResetRoot();
  surfacePlan_ = {};
  surfacePlanRender_.reset();
}

void Path::BuildSurface(bool force) {
  dirGuides.clear();
  if (!useDir) {
    FreeSurface();
    return;
  }
  if (dirShape.GetPointCount() == 0) {
    SetDefaultDirection(bounds.IsEmpty() ? shape.outline.GetBounds() : bounds);
    force = true;
  }
  const bool closed = DirectionClosed();
  dirShape.UpdatePolyline(0, 0.0f);

  // The rails: the centre line and its offsets to both sides by half the width.
  std::vector<Point3> centre = dirShape.outline.points;
  for (Point3& p : centre) p.y = 0.0f;
  std::vector<uint8_t> flags;
  GetCornerFlags(dirShape.outline.vertexInfo, flags);
  flags.resize(centre.size(), 0);
  const float half = dirWidth * 0.5f;
  std::vector<Point3> railA;
  std::vector<Point3> railB;
  if (half >= kMinHalfWidth && centre.size() >= 2) {
    railB = Offset(centre, half, closed);
    ReducePolyline(centre, railB, closed, nullptr, kReduceTolerance, kNoSpanLimit, &flags);
    railB = Offset(centre, half, closed);
    railA = Offset(centre, -half, closed);
  }

  // Guides: the band's outline (an open curve) or its two loops (a closed one).
  if (!closed) {
    if (!railA.empty() && railA.size() == railB.size()) {
      std::vector<Point3> loop = railA;
      loop.insert(loop.end(), railB.rbegin(), railB.rend());
      if (NormalY(loop) <= 0.0f) std::reverse(loop.begin(), loop.end());
      dirGuides.push_back(GuideLoop(loop));
    }
  } else {
    if (railA.size() > 1 && NormalY(railA) <= 0.0f) {
      std::swap(railA, railB);
      std::reverse(railA.begin(), railA.end());
      std::reverse(railB.begin(), railB.end());
      std::reverse(flags.begin(), flags.end());
    }
    dirGuides.push_back(GuideLoop(railB));
    dirGuides.push_back(GuideLoop(railA));
  }
  dirShape.UpdatePolyline(1, 0.0f);

  if (IsInChange()) return;
  const Terrain* terrain = Terrain::Current();
  const int32_t revision = terrain ? terrain->Revision() : -1;
  if (!force && surface_->Root()->CountMeshes() > 0 && terrain == surfaceTerrain_ &&
      revision == surfaceRevision_)
    return;
  FreeSurface();
  surfaceTerrain_ = terrain;
  surfaceRevision_ = revision;
  if (railA.size() < 2 || railA.size() != railB.size()) return;

  // The sweep: x = 0 on rail A, x = -w on rail B; v runs from rail B to rail A.
  const MaterialRef material = std::make_shared<Material>(
      Material::FromObjectMaterial(areaMaterial.perspective, kSurfaceMaterialType, -1));
  MeshBuilder swept(true);
  for (Point3& p : railA) p.y = kSurfaceLift;
  for (Point3& p : railB) p.y = kSurfaceLift;
  SweepFlatStrip(swept, railA, railB, flags, closed, dirWidth, kTextureScale,
                 ProfileSpan::kAlongMean);

  // Clipped to the outline with its holes.
  std::vector<std::vector<Point3>> loops;
  for (size_t k = 0; k < shape.curves.size(); ++k) {
    Curve copy = *shape.curves[k];
    copy.Transform(shape.matrix);
    std::vector<Point3> points;
    copy.Tessellate(points);
    for (Point3& p : points) p.y = 0.0f;
    loops.push_back(std::move(points));
  }
  if (loops.empty()) return;
  Bsp2D tree;
  tree.SetTolerance(kClipTreeTolerance);
  tree.BuildFromPolylines(loops, -kClipTreeHeight, kClipTreeHeight, kClipTreeSimplify);
  // An outline without extent covers nothing (an empty tree would keep the whole band).
  if (tree.IsEmpty()) return;
  const Bsp2DClipOutline clipOutline(tree);
  const std::vector<const MeshClipOutline*> outlines = {&clipOutline};
  MeshBuilder clipped(true);
  swept.AddClipped(clipped, &outlines, ClipOutlineMode::kOutlineChoice, nullptr);
  if (clipped.indices.size() <= 2) return;
  // A weld that fails leaves the surface out rather than ending the program.
  clipped.warnUnwelded = false;
  clipped.Finish();
  if (!clipped.welded) {
    LogError("Path surface: attempt to use unwelded verts; the surface is left out");
    return;
  }
  MeshList meshes;
  clipped.EmitMesh(meshes, material, true);
  if (meshes.empty()) return;
  surfacePlan_ = BuildPlanShapeGeomFromMesh(meshes, kKeepHeight);
  // Draped with the ground height added, so the lift stays.
  if (terrain) terrain->DrapeMeshes(meshes, true);
  if (meshes.empty()) return;
  surface_->Root()->AppendMeshes(std::move(meshes));
  surface_->MarkDirty();
}

void Path::Draw() {
  Region::Draw();
  RenderPass* pass = CurrentPass();
  if (pass && pass->kind != kPassPlan && !Terrain::Current() && surface_->Root()->CountMeshes() > 0)
    surface_->Draw(this);
  if (!ShowsEditMarkers() || editMode != kEditDirection) return;
  for (const auto& guide : dirGuides) {
    if (guide->points.size() < 2) continue;
    Shape loop(0);
    loop.SetFromPoints(Matrix::Identity, guide->points,
                       std::vector<int32_t>(guide->points.size(), 0), true);
    loop.UpdatePolyline(1, 0.0f);
    DrawOutline(*this, loop, false, kGuideColour);
  }
  if (!dirShape.curves.empty()) DrawOutline(*this, dirShape, true);
}

void Path::DrawPlan() {
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kPlanShapeShader));
  if (surfacePlan_.IsEmpty() || !shapes) {
    Region::DrawPlan();
    return;
  }
  if (!surfacePlanRender_)
    surfacePlanRender_ = std::make_shared<PlanShapeRenderGeom>(
        surfacePlan_.vertices.data(), static_cast<int>(surfacePlan_.vertices.size()),
        surfacePlan_.indices.data(), static_cast<int>(surfacePlan_.indices.size()));
  const ObjectMaterial& look =
      areaMaterial.customView ? areaMaterial.plan : areaMaterial.perspective;
  const float opacity = 1.0f - std::clamp(areaMaterial.planTransparency, 0.0f, 100.0f) / 100.0f;
  shapes->AddItem(surfacePlanRender_, ReadyTextureView(look.colorTex.get()),
                  {1.0f, 1.0f, 1.0f, opacity}, look.uvMatrix, kPlanDepthTest, bounds.maxY);
  DrawPlanBorder();
  DrawPlanOutlines();
}

void Path::DrawArea(Terrain& terrain) {
  if (surface_->Root()->CountMeshes() == 0) {
    Region::DrawArea(terrain);
    return;
  }
  surface_->Draw(this);
  DrawBorder(terrain);
}

}  // namespace caldrix
