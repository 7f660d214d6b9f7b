/*
 * Swaps stone paths for separate accessories and back. The constructor does the building: it picks
 * the paths out of the selection and creates every stone, so Do and Undo just move the two lists
 * in and out of the scene and set the selection. The flag done_ records which list is outside the
 * scene, and the destructor relies on it.
 */
#include "hardscape/explodestonepathcmd.h"

#include "accessories/accessory.h"
#include "hardscape/stonepath.h"
#include "objects/objecttable.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;

}  // namespace

ExplodeStonePathCmd::ExplodeStonePathCmd(Scene& scene, const std::vector<Object*>& selection)
    : Cmd(kStringId, kMergeNone), scene_(scene), selection_(selection) {
  CommandWaitCursor wait;
  ObjectTable* table = GetObjectTable();
  for (Object* object : selection_) {
    // Null entries and other kinds are passed over here but stay in selection_, so Undo selects
    // them again too.
    if (!object || !object->IsKindOf(StonePath::TypeId)) continue;
    auto* path = dynamic_cast<StonePath*>(object);
    if (!path) continue;
    paths_.push_back(object);
    if (!table) continue;
    for (const PlacedStone& placed : path->placedStones) {
      auto* stone = dynamic_cast<Accessory*>(table->CreateObject(Accessory::TypeId));
      if (!stone) continue;
      // Placed angles are in radians and Setup is given degrees, with pitch and heading negated
      // and roll kept. A heading of 1.5708 becomes about -90 in the second component.
      const Point3 angles{-placed.pitch * kRadiansToDegrees, -placed.heading * kRadiansToDegrees,
                          placed.roll * kRadiansToDegrees};
      stone->Setup(path->GetSourcePath(), placed.position, path->size, angles, path->elevation,
                   true, false, path->scaleEvenly);
      stone->SetLayer(object->layer);
      stones_.push_back(stone);
    }
  }
}

// The list handed over is the one outside the scene: the paths after Do, the stones after Undo or
// when Do never ran.
ExplodeStonePathCmd::~ExplodeStonePathCmd() { HandOver(done_ ? paths_ : stones_); }

void ExplodeStonePathCmd::Do() {
  CommandWaitCursor wait;
  NoteDo();
  for (Object* path : paths_) scene_.RemoveObject(path);
  for (Object* stone : stones_) scene_.AddObject(stone);
  detail::SelectMoveTool(scene_);
  // The stones are selected once they have been added to the scene.
  scene_.SelectObjects(stones_);
  done_ = true;
}

void ExplodeStonePathCmd::Undo() {
  CommandWaitCursor wait;
  NoteUndo();
  for (Object* path : paths_) scene_.AddObject(path);
  for (Object* stone : stones_) scene_.RemoveObject(stone);
  detail::SelectMoveTool(scene_);
  scene_.SelectObjects(selection_);
  done_ = false;
}

}  // namespace caldrix
