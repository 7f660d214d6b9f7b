/*
 * Connects a sidewalk's fields with the rows of its property dialog. BuildPropTemplate lists the
 * rows for a sidewalk still to be drawn, GetProps those of an existing one, and both share the
 * helpers below so that ranges and captions agree. GetProp and SetProp carry single values by row
 * id, asking the two materials first, then the line's shape, then the plain fields. The joint
 * style and curb type rows have code of their own in both, and what one does to a value the other
 * has to reverse.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "roads/sidewalk.h"
#include "roads/sidewalkpage.h"
#include "roads/sidewalkpieces.h"
#include "walls/linerows.h"

namespace caldrix {

namespace {

constexpr int32_t kWalkAddTitleText = 6438;
constexpr int32_t kWalkEditTitleText = 6445;
constexpr int32_t kWalkSlabGroupText = 7253;
constexpr int32_t kWalkCurbGroupText = 7241;
constexpr int32_t kWalkOptionsText = 6229;
constexpr int32_t kWalkMaterialText = 6321;
constexpr int32_t kWalkSlabChooserText = 8104;
constexpr int32_t kWalkCurbChooserText = 8103;
constexpr int32_t kWalkOutlineStyleText = 7245;
constexpr int32_t kWalkJointStyleText = 7246;
constexpr int32_t kWalkWidthText = 6425;
constexpr int32_t kWalkHeightText = 6303;
constexpr int32_t kWalkSlabLengthText = 7244;
constexpr int32_t kWalkJointTypeText = 7249;
constexpr int32_t kWalkJointTypesText = 7250;
constexpr int32_t kWalkCurbTypeText = 7251;
constexpr int32_t kWalkCurbTypesText = 7243;
constexpr int32_t kWalkCurbWidthText = 7252;
constexpr int32_t kWalkClosedText = 6265;
constexpr int32_t kWalkSwitchSidesText = 6395;
constexpr int32_t kWalkLengthUnit = 1;
// Both looks offer the plan transparency and the outline style.
constexpr int32_t kWalkMaterialFlags = ViewMaterial::kOfferTransparency | ViewMaterial::kOfferLineStyle;

Prop WalkGroup(int32_t id, int32_t text, const char* open, const std::string& typeName) {
  return Prop(id, GetResString(text), Prop::kGroup, open, typeName);
}

// The same range is passed twice to MakeFloat, so a change to a row's limits has to reach both
// pairs.
Prop WalkLength(int32_t id, float value, float minimum, float maximum, int32_t text) {
  return Prop::MakeFloat(id, kWalkLengthUnit, value, 2, minimum, maximum, GetResString(text),
                         minimum, maximum);
}

// The caption and the list's entries travel in one string, with the caption before the first
// comma. A caption that held a comma itself would shift the entries.
Prop WalkList(int32_t id, int32_t value, int32_t caption, int32_t items) {
  return Prop::MakeInt(id, value, Prop::kListBox, GetResString(caption) + "," + GetResString(items));
}

Prop WalkJointStyleRow(const LineStyle& style) {
  return Prop(Sidewalk::kJointStyleRow, LineStyleToText(style), Prop::kLineStyle, "1,1,2",
              GetResString(kWalkJointStyleText));
}

// The slab's outline-style row names its button.
void DressOutlineStyleRow(std::vector<Prop>& props) {
  // The row comes from the slab material's list, so this has to run after those rows were
  // appended. A list without the row is left as it is.
  const int index = FindPropIndex(props, Sidewalk::kOutlineStyleRow);
  if (index < 0) return;
  props[static_cast<size_t>(index)].limits = "1,0,2";
  props[static_cast<size_t>(index)].unit = GetResString(kWalkOutlineStyleText);
}

// These tables tie row ids to the fields that are copied as they are, for reading and writing
// alike. A new plain field needs an entry here as well as a row in the lists. The curb type is
// left out on purpose: its row value can differ from the field, and setting it also changes the
// width.
constexpr LineShapeRows kWalkShapeRows{Sidewalk::kClosedRow, Sidewalk::kPointTypeRow};
constexpr BoolFieldRow<Sidewalk> kWalkFlagRows[] = {
    {Sidewalk::kSwitchSidesRow, &Sidewalk::switchSides}};
constexpr FloatFieldRow<Sidewalk> kWalkNumberRows[] = {
    {Sidewalk::kWidthRow, &Sidewalk::width},
    {Sidewalk::kHeightRow, &Sidewalk::height},
    {Sidewalk::kSlabLengthRow, &Sidewalk::slabLength},
    {Sidewalk::kCurbWidthRow, &Sidewalk::curbWidth}};
constexpr IntFieldRow<Sidewalk> kWalkWholeRows[] = {
    {Sidewalk::kJointTypeRow, &Sidewalk::jointType}};
constexpr FieldRows<Sidewalk> kWalkFieldRows{kWalkFlagRows, kWalkNumberRows, kWalkWholeRows, {}};

// The rows after the materials, shared by the template and the object's list.
void AppendWalkOptionRows(std::vector<Prop>& props, const std::string& typeName, float width,
                          float height, float slabLength, int32_t jointType, int32_t curbType,
                          float curbWidth) {
  // Six values are handed in by position and most are numbers of the same kind, so a swapped pair
  // would still compile.
  props.push_back(WalkGroup(Sidewalk::kOptionsGroupRow, kWalkOptionsText, "1", typeName));
  props.push_back(WalkLength(Sidewalk::kWidthRow, width, Sidewalk::kMinWidth, Sidewalk::kMaxWidth,
                             kWalkWidthText));
  props.push_back(WalkLength(Sidewalk::kHeightRow, height, Sidewalk::kMinHeight,
                             Sidewalk::kMaxHeight, kWalkHeightText));
  props.push_back(WalkLength(Sidewalk::kSlabLengthRow, slabLength, Sidewalk::kMinSlabLength,
                             Sidewalk::kMaxSlabLength, kWalkSlabLengthText));
  props.push_back(WalkList(Sidewalk::kJointTypeRow, jointType, kWalkJointTypeText,
                           kWalkJointTypesText));
  props.push_back(WalkList(Sidewalk::kCurbTypeRow, curbType, kWalkCurbTypeText,
                           kWalkCurbTypesText));
  props.push_back(WalkLength(Sidewalk::kCurbWidthRow, curbWidth, Sidewalk::kMinCurbWidth,
                             Sidewalk::kMaxCurbWidth, kWalkCurbWidthText));
}

}  // namespace

void Sidewalk::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once; later calls find its rows and leave, which keeps them from being
  // appended twice.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kWalkAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(WalkGroup(kSlabGroupRow, kWalkSlabGroupText, "0", "Sidewalk"));
  ViewMaterial::GetProps(kSlabMaterialRow, kSlabTexture, kSlabFolders,
                         GetResString(kWalkMaterialText), GetResString(kWalkSlabChooserText),
                         props, TypeId, nullptr, nullptr, kWalkMaterialFlags);
  DressOutlineStyleRow(props);
  // The joint style starts from fixed values here, because there is no sidewalk yet whose
  // jointLineStyle could be shown.
  props.push_back(WalkJointStyleRow(LineStyle{1, 0.1f, 1, 0, 0xFF000000u}));
  props.push_back(WalkGroup(kCurbGroupRow, kWalkCurbGroupText, "0", "Sidewalk"));
  ViewMaterial::GetProps(kCurbMaterialRow, kCurbTexture, kCurbFolders,
                         GetResString(kWalkMaterialText), GetResString(kWalkCurbChooserText),
                         props, TypeId, nullptr, nullptr, kWalkMaterialFlags);
  // A new sidewalk starts 60 wide and 6 high with slabs 120 long, joint type 2, and the rounded
  // curb (type 3) at 12 wide. The 12 is written out, so building the template does not load the
  // piece model.
  AppendWalkOptionRows(props, "Sidewalk", 60.0f, 6.0f, 120.0f, 2, 3, 12.0f);
  props.push_back(Prop::MakeCheck(kSwitchSidesRow, 0, GetResString(kWalkSwitchSidesText)));
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow, 1);
  RegisterPropTemplate(TypeId, &props);
}

void Sidewalk::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a caller that has already put rows in keeps its
  // own beginning.
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kWalkEditTitleText, kNameText), Prop::kTitle));
  const std::string typeName = GetTypeName();
  props.push_back(WalkGroup(kSlabGroupRow, kWalkSlabGroupText, "0", typeName));
  slabMaterial.ListProps(props);
  DressOutlineStyleRow(props);
  props.push_back(WalkJointStyleRow(jointLineStyle));
  props.push_back(WalkGroup(kCurbGroupRow, kWalkCurbGroupText, "0", typeName));
  curbMaterial.ListProps(props);
  AppendWalkOptionRows(props, typeName, width, height, slabLength, jointType, curbType, curbWidth);
  // This row is missing from the template, as it needs a drawn line to say whether it is closed.
  props.push_back(Prop::MakeCheck(kClosedRow, IsClosed() ? 1 : 0, GetResString(kWalkClosedText)));
  props.push_back(
      Prop::MakeCheck(kSwitchSidesRow, switchSides ? 1 : 0, GetResString(kWalkSwitchSidesText)));
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow,
                      shape.GetCommonPointType());
  // The closed state goes into the measurement, so that the length of a closed outline can take in
  // its last edge.
  AppendLengthInfoRows(props, kInfoGroupRow, kLengthRow, typeName.c_str(),
                       GetPolylineLength(shape.outline.points, IsClosed()));
}

// Each branch either handles the row and falls through to the clamping and the rebuild at the end,
// or returns early because nothing changed or the id is unknown. The order matters: a row goes to
// the first taker, and the later branches see only what the earlier ones refused.
void Sidewalk::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The curb material is asked only when the slab material did not take the row.
  if (slabMaterial.SetProp(id, value, extra) || curbMaterial.SetProp(id, value, extra)) {
    // The joints follow the surfaces.
    UpdateJointTextures();
    MarkDirty(kDirtyFull);
    return;
  }
  if (const PointRowSet set = SetLineShapeRow(kWalkShapeRows, shape, id, value, extra);
      set != PointRowSet::kOtherRow) {
    // Leaving here spares a full rebuild when the shape already had the value.
    if (set == PointRowSet::kUnchanged) return;
  } else if (id == kJointStyleRow) {
    LineStyleFromText(jointLineStyle, value);
    // Lines made with the old style are dropped, so none of them can be used again with the new
    // one.
    for (SidewalkJoint& joint : joints) joint.line.reset();
  } else if (id == kCurbTypeRow) {
    // Beyond the last type is as far as the type needs to go before ClampValues (and no sum
    // overflows).
    curbType = std::min(LineRowWholeNumber(RowValueNumber(value)), SidewalkPieceTable::kCurbTypes) +
               (IsCurb() ? 1 : 0);
    // The undo of a change brings back the width the curb had; a new type takes its own.
    curbWidth = CurbWidthForTypeRow(curbType, extra);
    // A curb on its own has no slab beside it, so its whole width is the curb's and has to follow.
    if (IsCurb()) width = curbWidth;
  } else if (!SetLineFieldRow(kWalkFieldRows, *this, id, value)) {
    return;
  }
  // Clamping comes after the branches, so the fields may be out of range until here. A curb type
  // of 5, for instance, has by then been given the fallback width.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// The chain stops at the first owner of the row. An id that nobody knows leaves `value` untouched.
void Sidewalk::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (slabMaterial.GetProp(id, value, extra) || curbMaterial.GetProp(id, value, extra) ||
      GetLineShapeRow(kWalkShapeRows, shape, id, value, extra) ||
      kWalkFieldRows.Get(*this, id, value))
    return;
  if (id == kJointStyleRow) {
    value = LineStyleToText(jointLineStyle);
  } else if (id == kCurbTypeRow) {
    // A curb on its own cannot have type 0 (none), so its row counts from the standard curb: type
    // 3 reads as 2, and SetProp adds the 1 again. For a sidewalk the row and the field are equal.
    value = std::to_string(curbType - (IsCurb() ? 1 : 0));
    // Slot 0 is the one CurbWidthForTypeRow reads. If a curb was widened to 15 before its type
    // changed, undoing the change brings back 15 and not the type's own width.
    if (extra) extra->SetFloat(curbWidth, 0);
  }
}

PropDlg* Sidewalk::CreatePropDlg(const std::vector<Object*>& selection) {
  return new SidewalkPropDlg(selection);
}

}  // namespace caldrix
