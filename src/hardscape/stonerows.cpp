/*
 * Holds what stone objects of different kinds share: building their property rows, reading and
 * writing the values, and starting from tool points or an existing shape. A StoneKind supplies the
 * row ids and height limits that differ, and virtual calls such as SetKindProp and
 * TakeTemplateValues reach the kind's own fields. Changes to values end in ClampValues and a dirty
 * mark, and Update later lays the outline and calls Build.
 */
#include "hardscape/stoneobject.h"

#include <cmath>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix {

namespace {

constexpr uint32_t kRowsEditTitleText = 6445;
constexpr uint32_t kRowsModelCaptionText = 6329;
constexpr uint32_t kRowsOptionsGroupText = 6229;
constexpr uint32_t kRowsWidthText = 6373;
constexpr uint32_t kRowsHeightText = 6374;
constexpr uint32_t kRowsLengthText = 6086;
constexpr uint32_t kRowsElevationText = 6289;
constexpr uint32_t kRowsScaleEvenlyText = 6320;
constexpr uint32_t kRowsEditPointsText = 6286;
constexpr uint32_t kRowsCurveTypeText = 6121;
constexpr uint32_t kRowsCountText = 10086;
// Shown as it stands.
constexpr const char* kRowsInfoCaption = "Informace";
constexpr int32_t kRowsModelChooserType = 6;
constexpr int32_t kRowsLengthUnit = 1;

std::string RowsText(uint32_t id) { return GetResString(id); }

Prop RowsSizeRow(int32_t id, uint32_t caption, float value, float low, float high) {
  return Prop::MakeFloat(id, kRowsLengthUnit, value, 2, low, high, RowsText(caption), low, high, 1,
                         0);
}

}  // namespace

// Shared by the template and by placed objects, so both offer the same library folder and
// materials button.
Prop StoneObject::StoneModelRow(const StoneKind& kind, const std::string& path) {
  return Prop(kModelRow, path, kRowsModelChooserType, RowsText(kRowsModelCaptionText),
              kind.libraryFolder, RowsText(static_cast<uint32_t>(kind.nameText)), kind.typeId,
              kind.materialsCommand);
}

// Takes the kind as a parameter because the template is built without an object. The kind's own
// rows go between this call and AddTemplateTail.
void StoneObject::AddTemplateHead(std::vector<Prop>& props, const StoneKind& kind,
                                  const char* defaultPath) {
  props.push_back(MakeTemplateTitle(RowsText(static_cast<uint32_t>(kind.nameText)), kind.titleRow));
  AppendObjectTemplate(props);
  props.push_back(
      Prop(kind.modelGroupRow, RowsText(kRowsModelCaptionText), Prop::kGroup, "1", kind.typeName));
  Prop model = StoneModelRow(kind, defaultPath);
  // The one difference from the model row of a placed object.
  model.int2 = 0;
  props.push_back(model);
}

