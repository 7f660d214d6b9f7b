/*
 * Draws a retaining wall in the 3D and plan passes and reports its quantities to the materials
 * list. The passes share the wall's one model, while plan view adds an outline that
 * BuildPlanOutline prepares beforehand from the footprint. The list items come from the outline's
 * length and the exposed face area, which is measured against the scene's ground.
 */
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/unitformat.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modelplanlook.h"
#include "objects/sceneservices.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"
#include "walls/exposedface.h"
#include "walls/retwall.h"

namespace caldrix {

namespace {

constexpr int32_t kListGroupText = 6064;
constexpr int32_t kListWallText = 6100;
constexpr int32_t kListFaceMetricText = 9811;
constexpr int32_t kListFaceImperialText = 9248;
constexpr int32_t kListCapText = 9247;
constexpr int32_t kListLengthUnit = 1;
constexpr int32_t kListAreaUnit = 9;
constexpr uint32_t kFaceGroundMask = 0x10000;
// A wall raised off the ground leaves the grass under it growing.
constexpr float kGrassElevation = 1.0f;

}  // namespace

// ---- Drawing ----------------------------------------------------------------------------

void RetWall::Draw() {
  DrawModelOrPlanLook(*this, *model_, outline, [this] { DrawPlanView(); });
}

// In plan the wall wears its plan look (or its 3D materials while that is off), with the
// outline of its footprint over it.
void RetWall::DrawPlanView() {
  DrawModelPlanFill(*this, *model_, viewMaterial, topHeight);
  if (planOutline) planOutline->Draw(viewMaterial.planLineStyle, -(topHeight + 1.0f));
}

void RetWall::DrawSorted() { model_->DrawSorted(this); }

void RetWall::QueuePlanShadows(PlanShadows& /*shadows*/) { model_->Draw(this); }

// The sign is ignored, so a wall at 0.5 or -0.5 blocks the grass, while one at 1 or -1 does not.
void RetWall::QueueGrassBlocker() {
  if (std::fabs(elevation) < kGrassElevation) model_->Draw(this);
}

Box2 RetWall::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

// The old outline is dropped first, so each early return leaves none and DrawPlanView draws only
// the fill. It must run again after the line style, the custom view setting or the footprint
// changes.
void RetWall::BuildPlanOutline() {
  planOutline.reset();
  if (!viewMaterial.customView || viewMaterial.planLineStyle.style == 0) return;
  std::vector<std::vector<Point3>> loops;
  // A loop of fewer than two points has no line to draw.
  for (const std::vector<Point3>& loop : footprint)
    if (loop.size() >= 2) loops.push_back(loop);
  if (loops.empty()) return;
  const Box3& box = model_->GetBounds();
  // An empty box has no meaningful top, so height 0 stands in. A model reaching up to 60 gets its
  // outline at 61, clear of its top face.
  const float top = box.IsEmpty() ? 0.0f : box.maxY;
  planOutline = std::make_unique<WideLine>(viewMaterial.planLineStyle, std::move(loops), true,
                                           top + 1.0f, 0.0f, false, false);
}

// The move tool starts a vertical move from here: the wall's elevation, not its middle.
Point3 RetWall::GetPivot() {
  // Without bounds there is no middle to take, so the position comes from the translation row of
  // the outline's matrix.
  if (bounds.IsEmpty()) return {outline.matrix.m[3][0], elevation, outline.matrix.m[3][2]};
  return {(bounds.minX + bounds.maxX) * 0.5f, elevation, (bounds.minZ + bounds.maxZ) * 0.5f};
}

// Returns whether the wall uses the named texture, and marks the wall for a rebuild only then.
bool RetWall::RefreshTexture(std::string_view textureName) {
  bool used = viewMaterial.RefreshTexture(textureName);
  if (!used && wallMaterial.colorTex &&
      platform::EqualsNoCase(wallMaterial.colorTex->name(), textureName)) {
    wallMaterial.size = 0.0f;
    wallMaterial.SetTexture(wallMaterial.colorTex.get(), true);
    // The transform comes last, since it has to follow the texture that was just set again.
    wallMaterial.UpdateUVTransform();
    used = true;
  }
  if (used) MarkDirty(kDirtyFull);
  return used;
}

// ---- Materials list ---------------------------------------------------------------------

float RetWall::ExposedFaceArea() const {
  const Scene* scene = dynamic_cast<const Scene*>(&GetSceneServices());
  // When the scene services are not a Scene, `scene` is null and the callback reports no ground at
  // any point instead of failing.
  const GroundHeightFn ground = [scene](float x, float z, float* height) {
    return scene && scene->PickSurfaceHeight(x, z, kFaceGroundMask, height);
  };
  return GetExposedFaceArea(outline.outline.points, IsClosed(), groundBase + elevation, ground);
}

void RetWall::AddToMaterialList(MaterialList& list) {
  // Used for both the wall and its cap; the closed flag is passed so that the side joining the
  // last point to the first can count.
  const float length = GetPolylineLength(outline.outline.points, IsClosed());
  list.AddMaterialListItem(*this, kListGroupText, kListWallText, wallMaterial.TextureName(), length,
                           kListLengthUnit, 0.0f);
  // Only the label depends on the unit system; the area is handed over as the same number either
  // way.
  const int32_t faceText = GetUnitSettings().metric ? kListFaceMetricText : kListFaceImperialText;
  list.AddMaterialListItem(*this, kListGroupText, faceText, wallMaterial.TextureName(),
                           ExposedFaceArea(), kListAreaUnit, 0.0f);
  // Coping type 0 adds no cap item.
  if (copingType != 0)
    list.AddMaterialListItem(*this, kListGroupText, kListCapText, CopingMaterial().TextureName(),
                             length, kListLengthUnit, 0.0f);
}

}  // namespace caldrix
