/*
 * Carries out the menu commands that act on the selection or on the whole design. Grouping, symbol
 * breaking, aligning and drawing order build a command and pass it through Execute to the scene
 * host. The selection commands change the selected state directly and afterwards record the
 * difference from the earlier selection; those that look for matching objects share
 * SelectMatching. Mirroring stands apart: it changes the objects in place, without a command, and
 * empties the undo list first.
 */
#include "scene/commands/editcommands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "objects/cmd.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/transformobj.h"
#include "objects/transformobjcmd.h"
#include "objects/typeids.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/plantsearchfilter.h"
#include "persist/settings.h"
#include "platform/text.h"
#include "scene/commands/breakcadsymbolcmd.h"
#include "scene/commands/changerenderprioritycmd.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/commandhelpers.h"
#include "scene/commands/groupcmd.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrSelectGroupedToo = 1809;
constexpr uint32_t kStrMirrorQuestion = 7150;

// Selection commands take only what the user can reach: not hidden, not on a locked layer.
bool IsUsable(const Object& object) {
  return (object.flags & (Object::kHidden | Object::kLocked)) == 0;
}

// A group index of -1 marks an object that is in no group.
bool IsTopLevel(const Object& object) { return object.group.Index == -1; }

bool Listed(const std::vector<Object*>& list, const Object* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// Selects the matching objects that sit in groups too when the user says so.
void AskAboutGrouped(const std::vector<Object*>& grouped) {
  // Without grouped matches the question is skipped; otherwise one answer covers the entire list.
  if (grouped.empty()) return;
  if (ShowMessageById(kStrSelectGroupedToo, MessageKind::kQuestionYesNo) != kAnswerYes) return;
  for (Object* object : grouped) object->SetSelected(true);
}

// The selection commands' common course: remember the selection, clear it, select every
// usable object `matches` accepts (top-level ones at once, grouped ones after the question),
// and record the change as one step.
template <typename Matches>
void SelectMatching(Scene& scene, const Matches& matches) {
  std::vector<Object*> previous;
  // Has to be read before the selection is cleared, because the recorded step starts from it. For
  // the same reason a caller whose test depends on the selection must gather what it needs
  // beforehand, as SelectSimilar does with its keys.
  scene.GetSelectedObjects(previous, true);
  scene.ClearSelection();
  std::vector<Object*> grouped;
  {
    // The batch ends with this block, so it is closed before the question about grouped objects
    // comes up.
    ObjectListBatch batch(scene.Objects());
    const std::vector<Object*>& order = scene.Objects().UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      Object* object = order[i];
      if (!IsUsable(*object) || !matches(*object)) continue;
      if (IsTopLevel(*object)) {
        object->SetSelected(true);
      } else {
        grouped.push_back(object);
      }
    }
  }
  AskAboutGrouped(grouped);
  scene.RecordSelectionChange(previous);
}

// A box passes when no minimum exceeds its maximum, so a flat box or a single point is valid.
bool IsValidBox(const Box3& b) { return b.minX <= b.maxX && b.minY <= b.maxY && b.minZ <= b.maxZ; }

void Execute(Scene& scene, std::unique_ptr<Cmd> command) {
  // The FromSelection builders can return null when there is nothing to do; such a result never
  // reaches the host.
  if (command) scene.Host().ExecuteCommand(std::move(command));
}

}  // namespace

// ---- Groups and symbols ---------------------------------------------------------------

void GroupSelection(Scene& scene) { Execute(scene, GroupCmd::FromSelection(scene)); }

void UngroupSelection(Scene& scene) { Execute(scene, UngroupCmd::FromSelection(scene)); }

void BreakSymbols(Scene& scene) { Execute(scene, BreakCadSymbolCmd::FromSelection(scene)); }

// ---- Selection ------------------------------------------------------------------------

