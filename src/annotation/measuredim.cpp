/*
 * Handles the text box, picking, page title and stored outline that measuring dimensions have in
 * common. A kind lays its text out in a fixed order: StartTextPlacement empties the box, the kind
 * sets textPos, and PlaceTextBox builds the box from it. Pick and SegmentPointNearText then read
 * that box.
 */
#include "annotation/measuredim.h"

#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/lines.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/prop.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr uint32_t kMeasureEditTitle = 6445;

}  // namespace

MeasureDim::MeasureDim(const ObjectRef& handle, int align, uint32_t nameText, int32_t titleRow)
    : CadAnnotation(handle), DimensionLook(align), nameText_(nameText), titleRow_(titleRow) {
  measures_ = true;
}

MeasureDim::~MeasureDim() = default;

void MeasureDim::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = static_cast<int32_t>(nameText_);
}

void MeasureDim::GetProps(std::vector<Prop>& props) {
  // A list that already has rows gets no second title.
  if (props.empty())
    props.push_back(
        Prop::MakeSimple(titleRow_, Prop::kTitle, FormatResString(kMeasureEditTitle, nameText_)));
  PutRows(props, text.SaveToHex(), true);
}

void MeasureDim::Pick(PickRecord& pick) { PickOutlineOrText(pick, textBox); }

void MeasureDim::SaveOutlineAndUnits(PersistStream& stream) {
  outline.SaveCurves(stream);
  stream.WriteInt("Units", units);
}

void MeasureDim::LoadOutlineAndUnits(PersistStream& stream) {
  // Reads in the order in which SaveOutlineAndUnits writes; the two must change together.
  outline.LoadCurves(stream);
  int32_t unitChoice = units;
  stream.ReadInt("Units", unitChoice);
  units = unitChoice;
}

void MeasureDim::PlaceTextBox(Matrix box) {
  // The matrix is a copy, so the caller's stays unmoved.
  box.Translate(textPos);
  textBox = {Point3{0, 0, 0}, Point3{1, 0, 0}, Point3{1, 0, -1}, Point3{0, 0, -1}};
  box.TransformPoints(textBox.data(), 4);
  for (const Point3& q : textBox) Bounds.AddPoint(q);
}

bool MeasureDim::StartTextPlacement() {
  // Cleared before the empty check, so that a removed text leaves no old box to pick.
  textBox.clear();
  if (displayText.empty()) {
    textPos = {};
    textAngle = 0.0f;
    return false;
  }
  // An existing layout is reused.
  if (!displayText.HasLayout()) displayText.BuildGlyphRuns(nullptr, 1.0f, 1.0f, false);
  return true;
}

Point3 MeasureDim::SegmentPointNearText(const Point3& a, const Point3& b) const {
  Box3 box;
  for (const Point3& q : textBox) box.AddPoint(q);
  const Point3 centre{(box.minX + box.maxX) / 2.0f, (box.minY + box.maxY) / 2.0f,
                      (box.minZ + box.maxZ) / 2.0f};
  Point3 nearest = a;
  ClosestPointOnSegment(nearest, centre, a, b, nullptr, true);
  return nearest;
}

}  // namespace caldrix
