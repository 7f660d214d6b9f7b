// The plant legend's property rows, the creation tool's defaults and their use.

#include <algorithm>
#include <string>
#include <vector>

#include "annotation/cadplantlegend.h"
#include "drawing/cadsymbol.h"
#include "drawing/outlinerows.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/proptemplates.h"
#include "plan/richtext.h"

namespace caldrix {

namespace {

constexpr uint32_t kPLEditTitleText = 6445;
constexpr uint32_t kPLAddTitleText = 6438;
constexpr uint32_t kPLColumnsGroupText = 9755;
constexpr uint32_t kPLCurColumnText = 9756;
constexpr uint32_t kPLEnabledText = 7090;
constexpr uint32_t kPLSameAsBodyText = 10149;
constexpr uint32_t kPLLabelText = 9757;
constexpr uint32_t kPLStyleText = 6403;
constexpr uint32_t kPLStyleChoices = 10145;
constexpr uint32_t kPLAlignText = 6399;
constexpr uint32_t kPLAlignChoices = 6400;
constexpr uint32_t kPLTextColourText = 6398;
constexpr uint32_t kPLMoveUpText = 9474;
constexpr uint32_t kPLMoveDownText = 9475;
constexpr uint32_t kPLOptionsGroupText = 6229;
constexpr uint32_t kPLNumColumnsText = 1943;
constexpr uint32_t kPLAngleText = 6244;
constexpr uint32_t kPLSymbolScaleText = 1937;
constexpr uint32_t kPLSortByText = 7213;
constexpr uint32_t kPLSortChoices = 7214;
constexpr uint32_t kPLHiddenLayersText = 10690;
constexpr uint32_t kPLExportText = 8436;
constexpr uint32_t kPLTitleGroupText = 1939;
constexpr uint32_t kPLAddTitleCheckText = 9758;
constexpr uint32_t kPLHeaderGroupText = 1940;
constexpr uint32_t kPLBodyGroupText = 1941;
constexpr uint32_t kPLBackgroundText = 1938;
const char* const kPLUnit = "CadPlantLegend";
// The tool's line is thicker than a new legend's.
constexpr LineStyle kPLToolLineStyle{1, 2.0f, 1, 0, 0xFF000000u};

std::string PLCaption(uint32_t caption, uint32_t choices) {
  return GetResString(caption) + "," + GetResString(choices);
}

Prop PLGroupRow(int32_t id, uint32_t text) {
  return Prop(id, GetResString(text), Prop::kGroup, "1", kPLUnit);
}

Prop PLFloatRow(int32_t id, int32_t unitKind, float value, float minimum, float maximum,
              uint32_t caption) {
  return Prop(id, FormatFixed(value, 6), Prop::kFloat,
              std::to_string(unitKind) + ",0," + FormatFixed(minimum, 6) + "," +
                  FormatFixed(maximum, 6) + "," + FormatFixed(minimum, 6) + "," +
                  FormatFixed(maximum, 6) + "," + GetResString(caption),
              "1", "0");
}

Prop PLNumColumnsRow(int32_t value) {
  return Prop(CadPlantLegend::kNumColumnsProp, std::to_string(value), Prop::kFloat,
              "0,0,1,6,1,6," + GetResString(kPLNumColumnsText), "1");
}

Prop PLSortRow(int32_t value) {
  return Prop(CadPlantLegend::kSortByProp, std::to_string(value), Prop::kListBox,
              PLCaption(kPLSortByText, kPLSortChoices), {}, "0");
}

Prop PLCheckRow(int32_t id, bool value, uint32_t caption) {
  return Prop(id, value ? "1" : "0", Prop::kCheck, GetResString(caption), {}, "0");
}

// The font, style, alignment and colour rows from `first` on (and the band's colour).
void PLPutLookRows(std::vector<Prop>& props, int32_t first, const std::string& font,
                 const std::string& style, int32_t align, uint32_t color, const uint32_t* back) {
  PutProp(props, Prop(first, font, Prop::kFontList));
  PutProp(props, Prop(first + 1, style, Prop::kFontStyle, PLCaption(kPLStyleText, kPLStyleChoices), {},
                      "0"));
  PutProp(props, Prop(first + 2, std::to_string(align), Prop::kTextAlign,
                      PLCaption(kPLAlignText, kPLAlignChoices), {}, "0"));
  PutProp(props, Prop::MakeColor(first + 3, color, GetResString(kPLTextColourText)));
  if (back) PutProp(props, Prop::MakeColor(first + 4, *back, GetResString(kPLBackgroundText)));
}

void PLPutBandRows(std::vector<Prop>& props, int32_t first, const CadPlantLegend::TextLook& look) {
  PLPutLookRows(props, first, GetFontList().GetFontName(look.font), look.style, look.align,
              look.color, &look.backColor);
}

int32_t PLWhole(const std::string& text) { return static_cast<int32_t>(ParseCInteger(text)); }

// Sets a band's row `id` (first .. first + 4); false for rows outside the band.
bool PLSetBandRow(CadPlantLegend::TextLook& look, int32_t first, int32_t id,
                const std::string& value) {
  switch (id - first) {
    case 0: look.font = GetFontList().FindFontWithFallback(value); return true;
    case 1: MergeStyleText(look.style, value); return true;
    case 2: look.align = PLWhole(value); return true;
    case 3: look.color = static_cast<uint32_t>(ParseCInteger(value)); return true;
    case 4: look.backColor = static_cast<uint32_t>(ParseCInteger(value)); return true;
    default: return false;
  }
}

bool PLGetBandRow(const CadPlantLegend::TextLook& look, int32_t first, int32_t id,
                std::string& value) {
  switch (id - first) {
    case 0: value = GetFontList().GetFontName(look.font); return true;
    case 1: value = look.style; return true;
    case 2: value = std::to_string(look.align); return true;
    case 3: value = std::to_string(look.color); return true;
    case 4: value = std::to_string(look.backColor); return true;
    default: return false;
  }
}

// A band's values from the template (rows it lacks keep the legend's own).
void PLTakeBand(const std::vector<Prop>& values, int32_t first, CadPlantLegend::TextLook& look) {
  for (int32_t id = first; id <= first + 4; ++id) {
    if (FindPropIndex(values, id) < 0) continue;
    const std::string value = GetPropValueText(values, id);
    if (id == first + 1) {
      look.style = value;
    } else {
      PLSetBandRow(look, first, id, value);
    }
  }
}

}  // namespace

void CadPlantLegend::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                   FormatResString(kPLAddTitleText, kNameText)));
  // The Object base's rows that follow its heading.
  const std::vector<Prop>& base = GetPropTemplate(kObjectTypeId);
  for (size_t i = 1; i < base.size(); ++i) PutProp(props, base[i]);
  PutProp(props, PLGroupRow(kOptionsGroupProp, kPLOptionsGroupText));
  PutProp(props, PLNumColumnsRow(1));
  PutProp(props, PLSortRow(0));
  PutProp(props, PLCheckRow(kHiddenLayersProp, true, kPLHiddenLayersText));
  PutProp(props, PLFloatRow(kSymbolScaleProp, 0, 100.0f, 30.0f, 400.0f, kPLSymbolScaleText));
  PutProp(props, MakeLineStyleRow(kLineStyleProp, kPLToolLineStyle, "1"));
  PutProp(props, PLGroupRow(kTitleGroupProp, kPLTitleGroupText));
  PutProp(props, PLCheckRow(kAddTitleProp, true, kPLAddTitleCheckText));
  PutProp(props, Prop(kTitleTextProp, GetResString(kDefaultTitleText), 16, "Text"));
  const CadPlantLegend::TextLook title{0, "0000", 1, 0xFFFFFFFFu, 0xFFC86400u};
  const CadPlantLegend::TextLook header{0, "0000", 1, 0xFF000000u, 0xFFFFEAD5u};
  const CadPlantLegend::TextLook body{0, "0000", 1, 0xFF000000u, 0xFFFFFFFFu};
  const std::string arial = GetFontList().GetFontName(GetFontList().FindFontWithFallback("Arial"));
  PLPutLookRows(props, kTitleFontProp, arial, title.style, title.align, title.color,
              &title.backColor);
  PutProp(props, PLGroupRow(kHeaderGroupProp, kPLHeaderGroupText));
  PLPutLookRows(props, kHeaderFontProp, arial, header.style, header.align, header.color,
              &header.backColor);
  PutProp(props, PLGroupRow(kBodyGroupProp, kPLBodyGroupText));
  PLPutLookRows(props, kBodyFontProp, arial, body.style, body.align, body.color,
              &body.backColor);
}