void SelectAllObjects(Scene& scene, bool select) {
  if (scene.SubObjectMode()) {
    std::vector<SubObjectEntry> previous;
    scene.GetSelectedSubObjects(previous);
    std::vector<Object*> selected;
    scene.GetSelectedObjects(selected, false);
    std::vector<int32_t> ids;
    // Only the points change here; the objects that own them stay selected.
    for (Object* object : selected) {
      ids.clear();
      object->ListSubObjects(ids);
      for (int32_t id : ids) object->SelectSubObject(id, select);
    }
    // The points were switched on the objects themselves, so the scene is told of the change
    // before the step is recorded.
    scene.MarkSelectionChanged();
    scene.RecordSubSelectionChange(previous);
    return;
  }
  std::vector<Object*> previous;
  scene.GetSelectedObjects(previous, true);
  scene.ClearSelection();
  // Deselecting needs no more than the clearing above; both cases go on to record the step.
  if (select) {
    ObjectListBatch batch(scene.Objects());
    const std::vector<Object*>& order = scene.Objects().UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      Object* object = order[i];
      // Groups themselves are left out, but their members are taken without a question, unlike in
      // SelectMatching.
      if (IsUsable(*object) && !(object->flags & Object::kSystemObject) &&
          !object->IsKindOf(Group::TypeId)) {
        object->SetSelected(true);
      }
    }
  }
  scene.RecordSelectionChange(previous);
}

void SelectSimilar(Scene& scene) {
  if (scene.SubObjectMode()) return;
  // Kind and name must match within the same key. With kind 1 "oak" and kind 2 "slab" selected, an
  // object of kind 1 named "slab" is not similar.
  struct Key {
    int32_t typeId;
    std::string name;
  };
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, true);
  std::vector<Key> keys;
  for (Object* object : selected) {
    keys.push_back({object->GetTypeId(), GetFileTitle(object->GetSourcePath())});
  }
  SelectMatching(scene, [&keys](Object& object) {
    const int32_t typeId = object.GetTypeId();
    const std::string name = GetFileTitle(object.GetSourcePath());
    return std::any_of(keys.begin(), keys.end(), [&](const Key& key) {
      return key.typeId == typeId && platform::EqualsNoCase(key.name, name);
    });
  });
}

void SelectPlants(Scene& scene) {
  if (scene.SubObjectMode()) return;
  CommandEnv& env = GetCommandEnv();
  // Leaving here, before SelectMatching clears anything, keeps the selection as it was.
  if (!env.ShowPlantSelectDialog()) return;
  const Settings* settings = Settings::Global();
  // Read after the dialog and held as a copy; without settings or a stored filter, a default
  // filter applies.
  const PlantSearchFilter filter =
      settings && settings->PlantSearchFilter ? *settings->PlantSearchFilter : PlantSearchFilter{};
  SelectMatching(scene, [&env, &filter](Object& object) {
    return (object.IsKindOf(kPlantTypeId) || object.IsKindOf(kPhotoPlantTypeId)) &&
           env.PlantMatchesFilter(object, filter);
  });
}

void SelectByType(Scene& scene, int32_t typeId) {
  if (scene.SubObjectMode()) return;
  SelectMatching(scene, [typeId](Object& object) { return object.GetTypeId() == typeId; });
}

// ---- Arrange --------------------------------------------------------------------------