void StoneObject::AddTemplateTail(std::vector<Prop>& props, const StoneKind& kind) {
  props.push_back(Prop(kind.optionsGroupRow, RowsText(kRowsOptionsGroupText), Prop::kGroup, "1",
                       kind.typeName));
  props.push_back(Prop(kind.editPointsRow, RowsText(kRowsEditPointsText), Prop::kToggle));
  props.push_back(Prop(kind.shapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(
      Prop::MakeInt(kind.pointTypeRow, 1, Prop::kCurveType, RowsText(kRowsCurveTypeText)));
}

void StoneObject::PutStoneHead(std::vector<Prop>& props) {
  // A list that already has rows gets no second title.
  if (props.empty()) {
    PutProp(props,
            Prop::MakeSimple(kind_.titleRow, Prop::kTitle,
                             FillTextPlaceholder(RowsText(kRowsEditTitleText),
                                                 RowsText(static_cast<uint32_t>(kind_.nameText)))));
  }
  PutProp(props, Prop(kind_.modelGroupRow, RowsText(kRowsModelCaptionText), Prop::kGroup, "1",
                      kind_.typeName));
  PutProp(props, StoneModelRow(kind_, GetModelPath()));
  // Opens the options group last, so the size rows and the kind's rows put after this call follow
  // it.
  PutProp(props, Prop(kind_.optionsGroupRow, RowsText(kRowsOptionsGroupText), Prop::kGroup, "1",
                      GetTypeName()));
}

void StoneObject::PutStoneSizeRows(std::vector<Prop>& props) {
  PutProp(props, RowsSizeRow(kWidthRow, kRowsWidthText, size.x, kMinSize, kMaxSize));
  // Height limits come from the kind, while width and length share the common limits.
  PutProp(props,
          RowsSizeRow(kHeightRow, kRowsHeightText, size.y, kind_.minHeight, kind_.maxHeight));
  PutProp(props, RowsSizeRow(kLengthRow, kRowsLengthText, size.z, kMinSize, kMaxSize));
}

void StoneObject::PutStoneElevationRow(std::vector<Prop>& props) {
  PutProp(props, Prop::MakeFloat(kind_.elevationRow, kRowsLengthUnit, elevation, 0, -kMaxElevation,
                                 kMaxElevation, RowsText(kRowsElevationText), 0, 360, 1, 0));
}

void StoneObject::PutStoneScaleEvenlyRow(std::vector<Prop>& props) {
  PutProp(props, Prop::MakeCheck(kind_.scaleEvenlyRow, scaleEvenly ? 1 : 0,
                                 RowsText(kRowsScaleEvenlyText)));
}

void StoneObject::PutStoneTail(std::vector<Prop>& props) {
  PutProp(props, Prop(kind_.editPointsRow, RowsText(kRowsEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kind_.shapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(kind_.pointTypeRow, outline.GetCommonPointType(), Prop::kCurveType,
                               RowsText(kRowsCurveTypeText)));
  PutProp(props, Prop(kind_.infoGroupRow, kRowsInfoCaption, Prop::kGroup, "0", GetTypeName()));
  // Count and length are results of the last Build, so these rows lag behind a change until Update
  // has run.
  PutProp(props, Prop(kind_.countRow, std::to_string(stoneCount), Prop::kStatic,
                      RowsText(kRowsCountText)));
  PutProp(props, Prop(kind_.lengthInfoRow, FormatUnitValue(kRowsLengthUnit, length, 0),
                      Prop::kStatic, RowsText(kRowsLengthText)));
}

// Answers the rows shared by the kinds; false tells GetProp to try the model row and then the
// kind. The ids held in kind_ are run-time values, hence a chain of tests and not a switch.
bool StoneObject::GetStoneProp(int32_t id, std::string& value, PropExtra& side) {
  if (id == kWidthRow || id == kHeightRow || id == kLengthRow) {
    GetSizeRow(id, value, side);
  } else if (id == kind_.scaleEvenlyRow) {
    GetScaleEvenlyRow(value, side);
  } else if (id == kind_.elevationRow) {
    value = FormatFixed(elevation, 6);
  } else if (id == kind_.pointTypeRow) {
    outline.GetPointTypeText(value, side);
  } else {
    return false;
  }
  return true;
}

bool StoneObject::SetStoneProp(int32_t id, const std::string& value, PropExtra* extra) {
  const double parsed = ParseCDouble(value);
  // Text that parses to infinity or NaN counts as 0, which ClampValues then raises where a row's
  // minimum is higher.
  const float number = std::isfinite(parsed) ? static_cast<float>(parsed) : 0.0f;
  if (id == kWidthRow || id == kHeightRow || id == kLengthRow) {
    SetSizeRow(id, number, extra, kind_.minHeight, kind_.maxHeight);
  } else if (id == kind_.scaleEvenlyRow) {
    SetScaleEvenlyRow(ParseCInteger(value) > 0, extra, kind_.minHeight, kind_.maxHeight);
  } else if (id == kind_.elevationRow) {
    elevation = number;
  } else if (id == kind_.pointTypeRow) {
    // A refused point type still returns true, since the row was recognised, but skips the
    // clamping and the rebuild.
    if (!outline.SetPointTypeFromText(value, extra)) return true;
  } else {
    return false;
  }
  // Clamped before the object is marked dirty, so that Build works with values in range.
  ClampValues();
  MarkDirty(kDirtyFull);
  return true;
}

// Tries the shared rows, then the model row, then the kind's own rows; an id that none of them
// knows changes nothing.
void StoneObject::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (SetStoneProp(id, value, extra)) return;
  if (id == kModelRow) {
    // Runs while the old model is still in place; SetModel below replaces it.
    SetModelRowUndo(extra);
    if (extra) TakeModelRowExtras(*extra);
    SetModel(value);
    // No dirty mark follows here: that is left to SetModel, which in StonePath sets it once the
    // stone has been taken.
    ClampValues();
    return;
  }
  const double parsed = ParseCDouble(value);
  const float number = std::isfinite(parsed) ? static_cast<float>(parsed) : 0.0f;
  if (!SetKindProp(id, value, number)) return;
  ClampValues();
  MarkDirty(kDirtyFull);
}

void StoneObject::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Stands in when the caller passes no extras, so the helpers below can take a reference without
  // testing for null.
  PropExtra scratch;
  PropExtra& side = extra ? *extra : scratch;
  if (GetStoneProp(id, value, side)) return;
  if (id == kModelRow) {
    GetModelRow(value, side);
    KeepModelRowExtras(side);
    return;
  }
  GetKindProp(id, value);
}

void StoneObject::TakeTemplateModel(const std::vector<Prop>& values, const char* defaultPath) {
  // Zero asks SetModel for the model's natural size, as in StonePath::TakeTemplateValues.
  size = {0, 0, 0};
  const std::string path = TemplateText(values, kModelRow);
  SetModel(path.empty() ? defaultPath : path);
}

void StoneObject::InitFromToolPoints(const std::vector<Point3>& points,
                                     const std::vector<int32_t>& types, bool closed,
                                     const std::vector<Prop>& values) {
  // The identity matrix leaves the points in the coordinates they were picked in.
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  TakeTemplateValues(values);
  // Comes after the template values, which are taken over unchecked.
  ClampValues();
  MarkDirty(kDirtyFull);
}

void StoneObject::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                            const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  outline.allowHoles = false;
  // Drops holes that the copied shape brought along.
  outline.RemoveHoles();
  // With an empty list the object keeps its present model, spacing and other settings and takes
  // over the outline alone.
  if (!values.empty()) TakeTemplateValues(values);
  ClampValues();
  MarkDirty(kDirtyFull);
}

void StoneObject::Update() {
  LayOutline();
  // During a change the outline is still laid, but the stones wait: the composite, count and
  // length stay as the last Build left them.
  if (IsInChange()) return;
  Build();
}

void StoneObject::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = GetSourcePath();
  textId = kind_.nameText;
}

}  // namespace caldrix
