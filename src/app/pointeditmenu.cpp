/*
 * Derives the point-editing menu's texts, checks and enabled items from the current selection, the
 * undo list and the tool index. The selected points and selected objects are gathered first
 * because the later tests read both lists.
 */
#include "app/pointeditmenu.h"

#include <vector>

#include "objects/object.h"
#include "objects/undolist.h"
#include "platform/clipboard.h"
#include "platform/menu.h"
#include "scene/scene.h"

namespace caldrix {

void PreparePointEditMenu(platform::Menu& menu, Scene& scene, const UndoList& undo, int toolIndex) {
  std::vector<SubObjectEntry> points;
  scene.GetSelectedSubObjects(points);
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);

  menu.SetText(57643, undo.UndoMenuText());
  menu.Enable(57643, undo.UndoCommand() != nullptr);
  menu.SetText(57644, undo.RedoMenuText());
  menu.Enable(57644, undo.RedoCommand() != nullptr);

  // Tools 8 .. 12: the point tools (move, rotate, scale), corner rounding and bevel.
  const struct {
    int command;
    int tool;
  } kToolChecks[] = {{1701, 8}, {1704, 9}, {1705, 10}, {1710, 11}, {1711, 12}};
  // At most one of these is checked: tool 10 checks 1705 and clears the other four.
  for (const auto& check : kToolChecks) menu.Check(check.command, toolIndex == check.tool);
  menu.Check(1082, true);
  menu.Check(1084, scene.InsertPointsMode());

  menu.Enable(1007, !points.empty());
  menu.Enable(1004, !points.empty());

  const bool canTake = scene.CanLoadOutline();
  const bool canEdit = scene.CanSaveOutline();
  menu.Enable(1040, canTake);
  menu.Enable(1041, canEdit);
  menu.Enable(1087, canEdit);
  menu.Enable(1088, canTake && platform::Clipboard::Has(
                                   Scene::ClipboardFormat(Scene::kOutlineClipboardKind)));

  menu.Enable(1083, points.size() == 1 && points[0].object->CanSplitAt(points[0].id));
  // The size test must come first: it guarantees that points[1] exists. Two points of one object
  // never enable the join.
  menu.Enable(1085, points.size() == 2 && points[0].object != points[1].object &&
                        points[0].object->CanJoinWith(points[0].id, points[1]));

  // An empty selection starts as false, which disables both items. Otherwise a single object that
  // cannot be rounded or bevelled disables that item for the whole selection.
  bool round = !selected.empty();
  bool bevel = !selected.empty();
  for (Object* object : selected) {
    round = round && object->CanRoundCorners();
    bevel = bevel && object->CanBevelCorners();
  }
  menu.Enable(1710, round);
  menu.Enable(1711, bevel);
}

}  // namespace caldrix
