/*
 * Answers rows, turns, plan shadows and names for framed plan labels. A row id is offered to the
 * look, then to the frame, then compared with the point type row, and the first match ends the
 * search. Accepted row values and turns mark the label fully dirty.
 */
#include "annotation/framedlabel.h"

#include <string>

#include "scene/planshadows.h"

namespace caldrix {

FramedLabel::FramedLabel(const ObjectRef& handle, int align, int outline, float transparency,
                         uint32_t nameText)
    : CadAnnotation(handle),
      DimensionLook(align),
      LabelFrame(outline, transparency),
      nameText_(nameText) {
  // An opaque fill under the text shades the plan like any drawn face.
  flags |= kCapPlanShadow;
  outlineLine.closed = true;
}

FramedLabel::~FramedLabel() = default;

void FramedLabel::QueuePlanShadows(PlanShadows& shadows) {
  look_.QueueShadow(shadows, fillTransp, OutlineLook::kNoElevation);
}

void FramedLabel::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = static_cast<int32_t>(nameText_);
}

void FramedLabel::RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                              float baseAngle, float deltaAngle) {
  // The turn from the base angle goes into the kind's own text field, so the base class gets 0 as
  // its base angle and only the delta.
  TextTurn() = TurnedTextDegrees(baseAngle, deltaAngle);
  CadAnnotation::RotateAbout(start, center, pivot, 0.0f, deltaAngle);
  MarkDirty(kDirtyFull);
}

bool FramedLabel::SetFramedRow(const DimensionRowIds& rows, const LabelFrameRowIds& frame,
                               int32_t pointTypeRow, int32_t id, const std::string& value,
                               const PropExtra* extra) {
  if (SetLookRow(rows, id, value, extra) || SetFrameRow(frame, id, value)) {
    MarkDirty(kDirtyFull);
    return true;
  }
  if (id != pointTypeRow) return false;
  // A refused text still answers true, because the row is this label's; only an accepted one marks
  // it dirty.
  if (outline.SetPointTypeFromText(value, extra)) MarkDirty(kDirtyFull);
  return true;
}

bool FramedLabel::GetFramedRow(const DimensionRowIds& rows, const LabelFrameRowIds& frame,
                               int32_t pointTypeRow, int32_t id, std::string& value,
                               PropExtra* extra) const {
  if (GetLookRow(rows, id, value, extra) || GetFrameRow(frame, id, value)) return true;
  if (id != pointTypeRow) return false;
  // Receives the extra data when the caller wants none, and is then dropped.
  PropExtra list;
  outline.GetPointTypeText(value, extra ? *extra : list);
  return true;
}

int32_t FramedLabel::InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) {
  return CadObject::InsertShapePoint(position, id, undo);
}

}  // namespace caldrix
