/*
 * Changes the advanced display flags and the plan shadow size of several objects in one undoable
 * step. The constructor does all the deciding: it works out each object's new values from the
 * dialog's boxes and records old and new side by side. Do and Undo only write one side of these
 * records back, finding the objects by handle and skipping those that no longer resolve.
 */
#include "scene/commands/advobjectpropscmd.h"

#include <cmath>

#include "objects/group.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

struct BoxRule {
  uint32_t bit;
  // The capability bit the object needs for the box to apply (0: every kind).
  uint32_t capability;
};

// Indexed by box number, so the order has to match the command's box constants. The last two boxes
// depend on the same capability.
constexpr BoxRule kRules[AdvObjectPropsCmd::kBoxCount] = {
    {Object::kAdvShowInPlan, 0},
    {Object::kAdvAbsoluteHeight, Object::kCapAbsoluteHeight},
    {Object::kAdvAnimation, Object::kCapAnimation},
    {Object::kAdvBlockSnow, Object::kCapBlockSnow},
    {Object::kAdvBlockGrass, Object::kCapBlockGrass},
    {Object::kAdvMaterialsList, Object::kCapMaterialsList},
    {Object::kAdvShowInPerspective, Object::kCapPerspective},
    {Object::kAdvCastShadows, Object::kCapCastShadows},
    {Object::kAdvReceiveShadows, Object::kCapReceiveShadows},
    {Object::kAdvReceiveSnow, Object::kCapReceiveSnow},
    {Object::kAdvPlanShadow, Object::kCapPlanShadow},
    {Object::kAdvOwnPlanShadowSize, Object::kCapPlanShadow},
};

// The mixed state matches neither test, so each object keeps its own bit when the selection
// disagrees.
void ApplyBox(uint32_t& flags, AdvObjectPropsCmd::Check state, uint32_t bit) {
  if (state == AdvObjectPropsCmd::Check::kTicked) flags |= bit;
  if (state == AdvObjectPropsCmd::Check::kUnticked) flags &= ~bit;
}

}  // namespace

AdvObjectPropsCmd::AdvObjectPropsCmd(Scene& scene, const std::vector<Object*>& objects,
                                     const Choices& choices)
    : Cmd(kStringId, kMergeNone), scene_(scene) {
  // Noted before Do can deselect anything, so that Undo has the full selection to return to.
  scene.GetSelectedObjects(selection_, true);
  for (Object* object : objects) {
    if (!object) continue;
    // The choices are worked out on copies; the object itself stays unchanged until Do.
    uint32_t a = object->advFlags;
    float size = object->GetPlanShadowOffset();
    const uint32_t caps = object->flags;
    for (int box = 0; box < kBoxCount; ++box) {
      const BoxRule& rule = kRules[box];
      // A box the object has no capability for leaves its bit alone, even when it was ticked for
      // other objects in the selection.
      if (rule.capability != 0 && !(caps & rule.capability)) continue;
      if (box == kReceiveSnow && (caps & Object::kCapNoReceiveSnow)) continue;
      if (box == kOwnPlanShadowSize) {
        // While this box is mixed, the size typed in the dialog is ignored as well, and each
        // object keeps its own.
        if (choices.boxes[box] == Check::kMixed) continue;
        if (choices.planShadowSize) size = *choices.planShadowSize;
      }
      ApplyBox(a, choices.boxes[box], rule.bit);
    }
    // Every object stays shown in at least one kind of view.
    if (!(caps & Object::kCapPerspective)) {
      // An object that cannot appear in perspective keeps its plan bit even if that box was
      // unticked. One that can, and has lost both bits, gets the perspective bit back.
      a |= Object::kAdvShowInPlan;
    } else if (!(a & (Object::kAdvShowInPlan | Object::kAdvShowInPerspective))) {
      a |= Object::kAdvShowInPerspective;
    }
    // Objects that would end up the same get no record, so Do and Undo never touch them. Sizes
    // closer than 0.00001 count as equal.
    if (a == object->advFlags && std::fabs(size - object->GetPlanShadowOffset()) < 1e-5f) continue;
    records_.push_back({object->handle, object->advFlags, object->GetPlanShadowOffset(), a, size});
  }
}

std::vector<Object*> AdvObjectPropsCmd::DialogObjects(Scene& scene) {
  std::vector<Object*> selected;
  scene.GetSelectedObjects(selected, false);
  std::vector<Object*> objects;
  // Groups are left out of the list.
  for (Object* object : selected) {
    if (!object->IsKindOf(Group::TypeId)) objects.push_back(object);
  }
  return objects;
}

void AdvObjectPropsCmd::Do() {
  NoteDo();
  const int32_t viewKind = scene_.Host().ActiveViewKind();
  for (const Record& record : records_) {
    Object* object = detail::ResolveObject(record.object);
    if (!object) continue;
    if (object->advFlags != record.newAdvFlags) {
      object->advFlags = record.newAdvFlags;
      object->MarkDirty(Object::kDirtyFull);
    }
    object->planShadowOffset = record.newOffset;
    // An object that just vanished from the active view must not stay selected there, where the
    // user could no longer see it.
    if (!object->IsShownInView(viewKind)) object->SetSelected(false);
  }
}

void AdvObjectPropsCmd::Undo() {
  // The protocol decides the modified flag: a design that was clean before this command is
  // clean again.
  NoteUndo();
  for (const Record& record : records_) {
    Object* object = detail::ResolveObject(record.object);
    if (!object) continue;
    if (object->advFlags != record.oldAdvFlags) {
      object->advFlags = record.oldAdvFlags;
      object->MarkDirty(Object::kDirtyFull);
    }
    object->planShadowOffset = record.oldOffset;
  }
  // Runs after the flags are back, so objects that Do hid and deselected are shown again before
  // they are selected.
  scene_.SelectObjects(selection_);
}

}  // namespace caldrix
