/*
 * Translates a rock border's settings into property rows and back. The template holds the starting
 * values for new borders, while GetProps fills its rows from a placed border and adds the closed
 * check and the length. SetProp and GetProp offer a row id to the material, then to the rows of
 * the line's shape, then to the tables that pair ids with members. A new setting therefore needs
 * its row in both lists and an entry in a table.
 */
#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "walls/linerows.h"
#include "walls/rockborder.h"
#include "walls/rockborderpage.h"

namespace caldrix {

namespace {

constexpr int32_t kBorderAddTitleText = 6438;
constexpr int32_t kBorderEditTitleText = 6445;
constexpr int32_t kBorderMaterialGroupText = 6227;
constexpr int32_t kBorderOptionsText = 6229;
constexpr int32_t kBorderElevationText = 6289;
constexpr int32_t kBorderSizeText = 6360;
constexpr int32_t kBorderClosedText = 6265;
constexpr int32_t kBorderSmoothText = 6361;
constexpr int32_t kBorderRowLengthUnit = 1;

Prop BorderGroup(int32_t id, int32_t text, bool open) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", "RockBorder");
}

Prop BorderElevationRow(float value) {
  return Prop::MakeFloat(RockBorder::kElevationRow, kBorderRowLengthUnit, value, 0,
                         -RockBorder::kMaxElevation, RockBorder::kMaxElevation,
                         GetResString(kBorderElevationText), 0.0f, 360.0f);
}

Prop BorderSizeRow(float value) {
  return Prop::MakeFloat(RockBorder::kSizeRow, kBorderRowLengthUnit, value, 1, RockBorder::kMinSize,
                         RockBorder::kMaxSize, GetResString(kBorderSizeText));
}

constexpr LineShapeRows kBorderShapeRows{RockBorder::kClosedRow, RockBorder::kPointTypeRow};
constexpr BoolFieldRow<RockBorder> kBorderFlagRows[] = {
    {RockBorder::kSmoothRow, &RockBorder::smooth}};
constexpr FloatFieldRow<RockBorder> kBorderNumberRows[] = {
    {RockBorder::kElevationRow, &RockBorder::elevation, -RockBorder::kMaxElevation,
     RockBorder::kMaxElevation},
    {RockBorder::kSizeRow, &RockBorder::size}};
// Reading and writing both go through this one table, so the two cannot disagree about which
// member a row stands for.
constexpr FieldRows<RockBorder> kBorderFieldRows{kBorderFlagRows, kBorderNumberRows, {}, {}};

}  // namespace

void RockBorder::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // Keeps a template that is already filled, along with any values changed in it since.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kBorderAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(BorderGroup(kMaterialGroupRow, kBorderMaterialGroupText, true));
  AddLibrarySlotRow(props, TypeId, kRockBorderSlot);
  props.push_back(BorderGroup(kOptionsGroupRow, kBorderOptionsText, true));
  // The starting elevation 0 and size 21 equal the members' initial values in the class but are
  // written out separately, so a change to one does not reach the other.
  props.push_back(BorderElevationRow(0.0f));
  props.push_back(BorderSizeRow(21.0f));
  // Borders drawn with the tool start with the smoother stones.
  props.push_back(Prop::MakeCheck(kSmoothRow, 1, GetResString(kBorderSmoothText)));
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow, 0);
  RegisterPropTemplate(TypeId, &props);
}

void RockBorder::GetProps(std::vector<Prop>& props) {
  // The title goes only into an empty list; rows that a caller has already put there keep their
  // place at the head.
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kBorderEditTitleText, kNameText), Prop::kTitle));
  props.push_back(BorderGroup(kMaterialGroupRow, kBorderMaterialGroupText, true));
  material.GetProps(props);
  props.push_back(BorderGroup(kOptionsGroupRow, kBorderOptionsText, true));
  props.push_back(BorderElevationRow(elevation));
  props.push_back(BorderSizeRow(size));
  // The template has no such row, since a new border is told whether it is closed through
  // InitFromPoints.
  props.push_back(Prop::MakeCheck(kClosedRow, IsClosed() ? 1 : 0, GetResString(kBorderClosedText)));
  props.push_back(Prop::MakeCheck(kSmoothRow, smooth ? 1 : 0, GetResString(kBorderSmoothText)));
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow,
                      outline.GetCommonPointType());
  AppendLengthInfoRows(props, kInfoGroupRow, kLengthRow, "RockBorder",
                       outline.outline.GetPlanLength());
}

void RockBorder::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (material.SetProp(id, value, extra)) {
    // Recolours the stones already built at once, ahead of the full update requested next.
    ApplyMaterial();
    MarkDirty(kDirtyFull);
    return;
  }
  // Three outcomes: a shape row that changed goes on to the rebuild, an unchanged one returns
  // without it, and any other row is tried in the field table. The smooth row, for example, is
  // passed over here, sets its member there and reaches the MarkDirty at the end. When the field
  // table refuses the row too, nothing is marked.
  if (const PointRowSet set = SetLineShapeRow(kBorderShapeRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kUnchanged) return;
  } else if (!SetLineFieldRow(kBorderFieldRows, *this, id, value)) {
    return;
  }
  MarkDirty(kDirtyFull);
}

void RockBorder::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Asks in the same order as SetProp and stops at the first taker, so the field table sees only
  // the ids that neither the material nor the outline answers.
  if (material.GetProp(id, value, extra) ||
      GetLineShapeRow(kBorderShapeRows, outline, id, value, extra))
    return;
  kBorderFieldRows.Get(*this, id, value);
}

PropDlg* RockBorder::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RockBorderPropDlg(selection);
}

}  // namespace caldrix
