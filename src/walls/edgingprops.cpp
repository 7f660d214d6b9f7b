/*
 * Turns an edging into rows of a property list and takes edited rows back into its fields.
 * BuildPropTemplate fills the list of creation settings once, while GetProps lists a finished
 * edging's present values. SetProp and GetProp offer a row id to the material first, then to the
 * outline's shape rows, and last to the height row and the plain fields. An edit that changes
 * something ends in MarkDirty, which asks for the rebuild.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "walls/edging.h"
#include "walls/edgingpage.h"
#include "walls/linerows.h"

namespace caldrix {

namespace {

constexpr int32_t kEdgingAddTitleText = 6438;
constexpr int32_t kEdgingEditTitleText = 6445;
constexpr int32_t kEdgingMaterialGroupText = 6227;
constexpr int32_t kEdgingOptionsText = 6229;
constexpr int32_t kEdgingWidthText = 6425;
constexpr int32_t kEdgingClosedText = 6265;
constexpr int32_t kEdgingSwitchSidesText = 6395;
constexpr int32_t kEdgingHeightText = 6303;
constexpr int32_t kEdgingLengthUnit = 1;
constexpr int32_t kEdgingMaterialRowFlags = 3;

Prop EdgingGroup(int32_t id, int32_t text, bool open) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", "Edging");
}

// Template and live list both build the row here, so a new edging and a finished one are held to
// the same limits.
Prop EdgingWidthRow(float value) {
  return Prop::MakeFloat(Edging::kWidthRow, kEdgingLengthUnit, value, 2, Edging::kMinWidth,
                         Edging::kMaxWidth, GetResString(kEdgingWidthText), Edging::kMinWidth,
                         24.0f);
}

Prop EdgingHeightRow(float value) {
  return Prop::MakeFloat(Edging::kPointHeightRow, kEdgingLengthUnit, value, 2,
                         Edging::kMinPointHeight, Edging::kMaxPointHeight,
                         GetResString(kEdgingHeightText), Edging::kMinPointHeight, 36.0f);
}

constexpr LineShapeRows kEdgingShapeRows{Edging::kClosedRow, Edging::kPointTypeRow};
constexpr BoolFieldRow<Edging> kEdgingFlagRows[] = {
    {Edging::kSwitchSidesRow, &Edging::switchSides}};
constexpr FloatFieldRow<Edging> kEdgingNumberRows[] = {{Edging::kWidthRow, &Edging::width}};
// SetProp and GetProp share this table, so a plain field added to it can be both read and written
// without a branch of its own.
constexpr FieldRows<Edging> kEdgingFieldRows{kEdgingFlagRows, kEdgingNumberRows, {}, {}};

}  // namespace

void Edging::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template is left alone, so a repeated call does not add the rows twice or undo
  // settings changed in it.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kEdgingAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(EdgingGroup(kMaterialGroupRow, kEdgingMaterialGroupText, true));
  ViewMaterial::GetProps(kMaterialRow, kDefaultTexture, kLibraryFolders,
                         GetResString(kMaterialCaptionText), GetResString(kChooserText), props,
                         TypeId, nullptr, nullptr, kEdgingMaterialRowFlags);
  props.push_back(EdgingGroup(kOptionsGroupRow, kEdgingOptionsText, true));
  props.push_back(EdgingWidthRow(4.0f));
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow, 0);
  props.push_back(EdgingHeightRow(8.0f));
  RegisterPropTemplate(TypeId, &props);
}

void Edging::GetProps(std::vector<Prop>& props) {
  // A caller that has already put rows in the list keeps its own heading; the title is added just
  // to an empty one.
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kEdgingEditTitleText, kNameText), Prop::kTitle));
  props.push_back(EdgingGroup(kMaterialGroupRow, kEdgingMaterialGroupText, true));
  material.ListProps(props);
  props.push_back(EdgingGroup(kOptionsGroupRow, kEdgingOptionsText, true));
  props.push_back(EdgingWidthRow(width));
  props.push_back(Prop::MakeCheck(kClosedRow, IsClosed() ? 1 : 0, GetResString(kEdgingClosedText)));
  props.push_back(
      Prop::MakeCheck(kSwitchSidesRow, switchSides ? 1 : 0, GetResString(kEdgingSwitchSidesText)));
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow,
                      outline.GetCommonPointType());
  const float height = outline.GetCommonPointData(kHeightSlot);
  // Two marker values must not appear in the row as heights: kMixedValue becomes kNoSelection and
  // kNoPointValue becomes kNoValue. Anything else is a real height shared by the points.
  props.push_back(EdgingHeightRow(height == Shape::kMixedValue     ? Prop::kNoSelection
                                  : height == Shape::kNoPointValue ? Prop::kNoValue
                                                                   : height));
  AppendLengthInfoRows(props, kInfoGroupRow, kLengthRow, "Edging", outline.outline.GetPlanLength());
}

void Edging::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (material.SetProp(id, value, extra)) {
    // The new look shows at once, also while a drag holds the rebuild back.
    ApplyMaterial();
    MarkDirty(kDirtyFull);
    return;
  }
  // kOtherRow passes the id on to the tests below, kUnchanged ends the edit without a rebuild, and
  // other results fall through to the clamp.
  if (const PointRowSet set = SetLineShapeRow(kEdgingShapeRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kUnchanged) return;
  } else if (id == kPointHeightRow) {
    if (!outline.SetPointDataFromText(kHeightSlot, value, extra)) return;
  } else if (!SetLineFieldRow(kEdgingFieldRows, *this, id, value)) {
    return;
  }
  ClampValues();
  MarkDirty(kDirtyFull);
}

void Edging::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (material.GetProp(id, value, extra) ||
      GetLineShapeRow(kEdgingShapeRows, outline, id, value, extra) ||
      kEdgingFieldRows.Get(*this, id, value))
    return;
  if (id == kPointHeightRow) {
    // GetPointDataText takes its extra by reference, while the caller may pass null; the scratch
    // one fills the place and is dropped.
    PropExtra scratch;
    outline.GetPointDataText(kHeightSlot, value, extra ? *extra : scratch);
  }
}

PropDlg* Edging::CreatePropDlg(const std::vector<Object*>& selection) {
  return new EdgingPropDlg(selection);
}

}  // namespace caldrix
