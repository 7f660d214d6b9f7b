/*
 * Combines the models of two objects by a mesh boolean and files the outcome as one scene command.
 * BooleanSelectedObjects puts the selected pair in order and hands it to BooleanSolids, which
 * tests both operands and works on world-placed copies, so that the objects' own models stay as
 * they are. The result list then decides the command: a replacement by a new CustomModel, or a
 * deletion when nothing is left. Each refusal comes before a command is executed.
 */
#include "solids/booleansolids.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "accessories/accessory.h"
#include "accessories/partobj.h"
#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/math/pickrecord.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "persist/waitcursor.h"
#include "render/textures/texture.h"
#include "scene/commands/addobjectcmd.h"
#include "scene/commands/commandhelpers.h"
#include "scene/commands/deleteobjectscmd.h"
#include "scene/scene.h"
#include "scene/scenehost.h"
#include "solids/custommodel.h"
#include "solids/geomobj.h"

namespace caldrix {

namespace {

// A world-placed copy of `source`'s visible meshes: the copy owns them.
struct Operand {
  // The meshes are collected last, once the copy has its own geometry and fresh transforms,
  // because `meshes` only borrows pointers into `copy`. The reference taken here is given back in
  // the destructor.
  explicit Operand(Model& source) : copy("csgoperand") {
    copy.AddRef();
    copy.CopyFrom(source);
    copy.MakeUnique(true);
    copy.RefreshTransforms();
    std::vector<Mesh*> visible;
    copy.Root()->CollectMeshes(visible, true, PartFilter::kVisible);
    meshes.assign(visible.begin(), visible.end());
  }
  ~Operand() { copy.Release(); }
  // A copied `meshes` would still point into the model of the operand it came from.
  Operand(const Operand&) = delete;
  Operand& operator=(const Operand&) = delete;

  Model copy;
  std::vector<const Mesh*> meshes;
};

}  // namespace

std::vector<Model*> CollectObjectModels(Object* object) {
  std::vector<Model*> models;
  if (object) object->CollectModels(models);
  return models;
}

bool CanBeSolidOperand(Object* object, CsgOperation operation, bool first) {
  if (!object) return false;
  // These two kinds pass on their type alone; whether their meshes enclose a volume is tested in
  // BooleanSolids on the placed copies.
  if (dynamic_cast<PartObj*>(object) || dynamic_cast<CustomModel*>(object)) return true;
  if (auto* solid = dynamic_cast<GeomObj*>(object)) {
    return solid->IsClosedSolid(static_cast<int32_t>(operation), first);
  }
  return false;
}

bool BooleanSolids(Scene& scene, Object* first, Object* second, CsgOperation operation,
                   int32_t commandId, bool keep) {
  // A clip with `keep` set, for example, gives false here and true for the second, so only `first`
  // is removed.
  const bool keepFirst = keep && operation == CsgOperation::CsgIntersect;
  const bool keepSecond = keep;
  WaitCursor wait;
  const bool clip = operation == CsgOperation::CsgClip;
  if (!CanBeSolidOperand(second, operation, false)) return false;
  if (!clip && !CanBeSolidOperand(first, operation, true)) return false;
  const std::vector<Model*> firstModels = CollectObjectModels(first);
  const std::vector<Model*> secondModels = CollectObjectModels(second);
  // This also stops a null `first` in a clip, which skipped the test above: its list of models is
  // empty.
  if (firstModels.size() != 1 || secondModels.size() != 1) return false;

  MeshList result;
  {
    // The copies and the solid end with this block; `result` alone outlives them, so it has to be
    // filled inside.
    Operand a(*firstModels.front());
    Operand b(*secondModels.front());
    // An open or self-touching surface has no inside: the ray counts would cut it at random.
    if (!IsClosedSolid(b.meshes) || (!clip && !IsClosedSolid(a.meshes))) {
      LogMessage("Solid boolean refused: an operand does not enclose a volume");
      return false;
    }
    CsgSolid solid;
    solid.SetOperand(a.meshes, false);
    solid.SetSecondOperand(b.meshes);
    solid.BuildBsp();
    solid.Run(operation);
    solid.ListA().ToMeshes(result);
  }

  std::vector<Object*> removed;
  if (!keepFirst) detail::AppendUnique(removed, first);
  if (!keepSecond) detail::AppendUnique(removed, second);

  std::unique_ptr<Cmd> command;
  if (!result.empty()) {
    auto* custom = dynamic_cast<CustomModel*>(GetObjectTable()->CreateObject(CustomModel::TypeId));
    if (!custom) return false;
    const Point3 base = custom->TakeWorldMeshes(std::move(result));
    // The height of the ground and what stands on it, measured while the operands still stand
    // in the design.
    float ground = 0.0f;
    if (!scene.PickSurfaceHeight(base.x, base.z, PickRecord::kTerrainMask, &ground)) ground = 0.0f;
    // The elevation counts from the ground: a base at y 30 over ground at 12 gives 18, and the
    // custom model's UpdateTransform adds the ground again.
    custom->Place(base, base.y - ground);
    // Placed before it joins the design, so that it is filed where it stands.
    custom->Update();
    command = std::make_unique<ReplaceObjectsCmd>(scene, std::vector<Object*>{first, second},
                                                  custom, removed, commandId);
  } else {
    detail::AppendAttached(removed);
    command = std::make_unique<DeleteObjectsCmd>(scene, commandId, removed);
  }
  scene.Host().ExecuteCommand(std::move(command));
  return true;
}

bool BooleanSelectedObjects(Scene& scene, CsgOperation operation, int32_t commandId, bool keep) {
  if (scene.SubObjectMode()) return false;
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  if (selected.size() != 2) return false;
  // The order decides which object is cut and which one cuts. Equal values keep the order in which
  // the scene listed them.
  std::stable_sort(selected.begin(), selected.end(),
                   [](Object* x, Object* y) { return x->SelectionOrder < y->SelectionOrder; });
  return BooleanSolids(scene, selected[0], selected[1], operation, commandId, keep);
}

}  // namespace caldrix
