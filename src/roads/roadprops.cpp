/*
 * Describes a road's properties as rows and moves values between those rows and the road's fields.
 * BuildPropTemplate makes the tool's settings with default values, and GetProps lists a placed
 * road's current ones; both start from the region's rows, remove those a road doesn't use, then
 * add slab, curb and option rows through shared helpers. SetProp and GetProp pass an id along a
 * chain: the slab material, the curb material, the road's own fields, and finally the region. A
 * new row therefore needs a place in the lists and a handler in that chain.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "roads/road.h"
#include "roads/roadpage.h"
#include "roads/sidewalkpieces.h"
#include "walls/linerows.h"

namespace caldrix {

namespace {

constexpr int32_t kRoadAddTitleText = 6438;
constexpr int32_t kRoadEditTitleText = 6445;
constexpr int32_t kRoadWidthText = 6425;
constexpr int32_t kRoadHeightText = 6303;
constexpr int32_t kRoadSlabLengthText = 7244;
constexpr int32_t kRoadSlabGroupText = 7253;
constexpr int32_t kRoadCurbGroupText = 7241;
constexpr int32_t kRoadOptionsText = 8316;
constexpr int32_t kRoadAddSidewalkText = 8314;
constexpr int32_t kRoadJointTypeText = 7249;
constexpr int32_t kRoadJointTypesText = 7250;
constexpr int32_t kRoadCurbTypeText = 7251;
constexpr int32_t kRoadCurbTypesText = 7243;
constexpr int32_t kRoadCurbWidthText = 7252;
constexpr int32_t kRoadEditSidewalkText = 8315;
constexpr int32_t kRoadOutlineStyleText = 7245;
constexpr int32_t kRoadJointStyleText = 7246;
constexpr int32_t kRoadEdgeStyleText = 10072;
constexpr int32_t kRoadEdgeStylesText = 10073;
constexpr int32_t kRoadLengthUnit = 1;
constexpr int32_t kRoadMaterialFlags =
    ViewMaterial::kOfferTransparency | ViewMaterial::kOfferLineStyle;

std::string RoadText(int32_t id) { return GetResString(static_cast<uint32_t>(id)); }

// Both ends of the id range are included, and ids with no row are simply passed over.
void EraseRows(std::vector<Prop>& props, int32_t first, int32_t last) {
  props.erase(std::remove_if(props.begin(), props.end(),
                             [first, last](const Prop& row) {
                               return row.id >= first && row.id <= last;
                             }),
              props.end());
}

// The region's rows a road has no use for: topology, border and grass.
void EraseRegionRows(std::vector<Prop>& props, bool withBorderToggle) {
  // Row 74 is the one that depends on the flag. The template passes false and keeps it, while a
  // placed road passes true and so loses every id from 45 to 78.
  EraseRows(props, 38, 39);
  EraseRows(props, 45, withBorderToggle ? 74 : 73);
  EraseRows(props, 75, 78);
}

Prop RoadGroup(int32_t id, int32_t text, const char* open) {
  return Prop(id, RoadText(text), Prop::kGroup, open, "Road");
}

Prop RoadLength(int32_t id, float value, float minimum, float maximum, int32_t text) {
  return Prop::MakeFloat(id, kRoadLengthUnit, value, 1, minimum, maximum, RoadText(text));
}

Prop RoadList(int32_t id, int32_t value, int32_t caption, int32_t items) {
  // The caption and the list's items travel in one string, caption first, separated by a comma.
  return Prop::MakeInt(id, value, Prop::kListBox, RoadText(caption) + "," + RoadText(items));
}

// Changes a row that is already in the list, so it has to run after the slab material has added
// its rows. Without an outline row it does nothing.
void DressOutlineStyleRow(std::vector<Prop>& props) {
  const int index = FindPropIndex(props, Road::kOutlineStyleRow);
  if (index < 0) return;
  props[static_cast<size_t>(index)].limits = "1,0,2";
  props[static_cast<size_t>(index)].unit = RoadText(kRoadOutlineStyleText);
}

Prop JointStyleRow(const std::string& value) {
  return Prop(Road::kJointStyleRow, value, Prop::kLineStyle, "1,1,2", RoadText(kRoadJointStyleText));
}

// The sidewalk options after the two materials, shared by the template and a road's list.
void AppendOptionRows(std::vector<Prop>& props, bool add, float width, float height,
                      float slabLength, int32_t jointType, int32_t curbType, float curbWidth) {
  // The numbers in the length rows below are their limits: 24 to 240 for the width, 2 to 12 for
  // the height, 24 to 144 for the slab length and 2 to 36 for the curb width.
  props.push_back(RoadGroup(Road::kOptionsGroupRow, kRoadOptionsText, "1"));
  PutProp(props, Prop::MakeCheck(Road::kAddSidewalkRow, add ? 1 : 0, RoadText(kRoadAddSidewalkText)));
  props.push_back(RoadLength(Road::kWidthRow, width, 24.0f, 240.0f, kRoadWidthText));
  props.push_back(RoadLength(Road::kHeightRow, height, 2.0f, 12.0f, kRoadHeightText));
  props.push_back(RoadLength(Road::kSlabLengthRow, slabLength, 24.0f, 144.0f, kRoadSlabLengthText));
  PutProp(props, RoadList(Road::kJointTypeRow, jointType, kRoadJointTypeText, kRoadJointTypesText));
  PutProp(props, RoadList(Road::kCurbTypeRow, curbType, kRoadCurbTypeText, kRoadCurbTypesText));
  props.push_back(RoadLength(Road::kCurbWidthRow, curbWidth, 2.0f, 36.0f, kRoadCurbWidthText));
}

// These tables tie a row id to a field of Road and serve both directions, writing in SetProp and
// reading in GetProp. The curb type is left out because setting it also changes the curb width, so
// both methods handle it by hand.
constexpr BoolFieldRow<Road> kRoadFlagRows[] = {{Road::kAddSidewalkRow, &Road::addSidewalk}};
constexpr FloatFieldRow<Road> kRoadNumberRows[] = {{Road::kWidthRow, &Road::sidewalkWidth},
                                                   {Road::kHeightRow, &Road::sidewalkHeight},
                                                   {Road::kSlabLengthRow, &Road::slabLength},
                                                   {Road::kCurbWidthRow, &Road::curbWidth}};
constexpr IntFieldRow<Road> kRoadWholeRows[] = {{Road::kJointTypeRow, &Road::jointType}};
constexpr FieldRows<Road> kRoadFieldRows{kRoadFlagRows, kRoadNumberRows, kRoadWholeRows, {}};

}  // namespace

void Road::BuildPropTemplate() {
  // The region's template must exist first, since its rows are copied below.
  Region::BuildPropTemplate();
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A template that already has rows is complete, so a repeated call stops here.
  if (!props.empty()) return;
  const std::vector<Prop>& region = GetPropTemplate(Region::TypeId);
  props.push_back(Prop(kTitleRow, FormatResString(kRoadAddTitleText, kNameText), Prop::kTitle));
  // Copies all but the region's first row, its title, because the road's own title is already in
  // place. The test for empty keeps the start from passing the end.
  props.insert(props.end(), region.begin() + (region.empty() ? 0 : 1), region.end());
  // Lists the area material with the road's own texture, folders and captions, once the region's
  // rows are in.
  ViewMaterial::GetProps(kAreaMaterialProp, kSurfaceTexture, kSurfaceFolders,
                         RoadText(Road::kMaterialText), RoadText(Road::kSurfaceChooserText), props,
                         TypeId, nullptr, nullptr, kRoadMaterialFlags);
  EraseRegionRows(props, false);
  // The edge style row is overwritten where it stands, so it keeps its position in the list; if
  // the region has no such row, none is added.
  const int edge = FindPropIndex(props, kEdgeStyleProp);
  if (edge >= 0)
    props[static_cast<size_t>(edge)] =
        RoadList(kEdgeStyleProp, 2, kRoadEdgeStyleText, kRoadEdgeStylesText);
  // The width for a new road starts at 336, with limits of 12 to 1200 and a slider range of 120 to
  // 600. GetProps adds no such row for a placed road.
  props.push_back(Prop::MakeFloat(kNewWidthRow, kRoadLengthUnit, 336.0f, 0, 12.0f, 1200.0f,
                                  RoadText(kRoadWidthText), 120.0f, 600.0f));
  props.push_back(RoadGroup(kSlabGroupRow, kRoadSlabGroupText, "0"));
  ViewMaterial::GetProps(kSlabMaterialRow, Sidewalk::kSlabTexture, Sidewalk::kSlabFolders,
                         RoadText(Road::kMaterialText), RoadText(Road::kSlabChooserText), props,
                         TypeId, nullptr, nullptr, kRoadMaterialFlags);
  DressOutlineStyleRow(props);
  props.push_back(JointStyleRow({}));
  props.push_back(RoadGroup(kCurbGroupRow, kRoadCurbGroupText, "0"));
  ViewMaterial::GetProps(kCurbMaterialRow, Sidewalk::kCurbTexture, Sidewalk::kCurbFolders,
                         RoadText(Road::kMaterialText), RoadText(Road::kCurbChooserText), props,
                         TypeId, nullptr, nullptr, kRoadMaterialFlags);
  // The starting values: sidewalk on, 60 wide and 6 high, slabs 120 long, joint type 2, curb type
  // 3 and a curb width of 12.
  AppendOptionRows(props, true, 60.0f, 6.0f, 120.0f, 2, 3, 12.0f);
  RegisterPropTemplate(TypeId, &props);
}

void Road::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kRoadEditTitleText, kNameText), Prop::kTitle));
  // The region's list without its title; its information rows move to the end.
  std::vector<Prop> region;
  // Collected in a separate empty list so that its title and information rows can be picked out
  // before anything reaches the caller's list.
  Region::GetProps(region);
  std::vector<Prop> info;
  // Starts at 1 to skip the title; an empty list makes the loop do nothing. Other rows keep their
  // relative order.
  for (size_t i = 1; i < region.size(); ++i) {
    const Prop& row = region[i];
    if (row.id == kInfoGroupRow || row.id == kAreaRow || row.id == kPerimeterRow)
      info.push_back(row);
    else
      props.push_back(row);
  }
  // Runs before the slab, curb and option rows are added, so the id ranges cannot remove any of
  // those.
  EraseRegionRows(props, true);
  props.push_back(RoadGroup(kSlabGroupRow, kRoadSlabGroupText, "0"));
  slabMaterial.ListProps(props);
  DressOutlineStyleRow(props);
  // A placed road shows its current joint style here, where the template passes an empty value.
  props.push_back(JointStyleRow(LineStyleToText(jointLineStyle)));
  props.push_back(RoadGroup(kCurbGroupRow, kRoadCurbGroupText, "0"));
  curbMaterial.ListProps(props);
  AppendOptionRows(props, addSidewalk, sidewalkWidth, sidewalkHeight, slabLength, jointType,
                   curbType, curbWidth);
  // This toggle is added for placed roads only; the template gets none, as it has no road whose
  // sidewalk could be edited.
  props.push_back(Prop(kEditSidewalkRow, RoadText(kRoadEditSidewalkText), Prop::kToggle));
  props.insert(props.end(), info.begin(), info.end());
}

void Road::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The materials are asked first, slab before curb, and the first to accept the id ends the
  // search. Either one changes the road's look, so the road is marked fully dirty.
  if (slabMaterial.SetProp(id, value, extra) || curbMaterial.SetProp(id, value, extra)) {
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kJointStyleRow:
      LineStyleFromText(jointLineStyle, value);
      break;
    case kCurbTypeRow:
      // The type is stored first because the width on the next line is worked out from the new
      // type.
      curbType = LineRowWholeNumber(RowValueNumber(value));
      // Undo brings back the width the road had; a new choice takes the type's own width.
      curbWidth = CurbWidthForTypeRow(curbType, extra);
      break;
    default:
      // The field tables get the next try. An id they don't know goes to the region, and the
      // return leaves any marking for that case to the region's code.
      if (!SetLineFieldRow(kRoadFieldRows, *this, id, value)) {
        Region::SetProp(id, value, extra);
        return;
      }
  }
  // Reached after a change to the joint style, the curb type or a field from the tables.
  MarkDirty(kDirtyFull);
}

void Road::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // The same order as in SetProp, so an id is read from the place it is written to. The chain
  // stops at the first one that knows the id.
  if (slabMaterial.GetProp(id, value, extra) || curbMaterial.GetProp(id, value, extra) ||
      kRoadFieldRows.Get(*this, id, value))
    return;
  if (id == kJointStyleRow) {
    value = LineStyleToText(jointLineStyle);
  } else if (id == kCurbTypeRow) {
    value = std::to_string(curbType);
    // The width goes along with the type so that undo can restore both. For a road with type 3 and
    // a width widened to 14, the value is "3" and the extra holds 14; handing both to SetProp
    // brings back 14 instead of the type's own width.
    if (extra) extra->SetFloat(curbWidth, 0);
  } else {
    Region::GetProp(id, value, extra);
  }
}

PropDlg* Road::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RoadPropDlg(selection);
}

}  // namespace caldrix
