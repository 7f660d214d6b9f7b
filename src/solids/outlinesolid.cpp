/*
 * Maps the shared property rows onto an outline and its options, and turns moves, turns and
 * scalings into changes of the outline's matrix. The row ids come from the derived kind, so rows
 * are matched by comparison and unknown ones go on to GeomObj. Reading and writing the closed row
 * work as a pair: the read packs the curves into the undo data, the write unpacks them. Changes
 * made here end by marking the solid fully dirty.
 */
#include "solids/outlinesolid.h"

#include <algorithm>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/pivotmoves.h"
#include "objects/rowvalues.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kClosedText = 6265;
constexpr uint32_t kCurveTypesText = 6121;
constexpr uint32_t kTrianglesText = 6720;

Prop CheckRow(int32_t id, bool value, uint32_t caption) {
  return Prop::MakeCheck(id, value ? 1 : 0, GetResString(caption), "0");
}

Prop PointTypeRow(int32_t id, int32_t value) {
  return Prop::MakeInt(id, value, Prop::kCurveType, GetResString(kCurveTypesText), "1");
}

}  // namespace

OutlineSolid::OutlineSolid(const ObjectRef& handle, int32_t typeId, int32_t labelText,
                           const Rows& rows)
    : GeomObj(handle, typeId, labelText), rows_(rows) {
  flags &= ~kCapMaterialsList;
  outline.allowHoles = true;
}

// Curve 0 is the outer boundary and decides alone; the curves after it are holes.
bool OutlineSolid::IsOutlineClosed() const {
  return !outline.curves.empty() && outline.curves[0]->closed;
}

Prop OutlineSolid::CapsRow() const { return CheckRow(rows_.caps, AddCaps, kCapsText); }

Prop OutlineSolid::SmoothRow() const { return CheckRow(rows_.smooth, Smooth, kSmoothText); }

Prop OutlineSolid::ClosedRow() const {
  return CheckRow(rows_.closed, IsOutlineClosed(), kClosedText);
}

void OutlineSolid::RemoveRotationRows(std::vector<Prop>& props) {
  for (int32_t id : {kRotateXRow, kRotateYRow, kRotateZRow}) RemoveRowOf(props, id);
}

void OutlineSolid::PutEditingRows(std::vector<Prop>& props, const char* typeName) {
  PutProp(props, Prop(rows_.editPoints, GetResString(kEditPointsText), Prop::kToggle));
  PutProp(props, Prop(rows_.shapeOptions, "", Prop::kShapeOptions));
  PutProp(props, PointTypeRow(rows_.pointType, outline.GetCommonPointType()));
  PutProp(props, InfoGroupRow(rows_.infoGroup, typeName, true));
  PutProp(props, Prop(rows_.triangles, std::to_string(model().Root()->CountTriangles()),
                      Prop::kStatic, GetResString(kTrianglesText)));
}

void OutlineSolid::AppendTemplateEditingRows(std::vector<Prop>& props, const Rows& rows,
                                             int32_t pointType) {
  props.emplace_back(rows.editPoints, GetResString(kEditPointsText), Prop::kToggle);
  props.emplace_back(rows.shapeOptions, "", Prop::kShapeOptions);
  Prop type = PointTypeRow(rows.pointType, pointType);
  type.extra = "0";
  props.push_back(type);
}

// A handled row falls through to the dirty mark at the end; a row passed to GeomObj returns before
// it.
void OutlineSolid::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == rows_.caps) {
    AddCaps = RowValueWhole(value) > 0;
  } else if (id == rows_.smooth) {
    Smooth = RowValueWhole(value) > 0;
  } else if (id == rows_.closed) {
    if (extra && !extra->GetText().empty()) {
      // Undo or redo of this row: the whole outline as it was, holes included.
      const std::string bytes = extra->GetText();
      MemStream memory;
      memory.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
      PersistStream stream(&memory, PersistStream::kRead);
      outline.LoadCurves(stream);
    } else {
      const int32_t closed = RowValueWhole(value);
      // Holes need a closed boundary around them, so they go before the curve is opened.
      if (closed < 1) outline.RemoveHoles();
      if (!outline.curves.empty()) outline.curves[0]->SetClosed(closed > 0, false);
    }
  } else if (id == rows_.pointType) {
    // A refused point type leaves the solid as it was, without marking it dirty.
    if (!outline.SetPointTypeFromText(value, extra)) return;
  } else {
    GeomObj::SetProp(id, value, extra);
    return;
  }
  MarkDirty(kDirtyFull);
}

void OutlineSolid::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == rows_.caps) {
    value = AddCaps ? "1" : "0";
  } else if (id == rows_.smooth) {
    value = Smooth ? "1" : "0";
  } else if (id == rows_.closed) {
    value = IsOutlineClosed() ? "1" : "0";
    // With no holes the flag alone can restore the outline, so the extra data stays untouched and
    // SetProp goes by the value.
    if (extra && outline.curves.size() > 1) {
      // Opening deletes the holes; the saved outline brings them back on undo.
      DynMemStream memory;
      {
        // The inner scope ends the stream before its bytes are read.
        PersistStream stream(&memory, PersistStream::kWrite);
        outline.SaveCurves(stream);
      }
      extra->SetText(std::string(memory.bytes().begin(), memory.bytes().end()));
    }
  } else if (id == rows_.pointType) {
    // Stands in when the caller wants no undo data, since the call below needs a list to fill.
    PropExtra list;
    outline.GetPointTypeText(value, extra ? *extra : list);
  } else {
    GeomObj::GetProp(id, value, extra);
  }
}

void OutlineSolid::Draw() {
  GeomObj::Draw();
  if (!ShowsEditMarkers()) return;
  DrawExtras();
  DrawOutline(*this, outline);
}

void OutlineSolid::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                             const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  // Set again after the copy, so holes stay allowed whatever the source shape had.
  outline.allowHoles = true;
  if (!values.empty()) material.ApplyPropValues(values);
  MarkDirty(kDirtyFull);
}

// The matrix is rebuilt from the one at the start of the move, so `delta` is the whole distance so
// far: calls with 2 and then 5 end 5 away, not 7. `startPosition` and `snap` matter only to
// vertical moves, which GeomObj handles.
void OutlineSolid::TranslateFrom(const Matrix& start, const Point3& startPosition,
                                 const Point3& delta, bool vertical, bool snap) {
  if (vertical) {
    GeomObj::TranslateFrom(start, startPosition, delta, vertical, snap);
    return;
  }
  Matrix m = start;
  m.Translate(delta);
  outline.matrix = m;
  MarkDirty(kDirtyFull);
}

// As with moves, `deltaAngle` counts from the start placement, so repeated calls do not add up.
void OutlineSolid::RotateAbout(const Matrix& start, const Point3& center,
                               const Point3& /*startPoint*/, float /*baseAngle*/,
                               float deltaAngle) {
  outline.matrix = PlacementTurnedAboutY(start, center, deltaAngle);
  MarkDirty(kDirtyFull);
}

// Shifting the center to the origin and back keeps it fixed while the rest scales. The factor is
// the sum of base and delta: 1 and 0.5 give 1.5, which takes a point 2 from the center to 3. A sum
// of 1 on every axis leaves the placement unchanged.
void OutlineSolid::ScaleAbout(const Matrix& start, const Point3& center,
                              const Point3& /*startPoint*/, const Point3& baseScale,
                              const Point3& deltaScale) {
  Matrix m = start;
  m.Translate(-center);
  m.Scale(baseScale + deltaScale);
  m.Translate(center);
  outline.matrix = m;
  MarkDirty(kDirtyFull);
}

}  // namespace caldrix