void AlignSelection(Scene& scene, int32_t mode, int32_t commandId) {
  // The range test matters because the switch below treats each value it does not list as mode 7.
  if (scene.SubObjectMode() || mode < 0 || mode > 7) return;
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  // An object whose host is selected too moves with its host: a translation of its own
  // would move it twice.
  std::vector<Object*> list;
  Box3 bounds;
  Box3 centres;
  for (Object* object : selected) {
    if (!object->IsSelected()) continue;
    if (object->HasHost() && Listed(selected, object->GetHost())) continue;
    list.push_back(object);
    const Box3 box = object->GetSelectionBox();
    if (IsValidBox(box)) {
      bounds.AddPoint(box.Min());
      bounds.AddPoint(box.Max());
    }
    // Counted even when the box is not valid, so the centre range used for distributing covers
    // each listed object.
    centres.AddPoint(object->GetCenter());
  }
  if (list.size() < 2) return;
  // Distribution assigns places by index, so the list is first put in order of centre. Objects
  // then keep their sequence along the axis, and equal centres keep the order of the selection.
  if (mode == 6 || mode == 7) {
    const bool byX = mode == 6;
    std::vector<std::pair<float, Object*>> keyed;
    for (Object* object : list) {
      const Point3 c = object->GetCenter();
      keyed.emplace_back(byX ? c.x : c.z, object);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
  }

  // The return for fewer than two objects keeps this divisor at 1 or more.
  const float n1 = static_cast<float>(list.size() - 1);
  std::vector<std::unique_ptr<TransformObj>> records;
  for (size_t i = 0; i < list.size(); ++i) {
    Object* object = list[i];
    // Grouped objects keep their places in the group: all move by the group's box.
    const Box3 box = (IsTopLevel(*object) ? object : GetOutermostGroup(object))->GetSelectionBox();
    const float midX = (box.minX + box.maxX) / 2;
    const float midZ = (box.minZ + box.maxZ) / 2;
    const float at = static_cast<float>(i);
    float dx = 0.0f;
    float dz = 0.0f;
    // With bounds from 0 to 10 in x and a box from 2 to 4, mode 0 moves by 0 - 2 = -2, mode 1 by 5
    // - 3 = 2 and mode 2 by 10 - 4 = 6. Modes 3 to 5 do the same in z, where the top is the larger
    // value.
    switch (mode) {
      case 0:
        dx = bounds.minX - box.minX;
        break;
      case 1:
        dx = (bounds.minX + bounds.maxX) / 2 - midX;
        break;
      case 2:
        dx = bounds.maxX - box.maxX;
        break;
      case 3:
        dz = bounds.maxZ - box.maxZ;
        break;
      case 4:
        dz = (bounds.minZ + bounds.maxZ) / 2 - midZ;
        break;
      case 5:
        dz = bounds.minZ - box.minZ;
        break;
      case 6:
        // Places are evenly spaced between the outermost centres. For centres 0, 2 and 10 the step
        // is 10 / 2 = 5, so the places are 0, 5 and 10, and a middle object whose box is centred
        // on 2 moves by 3.
        dx = centres.minX + (centres.maxX - centres.minX) / n1 * at - midX;
        break;
      default:
        dz = centres.minZ + (centres.maxZ - centres.minZ) / n1 * at - midZ;
        break;
    }
    std::unique_ptr<TranslateObj> record(object->NewTranslateObj());
    // An object that supplies no translation record is left out, and the others still move.
    if (!record) continue;
    record->delta = {dx, 0.0f, dz};
    record->flag = false;
    records.push_back(std::move(record));
  }
  Execute(scene, std::make_unique<TransformObjCmd>(commandId, std::move(records)));
}

void ChangeRenderOrderOfSelection(Scene& scene, int32_t commandId) {
  Execute(scene, ChangeRenderPriorityCmd::ForArrange(scene, commandId));
}

// ---- Whole design ---------------------------------------------------------------------

void MirrorDesign(DesignFile& design) {
  Scene& scene = design.scene();
  // Either way the question comes before anything is touched, so cancelling leaves the selection,
  // tool and undo list alone.
  if (scene.modified) {
    if (!design.QuerySaveChanges(kStrMirrorQuestion)) return;
  } else if (ShowMessageById(kStrMirrorQuestion, MessageKind::kQuestionYesNoCancel) ==
             kAnswerCancel) {
    return;
  }
  CommandWaitCursor wait;
  scene.ClearSelection();
  scene.SetSubObjectMode(false);
  detail::SelectMoveTool(scene);
  // Nothing before the mirror can be undone after it: the commands hold unmirrored states.
  scene.Host().ClearUndoList();

  float width = 0.0f;
  float depth = 0.0f;
  GetDrawingSize(design.settings(), width, depth);
  // Shifts the middle of the drawing to 0, flips x and shifts back. With width 100, x = 30 becomes
  // -20, then 20, then 70, which is 100 - 30.
  const float h = width / 2;
  Matrix mirror = Matrix::Identity;
  mirror.TranslateXYZ(-h, 0, 0);
  mirror.ScaleXYZ(-1, 1, 1);
  if (h != 0.0f) mirror.TranslateXYZ(h, 0, 0);
  {
    ObjectListBatch batch(scene.Objects());
    const std::vector<Object*>& order = scene.Objects().UpdateOrder();
    for (size_t i = 0; i < order.size(); ++i) {
      Object* object = order[i];
      // A hosted object follows its host, so mirroring it here as well would apply the change
      // twice.
      if (object->HasHost()) continue;
      object->BeginChange();
      object->TransformShape(mirror);
      object->EndChange();
    }
  }
  // No command runs for the mirror, so the change has to be reported here.
  GetCmdServices().NoteChange();
}

void RefreshEnvironment(Scene& scene) {
  scene.OnNotify(6);
  GetCommandEnv().RefreshRenderEnvironment();
}

}  // namespace caldrix
