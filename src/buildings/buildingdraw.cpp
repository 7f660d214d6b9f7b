#include <algorithm>
#include <cmath>

#include "buildings/building.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/pivotmoves.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "scene/materialslist.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int32_t kListGroupText = 6064;
constexpr int32_t kListHouseText = 6073;
constexpr int32_t kListAreaUnit = 9;
constexpr uint32_t kInvalidColor = 0xFF0000FFu;
constexpr float kElevationSnap = 12.0f;
constexpr float kMaxElevation = 3600.0f;
constexpr int kRoofStyleCount = 5;

// The point a sub-object id names: the curve in bits 16 to 26, the point in the low 16.
CurvePoint* WallPoint(Shape& shape, int32_t id) {
  const size_t curve = static_cast<size_t>((id >> 16) & 0x7FF);
  const size_t index = static_cast<size_t>(id & 0xFFFF);
  if (curve >= shape.curves.size() || index >= shape.curves[curve]->points.size()) return nullptr;
  return &shape.curves[curve]->points[index];
}

bool InPlanPass() {
  const RenderPass* pass = CurrentPass();
  return pass && pass->kind == kPassPlan;
}

}  // namespace

// ---- Drawing ----------------------------------------------------------------------------

void Building::Draw() {
  if (InPlanPass() && ShowsPlanLook()) {
    DrawPlanLook();
  } else {
    model_->Draw(this);
  }
  // A footprint that cannot be built shows red in every pass, selected or not.
  if (ShowsEditMarkers() || invalidShape)
    DrawOutline(*this, outline, true, invalidShape ? kInvalidColor : 0u);
}

// In plan the roof's own look: a flat fill at the wall top with its line over it.
void Building::DrawPlanLook() {
  const float top = baseHeight + wallHeight;
  PlanMeshFill fill;
  if (planFill && roofMaterial.GetPlanFill(fill)) DrawPlanMesh(*planFill, this, &fill, Matrix::Identity, -top);
  if (planOutline) planOutline->Draw(roofMaterial.planLineStyle, -(top + 0.5f));
}

void Building::DrawSorted() { model_->DrawSorted(this); }

void Building::QueuePlanShadows(PlanShadows& /*shadows*/) {
  if (ShowsPlanLook() && roofMaterial.planTransparency >= 100.0f - 1e-5f) return;
  model_->Draw(this);
}

void Building::QueueGrassBlocker() { model_->Draw(this); }

Box2 Building::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

// ---- Picks ------------------------------------------------------------------------------

void Building::Pick(PickRecord& pick) {
  if (!InPlanPass()) {
    // The walls as built before openings were cut: a click into a doorway still hits.
    for (const auto& mesh : wallMeshes) mesh->Pick(Matrix::Identity, pick, nullptr, this);
    model_->Pick(pick, this);
    if (invalidShape && CurrentPass()) PickNearOutline(pick, *this, outline.outline);
    return;
  }
  // In plan the building is hit anywhere inside its footprint, at the wall top.
  const float top = GetWallTopHeight();
  const float dy = pick.end.y - pick.start.y;
  if (std::fabs(dy) < 1e-9f) return;
  const float t = (top - pick.start.y) / dy;
  if (t < 0.0f || t > 1.0f) return;
  const Point3 at = pick.start + (pick.end - pick.start) * t;
  if (outline.outline.points.size() < 3 || !IsPointInPolygonXZ(outline.outline, {at.x, at.z}))
    return;
  pick.AddHit(this, {at.x, top, at.z}, {0.0f, 1.0f, 0.0f}, t * pick.length, -1, 0);
}

// ---- Moves and wall clicks --------------------------------------------------------------

Point3 Building::GetPivot() { return BoxPivot(model_->GetBounds(), outline.matrix, elevation); }

void Building::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                             bool vertical, bool snap) {
  // Besides the ground, a snapping drag lands on the top of the walls (a storey up).
  const Matrix m = MoveByElevation(start, startPosition.y, delta, vertical, snap,
                                   {kMaxElevation, kElevationSnap}, elevation);
  if (vertical && snap && elevation != 0.0f && std::fabs(elevation - wallHeight) < kElevationSnap)
    elevation = wallHeight;
  SetXform(m);
}

// A click on a wall with one of the per-wall tools: what changes follows the edit mode.
void Building::StepSubObjectData(int32_t id, int32_t dataSlot) {
  switch (editMode) {
    case 2:
      outline.StepPointData(dataSlot, id, 0, useLegacy ? 1 : kRoofStyleCount - 1);
      break;
    case 3:
      if (CurvePoint* point = WallPoint(outline, id))
        point->data[dataSlot] = static_cast<float>(NextSidingKind(point->data[dataSlot]));
      break;
    case 4:
    case 5:
    case 6:
      outline.StepPointData(dataSlot, id, 0, 1);
      break;
    default:
      break;
  }
  MarkDirty(kDirtyFull);
}

int32_t Building::NextSidingKind(float kind) const {
  int32_t v = static_cast<int32_t>(kind);
  // Four tries always end on an enabled kind: kind 0 is always there.
  for (int tries = 0; tries < 4; ++tries) {
    v = ((v + 1) % 4 + 4) % 4;
    if (v == 0 || sidingEnabled[static_cast<size_t>(v)]) break;
  }
  return v;
}

// ---- Materials list ---------------------------------------------------------------------

void Building::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListItem(*this, kListGroupText, kListHouseText, sidings[0].TextureName(),
                           std::fabs(GetPolygonAreaXZ(outline.outline.points)), kListAreaUnit, 0.0f);
}

}  // namespace caldrix