void CadPlantLegend::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    PutProp(props, Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                    FormatResString(kPLEditTitleText, kNameText)));
  PutProp(props, PLGroupRow(kColumnsGroupProp, kPLColumnsGroupText));
  std::string list = GetResString(kPLCurColumnText);
  for (const std::string& name : GetColumnNames()) list += "," + name;
  PutProp(props, Prop(kCurColumnProp, std::to_string(CurColumn), Prop::kListBox, list, {}, "0"));
  const PlantLegendColumn& column = Columns[static_cast<size_t>(CurColumn)];
  PutProp(props, PLCheckRow(kEnabledProp, column.Enabled, kPLEnabledText));
  PutProp(props, PLCheckRow(kUseBodyStyleProp, column.UseBodyStyle, kPLSameAsBodyText));
  PutProp(props, Prop(kLabelProp, column.Label, Prop::kString, GetResString(kPLLabelText)));
  PLPutLookRows(props, kFontProp, GetFontList().GetFontName(column.Font), column.Style,
              column.Align, column.Color, nullptr);
  PutProp(props, Prop(kMoveUpProp, GetResString(kPLMoveUpText), Prop::kButton, "0,2"));
  PutProp(props, Prop(kMoveDownProp, GetResString(kPLMoveDownText), Prop::kButton, "1,2"));
  PutProp(props, PLGroupRow(kOptionsGroupProp, kPLOptionsGroupText));
  PutProp(props, PLNumColumnsRow(NumColumns));
  PutProp(props, PLFloatRow(kAngleProp, 3, table_ ? table_->Angle : 0.0f, 0.0f, 360.0f, kPLAngleText));
  PutProp(props, PLFloatRow(kSymbolScaleProp, 0, SymbolScale, 30.0f, 400.0f, kPLSymbolScaleText));
  PutProp(props, PLSortRow(SortBy));
  PutProp(props, PLCheckRow(kHiddenLayersProp, HiddenLayers, kPLHiddenLayersText));
  PutProp(props, MakeLineStyleRow(kLineStyleProp, lineStyle, "1"));
  PutProp(props, Prop(kExportProp, GetResString(kPLExportText), Prop::kButton, "1,2"));
  PutProp(props, PLGroupRow(kTitleGroupProp, kPLTitleGroupText));
  PutProp(props, PLCheckRow(kAddTitleProp, AddTitle, kPLAddTitleCheckText));
  PutProp(props, Prop(kTitleTextProp, Title, 16, GetResString(kPLTextColourText)));
  PLPutBandRows(props, kTitleFontProp, title);
  PutProp(props, PLGroupRow(kHeaderGroupProp, kPLHeaderGroupText));
  PLPutBandRows(props, kHeaderFontProp, header);
  PutProp(props, PLGroupRow(kBodyGroupProp, kPLBodyGroupText));
  PLPutBandRows(props, kBodyFontProp, body);
}

