/*
 * Merges the surfaces of the selected objects' models into one new CustomModel. The user's answer,
 * the search for models and the triangle limit can each end the command before a copy is made.
 * Accepted meshes are then moved out of placed copies into the custom model, and a
 * ReplaceObjectsCmd swaps it for the selection. Its final height is set only after that command
 * has run.
 */
#include "solids/convertcustommodel.h"

#include <memory>
#include <string>
#include <vector>

#include "accessories/modelwizardfinish.h"
#include "foundation/math/box3.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "persist/appservices.h"
#include "persist/installation.h"
#include "persist/waitcursor.h"
#include "render/textures/texture.h"
#include "scene/commands/addobjectcmd.h"
#include "scene/scene.h"
#include "scene/scenehost.h"
#include "solids/booleansolids.h"
#include "solids/custommodel.h"

namespace caldrix {

namespace {

constexpr uint32_t kConfirmText = 7177;
constexpr uint32_t kTooComplexText = 8329;

// Render groups of surfaces a custom model can draw.
bool ConvertKeepsGroup(int32_t group) {
  return (group >= 8 && group <= 12) || group == 14 || group == 15 || group == 23 || group == 102 ||
         (group >= 125 && group <= 127);
}

}  // namespace

bool ConvertToCustomModel(Scene& scene) {
  if (ShowMessageById(kConfirmText, MessageKind::kQuestionYesNo) != kAnswerYes) return false;
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  std::vector<Model*> models;
  for (Object* object : selected) {
    for (Model* model : CollectObjectModels(object)) models.push_back(model);
  }
  if (models.empty()) return false;
  const int triangles = CountModelTriangles(models);
  const int limit = MaxCustomModelTriangles();
  // A selection with exactly `limit` triangles still passes.
  if (triangles > limit) {
    ShowMessageText(MessageKind::kWarning,
                    FillNumberPlaceholder(
                        FillNumberPlaceholder(GetResString(kTooComplexText), triangles), limit));
    return false;
  }

  WaitCursor wait;
  MeshList meshes;
  for (Model* model : models) {
    // A placed copy: its meshes in world coordinates, owned by the copy until taken.
    Model copy("convertcopy");
    copy.AddRef();
    copy.CopyFrom(*model);
    // The copy needs meshes of its own before they are moved out below, so that the source model
    // keeps its geometry.
    copy.MakeUnique(false);
    // The list starts with the root, so that meshes hanging directly on it are visited too.
    std::vector<ModelPart*> parts{copy.Root()};
    copy.Root()->CollectParts(parts);
    for (ModelPart* part : parts) {
      if (!part->IsVisible()) continue;
      for (std::unique_ptr<Mesh>& mesh : part->MutableMeshes()) {
        // A mesh without a material has no group to test and is dropped. The moved ones belong to
        // `meshes` from here on and outlive the copy, which keeps null entries in their place.
        if (mesh && mesh->GetMaterial() && ConvertKeepsGroup(mesh->GetMaterial()->shader))
          meshes.push_back(std::move(mesh));
      }
    }
    copy.Release();
  }
  auto* custom = dynamic_cast<CustomModel*>(GetObjectTable()->CreateObject(CustomModel::TypeId));
  if (!custom) return false;
  const Point3 base = custom->TakeWorldMeshes(std::move(meshes));
  // When no surface passed the filter, the new object is queued for deletion and the selection
  // stays in the design.
  if (custom->model().GetBounds().IsEmpty()) {
    GetObjectTable()->QueueDelete(custom);
    return false;
  }
  // `selected` serves both as the replaced objects and as the ones to remove, since a conversion
  // keeps none of them.
  scene.Host().ExecuteCommand(std::make_unique<ReplaceObjectsCmd>(scene, selected, custom, selected,
                                                                  kConvertToCustomModelCommand));
  // Measured once the replaced objects are gone.
  float ground = 0.0f;
  if (!scene.PickSurfaceHeight(base.x, base.z, PickRecord::kTerrainMask, &ground)) ground = 0.0f;
  // Where no surface was found the ground counts as 0, and the elevation is then simply base.y.
  custom->Place(base, base.y - ground);
  custom->Update();
  return true;
}

}  // namespace caldrix
