// A patio's slab and border: the outline curves prepared (tessellated, per-edge border flags,
// per-corner kinds, winding), handed to the shared slab builder, draped when the patio follows
// the ground, and stored in the patio's model.

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "hardscape/patio.h"
#include "materials/material.h"
#include "mesh/copingbuilder.h"
#include "mesh/copingoutlines.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/shaders/lines/wideline.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

// The border handed over for None and Seamless, whatever the length says.
constexpr float kPlainBorderWidth = 2.0f;
// Lower bound for the slab's thickness and for the width of a real border, so that a zero or
// negative setting still gives the builder a positive size.
constexpr float kMinThickness = 0.01f;
// The side of the box that keeps an empty patio pickable.
constexpr float kPlaceholderSize = 12.0f;
// Start value for the search for the lowest point; finding it unchanged afterwards means the
// outline had no points.
constexpr float kNoHeight = 9999999.0f;
constexpr float kFloatTolerance = 0.00001f;

}  // namespace

// The terrain pointer is tested before it is used, as there may be no terrain. On flat ground a
// patio set to follow the terrain is built like any flat slab.
bool Patio::IsDraped() const {
  const Terrain* terrain = Terrain::Current();
  return conformToTerrain && terrain && !terrain->IsFlatGround();
}

ObjectMaterial Patio::BodyMaterial() const {
  if (!defaultBase) return baseMaterial;
  // Works on a copy, so the top keeps its own angle. The transform depends on the angle and must
  // be updated after it is set to zero.
  ObjectMaterial body = surfaceMaterial.perspective;
  body.angle = 0.0f;
  body.UpdateUVTransform();
  return body;
}

// Swaps materials without touching geometry, going by the kind each mesh has now. A seamless
// border takes the top's material and with it the top's kind, and a rough border comes out with
// the ordinary border kind. The kinds before the swap are therefore lost until the next build.
void Patio::RefreshMeshMaterials() {
  const auto top = std::make_shared<Material>(
      Material::FromObjectMaterial(surfaceMaterial.perspective, kTopKind, -1));
  const auto border = copingType == kCopingSeamless
                          ? top
                          : std::make_shared<Material>(Material::FromObjectMaterial(
                                borderMaterial.perspective, kBorderKind, -1));
  const auto body =
      std::make_shared<Material>(Material::FromObjectMaterial(BodyMaterial(), kBodyKind, -1));
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const int32_t kind = mesh->GetMaterial() ? mesh->GetMaterial()->type : -1;
    if (kind == kTopKind) mesh->SetMaterial(top);
    if (kind == kBorderKind || kind == kRoughBorderKind) mesh->SetMaterial(border);
    if (kind == kBodyKind) mesh->SetMaterial(body);
  }
}

// Settles topHeight, then builds. For a flat slab it finds the lowest outline point and lays the
// whole outline at one level: points at 3, 5 and 4 with height 2 and elevation 10 give a top of 3
// + 2 + 10 = 15. When the patio follows the terrain, elevation counts as 0. An empty outline uses
// 0 as its lowest point.
void Patio::Update() {
  accentSurface_.Clear();
  const float base = conformToTerrain ? 0.0f : elevation;
  const bool absolute = UsesAbsoluteHeight();
  outline.UpdatePolyline(absolute ? 5 : 1, 0.0f);
  if (absolute || !IsDraped()) {
    float lowest = kNoHeight;
    for (const Point3& p : outline.outline.points) lowest = std::min(lowest, p.y);
    if (lowest == kNoHeight) lowest = 0.0f;
    topHeight = lowest + height + base;
    outline.UpdatePolyline(0, topHeight);
  } else {
    // For a draped slab this is just the height above the ground; BuildSlab replaces it with the
    // highest point once the meshes are draped.
    topHeight = base + height;
  }
  // While a change is under way the heights are kept current but the meshes and lines stay as they
  // were.
  if (IsInChange()) return;
  // Must run before BuildPlanLines, which reads the outlines and the final topHeight this leaves
  // behind.
  BuildSlab();
  BuildPlanLines();
}