void CadPlantLegend::GetProp(int32_t id, std::string& value, PropExtra* /*extra*/) {
  const PlantLegendColumn& column = Columns[static_cast<size_t>(CurColumn)];
  switch (id) {
    case kCurColumnProp: value = std::to_string(CurColumn); return;
    case kEnabledProp: value = column.Enabled ? "1" : "0"; return;
    case kUseBodyStyleProp: value = column.UseBodyStyle ? "1" : "0"; return;
    case kLabelProp: value = column.Label; return;
    case kFontProp: value = GetFontList().GetFontName(column.Font); return;
    case kStyleProp: value = column.Style; return;
    case kAlignProp: value = std::to_string(column.Align); return;
    case kColorProp: value = std::to_string(column.Color); return;
    case kAngleProp: value = FormatFixed(table_ ? table_->Angle : 0.0f, 6); return;
    case kSymbolScaleProp: value = FormatFixed(SymbolScale, 6); return;
    case kNumColumnsProp: value = std::to_string(NumColumns); return;
    case kSortByProp: value = std::to_string(SortBy); return;
    case kHiddenLayersProp: value = HiddenLayers ? "1" : "0"; return;
    case kLineStyleProp: value = LineStyleToText(lineStyle); return;
    case kAddTitleProp: value = AddTitle ? "1" : "0"; return;
    case kTitleTextProp: value = Title; return;
    default: break;
  }
  if (!PLGetBandRow(title, kTitleFontProp, id, value) &&
      !PLGetBandRow(header, kHeaderFontProp, id, value))
    PLGetBandRow(body, kBodyFontProp, id, value);
}

