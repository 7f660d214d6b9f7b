/*
 * Makes, reads and writes the rows that filled plan drawings have in common. The setters for
 * transparency, line style and curve type report whether a rebuild is due, and
 * FilledOutlineRows::Set turns that into a dirty mark on the owner. The struct holds references,
 * so it works directly on the owner's fields and must not outlive them. Opening an outline loses
 * its holes, so reading the closed row saves the curves and writing it can bring them back.
 */
#include "drawing/outlinerows.h"

#include <cmath>
#include <utility>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "materials/objectmaterial.h"
#include "objects/object.h"
#include "objects/rowvalues.h"
#include "outline/shape.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

constexpr uint32_t kTransparencyCaption = 6409;
constexpr int32_t kPercentUnit = 0;
// Values closer than this are the same value: no rebuild.
constexpr float kSameValue = 1e-5f;

}  // namespace

Prop MakeTransparencyRow(int32_t id, float transparency) {
  return Prop::MakeFloat(id, kPercentUnit, transparency, 0, 0.0f, 100.0f,
                         GetResString(kTransparencyCaption), 0.0f, 100.0f);
}

Prop MakeLineStyleRow(int32_t id, const LineStyle& style, const char* noLineFlag) {
  return Prop(id, LineStyleToText(style), Prop::kLineStyle, noLineFlag);
}

// A held 25 against a typed 25.000001 counts as equal, and the held value stays.
bool SetTransparencyText(float& transparency, const std::string& text) {
  const float number = RowValueNumber(text);
  if (std::fabs(number - transparency) < kSameValue) return false;
  transparency = number;
  return true;
}

// The text is taken over whatever the result is: a new colour at the same width is stored and
// still returns false.
bool SetLineStyleText(LineStyle& style, const std::string& text) {
  const float width = style.width;
  LineStyleFromText(style, text);
  return std::fabs(style.width - width) >= kSameValue;
}

void GetClosedText(const Shape& shape, std::string& value, PropExtra* extra) {
  const bool closed = !shape.curves.empty() && shape.curves[0]->closed;
  value = closed ? "1" : "0";
  // A single curve can be opened and closed again by its flag alone, so only an outline with holes
  // needs its bytes kept.
  if (extra && shape.curves.size() > 1) extra->SetText(SaveCurvesText(shape), 0);
}

void SetClosedText(Shape& shape, const std::string& value, const PropExtra* extra) {
  const std::string saved = extra ? extra->GetText(0) : std::string();
  // Saved bytes win over `value`, since they carry the holes and the curves' own flags.
  if (!saved.empty()) {
    LoadCurvesText(shape, saved);
    return;
  }
  const int64_t flag = ParseCInteger(value);
  // Holes need a closed curve around them, so they go before the first curve is opened.
  if (flag < 1) shape.RemoveHoles();
  if (!shape.curves.empty()) shape.SetFirstCurveClosed(flag > 0);
}

void GetCurveTypeText(const Shape& shape, std::string& value, PropExtra* extra) {
  PropExtra unused;
  // The shape wants a place for its undo data even when the caller has none; the local one is
  // thrown away.
  shape.GetPointTypeText(value, extra ? *extra : unused);
}

std::string SaveCurvesText(const Shape& shape) {
  DynMemStream bytes;
  {
    // The writer's block ends before the bytes are copied out, so its destructor has run by then.
    PersistStream out(&bytes, PersistStream::kWrite);
    shape.SaveCurves(out);
  }
  return {bytes.bytes().begin(), bytes.bytes().end()};
}

bool LoadCurvesText(Shape& shape, const std::string& bytes) {
  DynMemStream stream;
  stream.Write(bytes.data(), bytes.size());
  // Writing leaves the position at the end, and reading must begin at the start.
  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  return shape.LoadCurves(in);
}

void FilledOutlineRows::PutFillRows(std::vector<Prop>& props) const {
  std::vector<Prop> materialRows;
  material.GetProps(materialRows);
  for (Prop& row : materialRows) PutProp(props, std::move(row));
  PutProp(props, MakeTransparencyRow(kTransparencyRow, transparency));
  PutProp(props, MakeLineStyleRow(kLineStyleRow, lineStyle));
}

bool FilledOutlineRows::Get(int32_t id, std::string& value, PropExtra* extra) const {
  // The material is asked first, so an id it answers does not reach the tests below.
  if (material.GetProp(id, value, extra)) return true;
  if (id == kTransparencyRow) {
    value = FormatFixed(transparency, 6);
  } else if (id == kLineStyleRow) {
    value = LineStyleToText(lineStyle);
  } else if (id == closedRow) {
    GetClosedText(outline, value, extra);
  } else if (id == curveTypeRow) {
    GetCurveTypeText(outline, value, extra);
  } else {
    return false;
  }
  return true;
}

bool FilledOutlineRows::Set(Object& owner, int32_t id, const std::string& value,
                            PropExtra* extra) const {
  // A material row or the closed row counts as a change whatever its value; the other rows report
  // it themselves.
  bool changed = true;
  if (material.SetProp(id, value, extra)) {
    material.UpdateUVTransform();
  } else if (id == kTransparencyRow) {
    changed = SetTransparencyText(transparency, value);
  } else if (id == kLineStyleRow) {
    changed = SetLineStyleText(lineStyle, value);
  } else if (id == closedRow) {
    SetClosedText(outline, value, extra);
  } else if (id == curveTypeRow) {
    changed = outline.SetPointTypeFromText(value, extra);
  } else {
    // Leaves before MarkDirty, so the owner can try the id elsewhere without a needless rebuild.
    return false;
  }
  if (changed) owner.MarkDirty(Object::kDirtyFull);
  return true;
}

}  // namespace caldrix
