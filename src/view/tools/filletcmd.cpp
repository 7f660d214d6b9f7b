/*
 * Rounds or bevels the corners of outlines as one undoable step. Each record holds a copy of an
 * outline, and Apply rebuilds the object from that copy, so a step of 3 followed by one of 5
 * leaves 5, not 8. Records and attached transforms have to be collected before the first Apply, or
 * Undo would return to an outline already changed.
 */
#include "view/tools/filletcmd.h"

#include <algorithm>
#include <utility>

#include "objects/object.h"
#include "objects/sceneservices.h"
#include "outline/shape.h"

namespace caldrix {

FilletRecord MakeFilletRecord(Object& object) {
  FilletRecord record;
  const Shape* shape = object.GetShape();
  if (!shape) return record;
  record.object = &object;
  record.start = std::make_unique<Shape>(shape->shapeIndex);
  // The copy keeps the source's shapeIndex, since that index is part of every sub-object id.
  record.start->CopyFrom(*shape, shape->shapeIndex);
  return record;
}

void CollectAttachedTransforms(const std::vector<FilletRecord>& records,
                               std::vector<AttachedTransform>& out) {
  std::vector<Object*> attached;
  for (const FilletRecord& record : records) {
    if (record.object) record.object->ListAttached(attached, -1);
  }
  for (Object* object : attached) {
    // Two rounded hosts may list the same object. The transform saved first stays and later ones
    // are skipped.
    const bool listed = std::any_of(out.begin(), out.end(), [object](const AttachedTransform& a) {
      return a.object == object;
    });
    if (object && !listed) out.push_back({object, object->GetXform()});
  }
}

FilletCmd::FilletCmd(std::vector<FilletRecord> records, std::vector<AttachedTransform> attached,
                     float size, bool drag, bool bevel)
    : Cmd(bevel ? kBevelText : kRoundText, kMergeNone),
      records_(std::move(records)),
      attached_(std::move(attached)),
      size_(size),
      drag_(drag),
      bevel_(bevel) {}

FilletCmd::~FilletCmd() = default;

void FilletCmd::Apply(const std::vector<FilletRecord>& records,
                      const std::vector<AttachedTransform>& attached, float size, bool drag,
                      bool bevel) {
  for (const FilletRecord& record : records) {
    if (record.object && record.start)
      record.object->FilletCorners(*record.start, size, drag, bevel);
  }
  // A host whose outline changed may have moved what stands on it.
  for (const AttachedTransform& a : attached) a.object->SetXform(a.xform);
}

void FilletCmd::Do() {
  NoteDo();
  Apply(records_, attached_, size_, drag_, bevel_);
  GetSceneServices().MarkSelectionChanged();
}

// Passes drag as true even when the size was typed, because a size of 0 stands for no change only
// as a drag size.
void FilletCmd::Undo() {
  NoteUndo();
  // A drag step of 0 gives back each start outline unchanged.
  Apply(records_, attached_, 0.0f, true, bevel_);
  GetSceneServices().MarkSelectionChanged();
}

}  // namespace caldrix
