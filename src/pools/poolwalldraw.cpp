/*
 * Draws a pool wall in the 3D, plan, shadow and grass passes and reports its quantities to the
 * materials list. The drawing methods use the model built earlier; the plan view and the list sort
 * its meshes by PoolMeshTag and skip a mesh whose tag they do not test for. The list also measures
 * the outline for the wall's length and its exposed face. RefreshTexture instead changes the
 * wall's materials and marks the wall dirty.
 */
#include <cmath>
#include <string_view>
#include <vector>

#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/sceneservices.h"
#include "platform/text.h"
#include "pools/poolpartkit.h"
#include "pools/poolwall.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"
#include "walls/exposedface.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix {

namespace {

constexpr int32_t kWallDrawListGroupText = 6525;
constexpr int32_t kWallDrawListWallText = 6519;
constexpr int32_t kWallDrawListCopingText = 5506;
constexpr int32_t kWallDrawListTileText = 5507;
constexpr int32_t kWallDrawListFaceMetricText = 9812;
constexpr int32_t kWallDrawListFaceImperialText = 9249;
constexpr int32_t kWallDrawLengthUnit = 1;
constexpr int32_t kWallDrawAreaUnit = 9;
constexpr uint32_t kWallDrawFaceGroundMask = 0x10000;
constexpr uint32_t kWallDrawEdgeToolColor = 0xFF7F7F7Fu;
// A wall lifted at least this far leaves the grass under it growing.
constexpr float kWallDrawGrassElevation = 1.0f;
// Faces whose normal rises at least this much count as the coping's top.
constexpr float kWallDrawUpFacing = 0.5f;

}  // namespace

void PoolWall::Draw() {
  const RenderPass* pass = CurrentPass();
  if (pass && pass->kind == kPassPlan) {
    DrawPlanView();
  } else {
    model_->Draw(this);
  }
  if (!ShowsEditMarkers()) return;
  // Coping editing swaps the usual outline for a gray one on selected walls only; an unselected
  // wall still in that mode goes through DrawOutline.
  if (IsSelected() && editMode == kEditCoping) {
    DrawGrayOutline(outline, kWallDrawEdgeToolColor);
  } else {
    DrawOutline(*this, outline, true);
  }
}

// In plan the coping wears its plan look and the wall its 3D look; the tile band lies under
// the coping and is not seen from above.
void PoolWall::DrawPlanView() {
  PlanMeshFill fill;
  const bool custom = coping.GetPlanFill(fill);
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes) {
    const int32_t kind = PoolMeshTag(*mesh);
    if (kind == kWallCopingMaterialType || kind == kWallRoughCopingMaterialType) {
      DrawPlanMesh(*mesh, this, custom ? &fill : nullptr, Matrix::Identity, -topY);
    } else if (kind == kWallBodyMaterialType) {
      DrawPlanMesh(*mesh, this, nullptr, Matrix::Identity, -topY);
    }
  }
}

void PoolWall::DrawSorted() { model_->DrawSorted(this); }

void PoolWall::QueuePlanShadows(PlanShadows& /*shadows*/) { model_->Draw(this); }

void PoolWall::QueueGrassBlocker() {
  // The size of the elevation counts, not its sign: at 0.5 or -0.5 the wall is drawn, at 1 or -1
  // it is not. The ground's own height plays no part, since terrainBase is left out.
  if (std::fabs(elevation) < kWallDrawGrassElevation) model_->Draw(this);
}

Box2 PoolWall::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

bool PoolWall::RefreshTexture(std::string_view textureName) {
  const auto reload = [&](ObjectMaterial& slot) {
    // Names match without regard to case, and a slot that holds no texture never matches.
    if (!slot.colorTex || !platform::EqualsNoCase(slot.colorTex->name(), textureName)) return false;
    slot.size = 0.0f;
    slot.SetTexture(slot.colorTex.get(), true);
    slot.UpdateUVTransform();
    return true;
  };
  const bool used =
      reload(wallMaterial) || coping.RefreshTexture(textureName) || reload(tileMaterial);
  if (used) MarkDirty(kDirtyFull);
  return used;
}

// ---- Materials list ---------------------------------------------------------------------

float PoolWall::ExposedFaceArea() const {
  const Scene* scene = dynamic_cast<const Scene*>(&GetSceneServices());
  // The lookup reports false when there is no scene or the pick misses, leaving that point to
  // GetExposedFaceArea. Update differs: it takes such ground as 0.
  const GroundHeightFn ground = [scene](float x, float z, float* height) {
    return scene && scene->PickSurfaceHeight(x, z, kWallDrawFaceGroundMask, height);
  };
  return GetExposedFaceArea(outline.outline.points, IsClosed(), terrainBase + elevation, ground,
                            1.0f);
}

void PoolWall::AddToMaterialList(MaterialList& list) {
  std::vector<Mesh*> meshes;
  // Only visible parts are measured here, while the plan view asks for all parts.
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  float tileArea = 0.0f;
  float copingArea = 0.0f;
  for (const Mesh* mesh : meshes) {
    const int32_t kind = PoolMeshTag(*mesh);
    if (kind == kWallCapMaterialType) {
      tileArea += MeshTriangleArea(*mesh, false);
    } else if (kind == kWallCopingMaterialType || kind == kWallRoughCopingMaterialType) {
      copingArea += MeshTriangleArea(*mesh, true);
    }
  }
  // Tile and coping rows appear only when there is some area to report. The wall length and face
  // rows further down are added in every case.
  if (tileArea > 0.0f)
    list.AddMaterialListItem(*this, kWallDrawListGroupText, kWallDrawListTileText,
                             tileMaterial.TextureName(), tileArea, kWallDrawAreaUnit, 0.0f);
  if (copingArea > 0.0f) {
    // Follows the same rule as MaterialForKind, so the list names the texture that the coping
    // meshes wear.
    const ObjectMaterial& look = copingType == static_cast<int32_t>(CopingKind::kSeamless)
                                     ? wallMaterial
                                     : coping.perspective;
    list.AddMaterialListItem(*this, kWallDrawListGroupText, kWallDrawListCopingText,
                             look.TextureName(), copingArea, kWallDrawAreaUnit, 0.0f);
  }
  list.AddMaterialListItem(
      *this, kWallDrawListGroupText, kWallDrawListWallText, wallMaterial.TextureName(),
      GetPolylineLength(outline.outline.points, IsClosed()), kWallDrawLengthUnit, 0.0f);
  // The metric setting changes only the caption; the area and its unit code are passed the same
  // way for both.
  const int32_t faceText =
      GetUnitSettings().metric ? kWallDrawListFaceMetricText : kWallDrawListFaceImperialText;
  list.AddMaterialListItem(*this, kWallDrawListGroupText, faceText, wallMaterial.TextureName(),
                           ExposedFaceArea(), kWallDrawAreaUnit, 0.0f);
}

}  // namespace caldrix