void Patio::BuildPlanLines() {
  // Both lines are dropped first, so a look that no longer asks for one ends up without it.
  surfaceLine.reset();
  borderLine.reset();
  auto make = [this](const ViewMaterial& look, const std::vector<std::vector<Point3>>& loops) {
    std::unique_ptr<WideLine> line;
    if (!look.customView || look.planLineStyle.style == 0) return line;
    std::vector<std::vector<Point3>> curves;
    for (const std::vector<Point3>& loop : loops)
      if (loop.size() >= 2) curves.push_back(loop);
    if (!curves.empty())
      line = std::make_unique<WideLine>(look.planLineStyle, std::move(curves), true,
                                        topHeight + 1.0f, 0.0f, false, false);
    return line;
  };
  surfaceLine = make(surfaceMaterial, surfaceOutlines);
  borderLine = make(borderMaterial, borderOutlines);
}

void Patio::BuildSlab() {
  const bool draped = IsDraped() && !UsesAbsoluteHeight();
  const float top = topHeight;
  CopingOutlines outlines = PrepareCopingOutlines(outline, top, kBorderSlot, kCornerSlot);

  CopingBuilder builder;
  builder.surfaceMaterial = std::make_shared<Material>(
      Material::FromObjectMaterial(surfaceMaterial.perspective, kTopKind, -1));
  builder.copingMaterial = std::make_shared<Material>(
      Material::FromObjectMaterial(borderMaterial.perspective, kBorderKind, -1));
  builder.tileMaterial = std::make_shared<Material>();
  builder.wallMaterial =
      std::make_shared<Material>(Material::FromObjectMaterial(BodyMaterial(), kBodyKind, -1));
  const bool plain = copingType == kCopingNone || copingType == kCopingSeamless;
  CopingOptions options;
  // A slab thinner than nothing would turn its sides inside out.
  options.thickness = std::max(height, kMinThickness);
  options.top = top;
  // The type comes from typed or stored values and may be out of range; it is limited before the
  // cast, so a 9 becomes kCopingRoughCut.
  options.kind = static_cast<StripKind>(std::clamp(copingType, 0, kCopingRoughCut));
  options.copingWidth = plain ? kPlainBorderWidth : std::max(copingLength, kMinThickness);
  options.copingHeight = copingType == kCopingNone ? 0.0f : std::max(copingHeight, 0.0f);
  options.copingOverhang = std::max(copingOverhang, 0.0f);
  options.noLift = true;
  // A slab resting on the ground hides its underside, so a bottom is made only for a raised, flat
  // one.
  options.addBottom = elevation > kFloatTolerance && !draped;
  MeshList meshes;
  // The same list is passed four times, so all parts land in one list and are told apart
  // afterwards by material kind.
  builder.Build(meshes, meshes, meshes, meshes, outlines.points, outlines.edges, outlines.corners,
                options, borderOutlines, surfaceOutlines);
  // Draping has to come before the meshes are moved into the model.
  if (draped) Terrain::Current()->DrapeMeshes(meshes, true);
  model_->ResetRoot();
  model_->Root()->AppendMeshes(std::move(meshes));
  model_->MarkDirty();
  const Box3& box = model_->GetBounds();
  // Both directions must be without extent: a strip 120 long and 0 wide keeps its own meshes.
  if (box.IsEmpty() ||
      (box.maxX - box.minX < kFloatTolerance && box.maxZ - box.minZ < kFloatTolerance)) {
    // An outline without extent still gets something to see and pick.
    Point3 at = outline.outline.points.empty() ? Point3{} : outline.outline.points.front();
    MeshBuilder cube(true);
    Box3 block;
    // The block is centred on the first point and stands on it: for (100, 5, 40) it runs from 94
    // to 106 in x, 5 to 17 in y and 34 to 46 in z.
    block.AddPoint({at.x - kPlaceholderSize / 2, at.y, at.z - kPlaceholderSize / 2});
    block.AddPoint(
        {at.x + kPlaceholderSize / 2, at.y + kPlaceholderSize, at.z + kPlaceholderSize / 2});
    cube.AddBox(block, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
    MeshList placeholder;
    cube.EmitMesh(placeholder, builder.wallMaterial, true);
    model_->Root()->AppendMeshes(std::move(placeholder));
    model_->MarkDirty();
  }
  if (draped) topHeight = model_->GetBounds().maxY;
}

}  // namespace caldrix
