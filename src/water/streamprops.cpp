/*
 * Translates between a stream and the rows of its property page, and adds the stream to the
 * material list. AppendStreamRows lays out the rows for both the tool's template and an existing
 * stream, with StreamRowValues carrying the values and the choice between the two. SetProp and
 * GetProp offer a row to the shared dug-water code first, then handle the flow rows themselves,
 * and pass what is left to Region.
 */
#include <cmath>
#include <string>
#include <vector>

#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/viewmaterial.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "scene/materialslist.h"
#include "water/pond.h"
#include "water/stream.h"
#include "water/streampage.h"
#include "water/waterrows.h"

namespace caldrix {

namespace {

constexpr int32_t kStreamWidthText = 6425;
constexpr int32_t kStreamWaterLevelText = 6559;
constexpr int32_t kStreamFlowRateText = 6293;
constexpr int32_t kStreamFlowRateItemsText = 9995;
constexpr int32_t kStreamReverseText = 9993;
constexpr uint32_t kStreamEditFlowText = 9992;
constexpr int32_t kStreamListGroupText = 6069;
constexpr int32_t kStreamListItemText = 6106;
constexpr int32_t kStreamMaterialGroupRow = 12;

// The initial values are the template's defaults; GetProps overwrites each of them for an existing
// stream.
struct StreamRowValues {
  float depth = 24.0f;
  float taper = 0.0f;
  float waterLevel = 80.0f;
  int32_t flowRate = 0;
  int32_t edgeStyle = 1;
  int32_t pointType = 1;
  // An object's rows (else the tool's): the reverse switch, the flow-path toggle and its
  // curve type, no width.
  bool forObject = false;
  bool reverse = false;
  int32_t flowPointType = 1;
};

void AppendStreamRows(std::vector<Prop>& props, const StreamRowValues& v) {
  props.push_back(WaterGroupRow(Stream::kOptionsGroupRow, 6229, true, "Stream"));
  // The width serves the tool, which builds the outline from a centre line with it. An existing
  // stream already has its outline, so the row would have nothing to act on.
  if (!v.forObject) {
    props.push_back(Prop::MakeFloat(Stream::kWidthRow, 1, 60.0f, 0, 12, 240,
                                    GetResString(kStreamWidthText), 12, 240));
  }
  props.push_back(
      WaterDepthRow(Stream::kDepthRow, v.depth, Stream::kMinDepth, Stream::kMaxDepth, 60));
  props.push_back(WaterTaperRow(Stream::kTaperRow, v.taper));
  props.push_back(Prop::MakeFloat(Stream::kWaterLevelRow, 0, v.waterLevel, 0, 0, 100,
                                  GetResString(kStreamWaterLevelText), 0, 100));
  // The caption and the list's items travel in one string, joined by a comma.
  props.push_back(Prop::MakeInt(
      Stream::kFlowRateRow, v.flowRate, Prop::kListBox,
      GetResString(kStreamFlowRateText) + "," + GetResString(kStreamFlowRateItemsText)));
  props.push_back(WaterEdgeStyleRow(Stream::kEdgeStyleRow, v.edgeStyle));
  if (v.forObject) {
    props.push_back(
        Prop::MakeCheck(Stream::kReverseRow, v.reverse ? 1 : 0, GetResString(kStreamReverseText)));
    props.push_back(
        Prop(Stream::kEditFlowRow, FormatHashNumber(kStreamEditFlowText), Prop::kToggle));
  }
  AppendWaterPointRows(props, Region::kEditPointsProp, v.pointType);
  if (v.forObject) {
    props.push_back(Prop::MakeInt(Stream::kFlowPointTypeRow, v.flowPointType, Prop::kCurveType,
                                  GetResString(6121)));
  }
}

}  // namespace

void Stream::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once; later calls find rows in it and leave them, with whatever values
  // they hold by then.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(6438, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(WaterGroupRow(kStreamMaterialGroupRow, 6227, true, "Region"));
  ViewMaterial::GetProps(Region::kAreaMaterialProp, Pond::kFillTexture, Pond::kFillFolders,
                         GetResString(6321), GetResString(5338), props, TypeId, nullptr, nullptr,
                         kWaterBedRowFlags);
  AppendStreamRows(props, StreamRowValues{});
  RockEdging::AppendTemplateRows(props, kRockRows, TypeId, kDefaultRockSize);
  RegisterPropTemplate(TypeId, &props);
}

void Stream::GetProps(std::vector<Prop>& props) {
  // A caller that has already begun the list keeps its own title.
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(6445, kNameText), Prop::kTitle));
  AppendRegionMaterialRows(*this, props);
  StreamRowValues values;
  values.forObject = true;
  values.depth = Depth();
  values.taper = topologyTaper;
  values.waterLevel = waterLevel;
  values.flowRate = flowRate;
  values.edgeStyle = edgeStyle;
  // The common types are asked of two different shapes: this one of the outline, flowPointType of
  // the flow path.
  values.pointType = shape.GetCommonPointType();
  values.reverse = reverseFlow;
  values.flowPointType = flowPath.GetCommonPointType();
  AppendStreamRows(props, values);
  rocks.AppendObjectRows(props);
  AppendWaterInfoRows(props, "Stream", GetPolygonAreaXZ(shape.outline.points),
                      GetPolylineLength(shape.outline.points, true));
}

void Stream::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // A row taken by the shared code ends here, so the MarkDirty below is not reached for it.
  if (SetDugWaterRow(id, value, extra)) return;
  const double number = ParseCDouble(value);
  switch (id) {
    case kFlowRateRow:
      // The fraction is cut off, so "2.9" selects 2.
      flowRate = static_cast<int32_t>(number);
      break;
    case kReverseRow:
      reverseFlow = number > 0;
      break;
    case kFlowPointTypeRow:
      // A refused text leaves without marking the stream dirty, which spares a rebuild.
      if (!flowPath.SetPointTypeFromText(value, extra)) return;
      break;
    default:
      // Region deals with the row completely, so this branch returns and does not mark the stream
      // dirty itself.
      Region::SetProp(id, value, extra);
      return;
  }
  // Reached by the three flow rows alone. The flow rate and direction go into the water and its
  // coordinates, so the stream has to be rebuilt.
  MarkDirty(kDirtyFull);
}

void Stream::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetDugWaterRow(id, value, extra)) return;
  switch (id) {
    case kFlowRateRow:
      value = std::to_string(flowRate);
      return;
    case kReverseRow:
      value = reverseFlow ? "1" : "0";
      return;
    case kFlowPointTypeRow: {
      // Takes the extra data when the caller passed no place for it, as the path's function needs
      // an object to write to.
      PropExtra scratch;
      flowPath.GetPointTypeText(value, extra ? *extra : scratch);
      return;
    }
    default:
      Region::GetProp(id, value, extra);
  }
}

PropDlg* Stream::CreatePropDlg(const std::vector<Object*>& selection) {
  return new StreamPropDlg(selection);
}

void Stream::AddToMaterialList(MaterialList& list) {
  const std::string& texture = areaMaterial.perspective.TextureName();
  // The stream gives two entries under the same texts and texture, first its plan area and then
  // the length of its closed outline. The rocks add their own entries after them.
  list.AddMaterialListItem(*this, kStreamListGroupText, kStreamListItemText, texture,
                           GetPolygonAreaXZ(shape.outline.points), 9, 0.0f);
  list.AddMaterialListItem(*this, kStreamListGroupText, kStreamListItemText, texture,
                           GetPolylineLength(shape.outline.points, true), 1, 0.0f);
  rocks.AddToMaterialList(list, *this);
}

}  // namespace caldrix
