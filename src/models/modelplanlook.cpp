/*
 * Draws models in plan view by collecting the meshes under the root part and drawing each with a
 * plan fill taken from a view material. A null fill passed to DrawPlanMesh stands for the mesh's
 * own material. DrawModelOrPlanLook picks between such a plan look and the ordinary model by the
 * kind of the current render pass.
 */
#include "models/modelplanlook.h"

#include <algorithm>
#include <vector>

#include "foundation/math/matrix.h"
#include "materials/viewmaterial.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "view/outlinedrawing.h"

namespace caldrix {

bool DrawModelPlanFill(Object& object, Model& model, const ViewMaterial& look, float topHeight) {
  PlanMeshFill fill;
  const bool custom = look.GetPlanFill(fill);
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes)
    DrawPlanMesh(*mesh, &object, custom ? &fill : nullptr, Matrix::Identity, -topHeight);
  // Tells whether the look had a plan fill, even if no mesh was collected.
  return custom;
}

void DrawSlabPlanFill(Object& object, Model& model, const ViewMaterial& top,
                      const ViewMaterial& border, bool seamlessBorder, int32_t topType,
                      std::initializer_list<int32_t> borderTypes, float topHeight) {
  PlanMeshFill topFill;
  PlanMeshFill borderFill;
  const bool topCustom = top.GetPlanFill(topFill);
  // A seamless border takes its fill from the top's material, so `border` is not consulted at all.
  const bool borderCustom = (seamlessBorder ? top : border).GetPlanFill(borderFill);
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  for (const Mesh* mesh : meshes) {
    // A mesh without a material gets type -1 and is skipped unless the caller lists -1.
    const int32_t type = mesh->GetMaterial() ? mesh->GetMaterial()->type : -1;
    const PlanMeshFill* fill = nullptr;
    // The top is tested first, so a type that is also in `borderTypes` gets the top's fill. A null
    // fill still draws the mesh; only the last branch leaves it out.
    if (type == topType) {
      fill = topCustom ? &topFill : nullptr;
    } else if (std::find(borderTypes.begin(), borderTypes.end(), type) != borderTypes.end()) {
      fill = borderCustom ? &borderFill : nullptr;
    } else {
      continue;
    }
    DrawPlanMesh(*mesh, &object, fill, Matrix::Identity, -topHeight);
  }
}

void DrawModelOrPlanLook(Object& object, Model& model, const Shape& line,
                         const std::function<void()>& drawPlanLook) {
  const RenderPass* pass = CurrentPass();
  if (pass && pass->kind == kPassPlan) {
    drawPlanLook();
  } else {
    model.Draw(&object);
  }
  // Comes after the model or plan look so that the outline is drawn over it.
  if (object.ShowsEditMarkers()) DrawOutline(object, line, true);
}

}  // namespace caldrix
