#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "platform/text.h"
#include "pools/pool.h"
#include "pools/poolmeasure.h"
#include "pools/poolpartkit.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/water/mirrorshaders.h"
#include "render/textures/texture.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

// The view kinds that show the pool's terrain pieces and water.
constexpr uint32_t kWaterViewMask = 0x23B;
constexpr uint32_t kEdgeToolColor = 0xFF7F7F7Fu;
// The plan shader of flat shapes in the device's shader table.
constexpr int kPlanShapeShader = 95;

}  // namespace

void Pool::Draw() {
  const RenderPass* pass = CurrentPass();
  if (pass && pass->kind == kPassPlan) {
    DrawPlanView();
  } else {
    DrawModel();
  }
  accents_.Draw(&finish, topY + 1.0f);
  if (measure && IsSelected()) measure->Draw();
  if (ShowsEditMarkers()) DrawEditMarks();
}

void Pool::DrawModel() {
  model_->Draw(this);
  const RenderPass* pass = CurrentPass();
  if (!pass || (pass->mask & kWaterViewMask) == 0) return;
  // The ground inside the pool, a little above it, goes to the ground's blocker: no colour,
  // only a hole in the ground through which the shell below shows.
  for (const std::unique_ptr<Mesh>& mesh : terrainMeshes)
    if (mesh) DrawMesh(*mesh, nullptr, nullptr, nullptr, Matrix::Identity,
                         kUnsortedInstanceable);
  waters.DrawAll();
  // Waves focus the sunlight into moving light on the glass walls; calm water has none.
  if (waterEffect > 1)
    for (Mesh* mesh : glassMeshes)
      if (mesh) QueueCausticsMesh(*mesh);
}

// In plan the finish, coping and walls wear their plan looks; the finish's inner faces, the
// glass and the terrain pieces are not seen from above.
void Pool::DrawPlanView() {
  PlanMeshFill finishFill;
  PlanMeshFill copingFill;
  const bool finishCustom = finish.GetPlanFill(finishFill);
  const bool copingCustom = coping.GetPlanFill(copingFill);
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  const float depth = -topY;
  // The floor as one shape where the plan look differs from the 3D one.
  const bool floorShape = finishCustom &&
                          finish.plan.colorTex.get() != finish.perspective.colorTex.get() &&
                          DrawFloorPlan();
  for (const Mesh* mesh : meshes) {
    switch (PoolMeshTag(*mesh)) {
      case kCopingTag:
      case kRoughCopingTag:
        DrawPlanMesh(*mesh, this, copingCustom ? &copingFill : nullptr, Matrix::Identity, depth);
        break;
      case kFloorTag:
        if (floorShape) break;
        [[fallthrough]];
      case kTileTag:
      case kWallTag:
      case kNegEdgeTag:
        DrawPlanMesh(*mesh, this, finishCustom ? &finishFill : nullptr, Matrix::Identity, depth);
        break;
      default:
        break;
    }
  }
  if (finishLine) finishLine->Draw(finish.planLineStyle, -(topY + 1.0f));
  if (copingLine) copingLine->Draw(coping.planLineStyle, -(topY + 1.0f));
}

// While an edge tool picks edges of a selected pool its outline shows grey with a marker on
// every point; depth editing shows the depth profile instead of the outline.
bool Pool::DrawFloorPlan() {
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kPlanShapeShader));
  if (floorPlanGeom.IsEmpty() || !shapes) return false;
  if (!floorPlanRender_) {
    floorPlanRender_ = std::make_shared<PlanShapeRenderGeom>(
        floorPlanGeom.vertices.data(), static_cast<int>(floorPlanGeom.vertices.size()),
        floorPlanGeom.indices.data(), static_cast<int>(floorPlanGeom.indices.size()));
  }
  const ObjectMaterial& look = finish.plan;
  const float opacity = 1.0f - std::clamp(finish.planTransparency, 0.0f, 100.0f) / 100.0f;
  shapes->AddItem(floorPlanRender_, ReadyTextureView(look.colorTex.get()),
                  {1.0f, 1.0f, 1.0f, opacity}, look.uvMatrix, kPlanDepthTest, topY);
  return true;
}

void Pool::DrawEditMarks() {
  if (IsSelected() && (editMode == kEditCoping || editMode == kEditNegativeEdges)) {
    DrawGrayOutline(outline, kEdgeToolColor);
    return;
  }
  if (editMode == kEditDepths) {
    DrawOutline(*this, depthShape, true);
    return;
  }
  DrawOutline(*this, outline, true);
}

void Pool::DrawSorted() { model_->DrawSorted(this); }

void Pool::QueuePlanShadows(PlanShadows& /*shadows*/) { model_->Draw(this); }

// Grass never grows through a pool.
void Pool::QueueGrassBlocker() { model_->Draw(this); }

void Pool::QueueSnowBlocker() {
  model_->DrawSorted(this);
  waters.DrawSnowDepthAll();
}

Box2 Pool::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

bool Pool::RefreshTexture(std::string_view textureName) {
  bool used = finish.RefreshTexture(textureName) || coping.RefreshTexture(textureName);
  if (!used) {
    for (ObjectMaterial* slot : {&wallMaterial, &negEdgeMaterial, &tileMaterial}) {
      if (!slot->colorTex || !platform::EqualsNoCase(slot->colorTex->name(), textureName)) continue;
      slot->size = 0.0f;
      slot->SetTexture(slot->colorTex.get(), true);
      slot->UpdateUVTransform();
      used = true;
      break;
    }
  }
  if (used) MarkDirty(kDirtyFull);
  return used;
}

}  // namespace caldrix
