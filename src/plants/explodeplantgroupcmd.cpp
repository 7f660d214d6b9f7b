/*
 * Swaps plant groups for copies of their plants in the scene, and back. The constructor makes the
 * copies, so Do and Undo just exchange two fixed lists and can be repeated on the same objects.
 * done_ records which list is out of the scene, and the destructor hands over that one.
 */
#include "plants/explodeplantgroupcmd.h"

#include "objects/objectblock.h"
#include "plants/plant.h"
#include "plants/plantfill.h"
#include "plants/plantrow.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

ExplodePlantGroupCmd::ExplodePlantGroupCmd(Scene& scene, const std::vector<Object*>& selection,
                                           int32_t typeId)
    : Cmd(kStringId, kMergeNone), scene_(scene), selection_(selection) {
  CommandWaitCursor wait;
  for (Object* object : selection_) {
    // Objects of other kinds stay in selection_, so Undo selects them again.
    if (!object || !object->IsKindOf(typeId)) continue;
    auto* group = dynamic_cast<PlantGroup*>(object);
    if (!group) continue;
    // A group without plants is still listed, so Do removes it and adds nothing in its place.
    sources_.push_back(object);
    for (const PlacedPlant& placed : group->Placed) {
      Object* copy = CloneObject(placed.plant);
      if (!copy) continue;
      copy->SetLayer(object->layer);
      plants_.push_back(copy);
    }
  }
}

ExplodePlantGroupCmd::~ExplodePlantGroupCmd() { HandOver(done_ ? sources_ : plants_); }

void ExplodePlantGroupCmd::Do() {
  CommandWaitCursor wait;
  NoteDo();
  for (Object* source : sources_) scene_.RemoveObject(source);
  for (Object* plant : plants_) scene_.AddObject(plant);
  detail::SelectMoveTool(scene_);
  scene_.SelectObjects(plants_);
  done_ = true;
}

void ExplodePlantGroupCmd::Undo() {
  CommandWaitCursor wait;
  NoteUndo();
  for (Object* source : sources_) scene_.AddObject(source);
  for (Object* plant : plants_) scene_.RemoveObject(plant);
  detail::SelectMoveTool(scene_);
  // The whole former selection comes back, so the groups must already be in the scene.
  scene_.SelectObjects(selection_);
  done_ = false;
}

ExplodePlantFillCmd::ExplodePlantFillCmd(Scene& scene, const std::vector<Object*>& selection)
    : ExplodePlantGroupCmd(scene, selection, PlantFill::TypeId) {}

ExplodePlantRowCmd::ExplodePlantRowCmd(Scene& scene, const std::vector<Object*>& selection)
    : ExplodePlantGroupCmd(scene, selection, PlantRow::TypeId) {}

}  // namespace caldrix