void CadPlantLegend::SetProp(int32_t id, const std::string& value, PropExtra* /*extra*/) {
  if (id == kCurColumnProp) {
    CurColumn = std::clamp(PLWhole(value), 0, kColumnCount - 1);
    return;
  }
  PlantLegendColumn& column = Columns[static_cast<size_t>(CurColumn)];
  switch (id) {
    case kEnabledProp: column.Enabled = PLWhole(value) > 0; break;
    case kUseBodyStyleProp: column.UseBodyStyle = PLWhole(value) > 0; break;
    case kLabelProp: column.Label = std::string(TrimWhiteSpace(value)); break;
    case kFontProp: column.Font = GetFontList().FindFontWithFallback(value); break;
    case kStyleProp: MergeStyleText(column.Style, value); break;
    case kAlignProp: column.Align = PLWhole(value); break;
    case kColorProp: column.Color = static_cast<uint32_t>(ParseCInteger(value)); break;
    case kAngleProp:
      if (table_) {
        table_->Angle = static_cast<float>(ParseCDouble(value));
        table_->FitSize();
      }
      break;
    case kSymbolScaleProp: SymbolScale = static_cast<float>(ParseCDouble(value)); break;
    case kNumColumnsProp: NumColumns = PLWhole(value); break;
    case kSortByProp: SortBy = PLWhole(value); break;
    case kHiddenLayersProp: HiddenLayers = PLWhole(value) > 0; break;
    case kLineStyleProp: LineStyleFromText(lineStyle, value); break;
    case kAddTitleProp: AddTitle = PLWhole(value) > 0; break;
    case kTitleTextProp: Title = value; break;
    default:
      if (!PLSetBandRow(title, kTitleFontProp, id, value) &&
          !PLSetBandRow(header, kHeaderFontProp, id, value) &&
          !PLSetBandRow(body, kBodyFontProp, id, value))
        return;
  }
  MarkChanged();
}

void CadPlantLegend::ApplyToolSettings(const Point3& point) {
  BuildPropTemplate();
  const std::vector<Prop>& values = GetPropTemplate(TypeId);
  auto has = [&values](int32_t id) { return FindPropIndex(values, id) >= 0; };
  auto text = [&values](int32_t id) { return GetPropValueText(values, id); };
  if (has(kAddTitleProp)) AddTitle = PLWhole(text(kAddTitleProp)) > 0;
  if (has(kSymbolScaleProp)) SymbolScale = GetPropValueFloat(values, kSymbolScaleProp, SymbolScale);
  if (has(kNumColumnsProp)) NumColumns = PLWhole(text(kNumColumnsProp));
  if (has(kSortByProp)) SortBy = PLWhole(text(kSortByProp));
  if (has(kHiddenLayersProp)) HiddenLayers = PLWhole(text(kHiddenLayersProp)) != 0;
  if (has(kLineStyleProp)) LineStyleFromText(lineStyle, text(kLineStyleProp));
  if (has(kTitleTextProp)) Title = text(kTitleTextProp);
  if (!has(kTitleFontProp)) title.font = GetFontList().FindFontWithFallback("Arial");
  PLTakeBand(values, kTitleFontProp, title);
  PLTakeBand(values, kHeaderFontProp, header);
  PLTakeBand(values, kBodyFontProp, body);
  Matrix placed;
  placed.m[3][0] = point.x;
  placed.m[3][1] = point.y;
  placed.m[3][2] = point.z;
  if (table_) table_->SetXform(placed);
  MarkChanged();
}

}  // namespace caldrix
