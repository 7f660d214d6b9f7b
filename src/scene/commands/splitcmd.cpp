/*
 * Splits an object by exchanging it for two copies prepared in the constructor. Do takes the
 * source and its attached objects out of the scene and puts the parts and attached copies in; Undo
 * reverses that. The done_ flag tells which of the two sets is in the scene, and the destructor
 * hands over the other.
 */
#include "scene/commands/splitcmd.h"

#include <algorithm>

#include "foundation/curves/subobjectid.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "outline/shape.h"
#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// Deletes `ids` (highest first, so no deletion shifts the points still to delete) from
// `shape`; the copies need no undo records.
void DeletePoints(Shape& shape, std::vector<int32_t> ids) {
  std::sort(ids.begin(), ids.end(), [](int32_t a, int32_t b) { return a > b; });
  shape.DeletePoints(ids, nullptr);
}

// A copy of `source` carrying `outline`; null when the object cannot be copied.
Object* CopyWithOutline(Object* source, const Shape& outline) {
  Object* copy = CloneObject(source);
  if (copy) copy->TakeShape(outline, copy->GetTypeId(), {});
  return copy;
}

}  // namespace

SplitCmd::SplitCmd(Scene& scene, const std::vector<SubObjectEntry>& subSelection)
    : Cmd(kStringId, kMergeNone), scene_(scene), subSelection_(subSelection) {
  // An early return leaves both parts null, so valid() is false and Do changes nothing.
  if (subSelection_.empty() || !subSelection_.front().object) return;
  source_ = subSelection_.front().object;
  const int32_t splitId = subSelection_.front().id;
  Shape* outline = source_->GetShape();
  if (!outline) return;
  source_->ListAttached(attached_, -1);

  Shape a(outline->shapeIndex);
  Shape b(outline->shapeIndex);
  a.CopyFrom(*outline, outline->shapeIndex);
  b.CopyFrom(*outline, outline->shapeIndex);
  std::vector<int32_t> after;
  std::vector<int32_t> before;
  // Both copies start with the full outline and lose one side each. With points P0 to P4 split at
  // P2, part A drops P3 and P4, part B drops P0 and P1, and both keep P2.
  outline->GetSplitIds(splitId, after, before);
  DeletePoints(a, after);
  DeletePoints(b, before);
  partA_ = CopyWithOutline(source_, a);
  partB_ = CopyWithOutline(source_, b);
  if (!valid()) return;
  // Needs both parts to exist, since each attached object is copied onto one of them.
  attachedCopies_ = detail::CopyAttachedOnto(attached_, {partA_, partB_});
}

SplitCmd::~SplitCmd() {
  if (done_) {
    HandOver(source_);
    HandOver(attached_);
  } else {
    HandOver(partA_);
    HandOver(partB_);
    HandOver(attachedCopies_);
  }
}

std::unique_ptr<SplitCmd> SplitCmd::FromSelection(Scene& scene) {
  if (!scene.SubObjectMode()) return nullptr;
  std::vector<SubObjectEntry> selected;
  scene.GetSelectedSubObjects(selected);
  // The size test comes first because front() must not be called on an empty list.
  if (selected.size() != 1 || !selected.front().object->CanSplitAt(selected.front().id)) {
    return nullptr;
  }
  auto command = std::make_unique<SplitCmd>(scene, selected);
  if (!command->valid()) return nullptr;
  return command;
}

void SplitCmd::Do() {
  NoteDo();
  // A second Do without an Undo between them must not add the parts twice.
  if (done_ || !valid()) return;
  scene_.RemoveObject(source_);
  for (Object* object : attached_) scene_.RemoveObject(object);
  scene_.AddObject(partA_);
  scene_.AddObject(partB_);
  for (Object* object : attachedCopies_) scene_.AddObject(object);
  done_ = true;
  scene_.ClearSubSelection(&subSelection_);
}

void SplitCmd::Undo() {
  NoteUndo();
  if (!done_) return;
  scene_.RemoveObject(partA_);
  scene_.RemoveObject(partB_);
  for (Object* object : attachedCopies_) scene_.RemoveObject(object);
  scene_.AddObject(source_);
  for (Object* object : attached_) scene_.AddObject(object);
  done_ = false;
  // The saved points lie on the source, which is back in the scene by now.
  scene_.AddSubSelection(subSelection_);
}

}  // namespace caldrix
