/*
 * Reorders the objects of one render class by priority and records the changes for undo. The
 * constructor sorts them back to front, moves the selected ones in that list and lets Renumber
 * turn the new order into records. Do and Undo apply the records in opposite directions through
 * Apply, which also requests a resort.
 */
#include "scene/commands/changerenderprioritycmd.h"

#include <algorithm>

#include "objects/object.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

uint32_t GetRender(Object& object) { return object.GetRenderPriority(); }
void SetRender(Object& object, uint32_t priority) { object.SetRenderPriority(priority); }

// Ground-plane overlap; touching counts.
bool OverlapsInPlan(Object* a, Object* b) {
  const Box3 ba = a->GetBox3();
  const Box3 bb = b->GetBox3();
  return ba.minX <= bb.maxX && bb.minX <= ba.maxX && ba.minZ <= bb.maxZ && bb.minZ <= ba.maxZ;
}

// Each selected object passes the nearest unselected object above it that it overlaps; objects
// it does not overlap do not count as steps. `list` runs back to front.
void StepForward(std::vector<Object*>& list) {
  const int n = static_cast<int>(list.size());
  // Every move takes a selected object strictly upward; the cap only guards the loop.
  size_t budget = static_cast<size_t>(n) * static_cast<size_t>(n) + 1;
  for (int i = n - 1; i >= 0 && budget > 0; --budget) {
    if (!list[i]->IsSelected()) {
      --i;
      continue;
    }
    // Objects that do not overlap are skipped; reaching the end or another selected object leaves
    // this one where it is, so selected objects do not overtake those they overlap.
    int k = i + 1;
    while (k < n && !OverlapsInPlan(list[i], list[k])) ++k;
    if (k == n || list[k]->IsSelected()) {
      --i;
      continue;
    }
    Object* moved = list[i];
    list.erase(list.begin() + i);
    // Erasing shifts the object at k down to k - 1, so inserting at k lands just above it. If A is
    // selected and overlaps only C, A B C becomes B C A. The index stays put, so B is looked at
    // next.
    list.insert(list.begin() + k, moved);  // just after the object that was at k
  }
}

}  // namespace

ChangeRenderPriorityCmd::ChangeRenderPriorityCmd(Scene& scene, uint32_t renderClass,
                                                 int32_t stringId)
    : Cmd(stringId, kMergeNone), scene_(scene) {
  ObjectListBatch batch(scene.Objects());
  std::vector<Object*> list;
  size_t selected = 0;
  for (Object* object : scene.Objects().UpdateOrder()) {
    if (object->GetRenderGroup() != renderClass) continue;
    list.push_back(object);
    if (object->IsSelected()) ++selected;
  }
  // With none or all of the class selected no relative order can change, so the records stay
  // empty.
  if (selected == 0 || selected == list.size()) return;
  // Equal priorities keep their update order, which makes the result repeatable.
  std::stable_sort(list.begin(), list.end(), [](Object* a, Object* b) {
    return a->GetRenderPriority() < b->GetRenderPriority();
  });
  const std::vector<Object*> before = list;
  switch (stringId) {
    case kToBack:
      std::stable_partition(list.begin(), list.end(), [](Object* o) { return o->IsSelected(); });
      break;
    case kStepForward:
      StepForward(list);
      break;
    // Backward is forward on the reversed list: for A B with B selected and overlapping A, B A
    // steps to A B and reverses to B A.
    case kStepBackward:
      std::reverse(list.begin(), list.end());
      StepForward(list);
      std::reverse(list.begin(), list.end());
      break;
    default:
      std::stable_partition(list.begin(), list.end(), [](Object* o) { return !o->IsSelected(); });
      break;
  }
  records_ = detail::Renumber(list, before, renderClass, &GetRender, &SetRender);
}

std::unique_ptr<ChangeRenderPriorityCmd> ChangeRenderPriorityCmd::ForArrange(Scene& scene,
                                                                             int32_t commandId) {
  // Stops at the first class with records, so one command does not reorder two classes.
  for (uint32_t renderClass : {kRegionClass, kPlanClass, kAccentClass, kPhotoClass}) {
    auto command = std::make_unique<ChangeRenderPriorityCmd>(scene, renderClass, commandId);
    if (!command->records().empty()) return command;
  }
  return nullptr;
}

void ChangeRenderPriorityCmd::Apply(bool forward) {
  detail::ApplyPriorities(records_, forward, &SetRender);
  scene_.RequestRenderResort();
  if (scene_.TerrainObject()) scene_.TerrainObject()->MarkDirty(Object::kDirtyFull);
}

void ChangeRenderPriorityCmd::Do() {
  NoteDo();
  Apply(true);
}

void ChangeRenderPriorityCmd::Undo() {
  NoteUndo();
  Apply(false);
}

}  // namespace caldrix
