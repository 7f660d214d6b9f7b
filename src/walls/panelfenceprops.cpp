/*
 * Carries a panel fence's settings between the object, its property page and the tool's template.
 * The template holds what can be chosen before a fence exists, while an object's own rows add its
 * size, curve commands and length. A value coming in is parsed, limited and stored; a change of
 * model or size then goes through SetModel, the others mark the fence dirty. GetProp and SetProp
 * must agree on the slots of the undo data, since one reads back what the other wrote.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "walls/linerows.h"
#include "walls/panelfence.h"
#include "walls/panelfencepage.h"

namespace caldrix {

namespace {

constexpr int32_t kPanelRowEditTitleText = 6445;
constexpr int32_t kPanelRowAddTitleText = 6438;
constexpr int32_t kPanelRowModelText = 6329;
constexpr int32_t kPanelRowMoreOptionsText = 6229;
constexpr int32_t kPanelRowLibraryText = 5370;
constexpr int32_t kPanelRowWidthText = 6422;
constexpr int32_t kPanelRowHeightText = 6303;
constexpr int32_t kPanelRowElevationText = 6289;
constexpr int32_t kPanelRowSteppedText = 6393;
constexpr int32_t kPanelRowEditPointsText = 6286;
constexpr int32_t kPanelRowInfoText = 1928;
constexpr int32_t kPanelRowLengthText = 6310;
constexpr int32_t kPanelRowLengthUnit = 1;
constexpr int32_t kPanelRowModelChooser = 6;

Prop PanelRowGroup(int32_t id, int32_t text, bool open, const char* key) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", key);
}

// Shared by the template and the object's rows; they differ in `button`, 0 in the template and
// kMaterialsCommand on a placed fence, since PanelFencePropDlg opens the material editor only for
// objects.
Prop PanelRowModelRow(const std::string& path, int32_t button) {
  return Prop(PanelFence::kModelRow, path, kPanelRowModelChooser, GetResString(kPanelRowModelText),
              std::string(PanelFence::kLibraryFolder), GetResString(kPanelRowLibraryText),
              PanelFence::TypeId, button);
}

// The limits and the slider range are separate: elevation runs from -kMaxElevation to
// kMaxElevation while its slider covers 0 to 600. Width and height leave the slider arguments at
// their defaults.
Prop PanelRowLength(int32_t id, float value, float low, float high, int32_t text,
                    float sliderLow = Prop::kNoSelection, float sliderHigh = Prop::kNoValue) {
  return Prop::MakeFloat(id, kPanelRowLengthUnit, value, 2, low, high, GetResString(text),
                         sliderLow, sliderHigh);
}

}  // namespace

void PanelFence::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is shared by type id and filled once; a later call finds its rows and must not
  // append them again.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kPanelRowAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(PanelRowGroup(kModelGroupRow, kPanelRowModelText, true, "PanelFence"));
  props.push_back(PanelRowModelRow(std::string(kDefaultModel), 0));
  props.push_back(PanelRowGroup(kOptionsGroupRow, kPanelRowMoreOptionsText, true, "PanelFence"));
  props.push_back(PanelRowLength(kElevationRow, 0.0f, -kMaxElevation, kMaxElevation,
                                 kPanelRowElevationText, 0.0f, 600.0f));
  props.push_back(Prop::MakeCheck(kSteppedRow, 1, GetResString(kPanelRowSteppedText)));
  props.push_back(Prop(kEditPointsRow, GetResString(kPanelRowEditPointsText), Prop::kToggle));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  RegisterPropTemplate(TypeId, &props);
}

void PanelFence::GetProps(std::vector<Prop>& props) {
  // Only an empty list gets the title, so a list that already holds rows keeps the title it has.
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kPanelRowEditTitleText, kNameText), Prop::kTitle));
  PutProp(props, PanelRowGroup(kModelGroupRow, kPanelRowModelText, true, "PanelFence"));
  PutProp(props, PanelRowModelRow(ModelPath(), kMaterialsCommand));
  PutProp(props, PanelRowGroup(kOptionsGroupRow, kPanelRowMoreOptionsText, true, "PanelFence"));
  PutProp(props, PanelRowLength(kWidthRow, width, kMinWidth, kMaxWidth, kPanelRowWidthText));
  PutProp(props, PanelRowLength(kHeightRow, height, kMinHeight, kMaxHeight, kPanelRowHeightText));
  PutProp(props, PanelRowLength(kElevationRow, elevation, -kMaxElevation, kMaxElevation,
                                kPanelRowElevationText, 0.0f, 600.0f));
  PutProp(props, Prop::MakeCheck(kSteppedRow, stepped ? 1 : 0, GetResString(kPanelRowSteppedText)));
  PutProp(props, Prop(kEditPointsRow, GetResString(kPanelRowEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop(kCurveCommandsRow, "1", Prop::kCurveCmds));
  PutProp(props, PanelRowGroup(kInfoGroupRow, kPanelRowInfoText, false, GetTypeName()));
  // Measured afresh from the outline's points at each call and shown as static text; SetProp has
  // no case for this row and ignores it.
  PutProp(props, Prop(kLengthRow,
                      FormatUnitValue(kPanelRowLengthUnit,
                                      GetPolylineLength(outline.outline.points, false), 0),
                      Prop::kStatic, GetResString(kPanelRowLengthText)));
}

void PanelFence::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const float number = RowValueNumber(value);
  switch (id) {
    case kModelRow: {
      // The size is cleared before the new model is set, so the previous panel's width and height
      // are not carried over to it.
      width = 0.0f;
      height = 0.0f;
      // The undo of a model change brings back the materials and the size the fence had.
      if (extra) {
        customMaterials.ReadFromUndoBuffer(extra->buffers);
        const std::optional<float> w = extra->GetFloat(1);
        const std::optional<float> h = extra->GetFloat(2);
        // Both sizes must be present and finite, or the pair stays 0. The lower limit is 0 here,
        // not kMinWidth or kMinHeight, so a stored 0 comes back as 0.
        if (w && h && std::isfinite(*w) && std::isfinite(*h)) {
          width = std::clamp(*w, 0.0f, kMaxWidth);
          height = std::clamp(*h, 0.0f, kMaxHeight);
        }
      }
      SetModel(value);
      return;
    }
    case kWidthRow:
      width = std::clamp(number, kMinWidth, kMaxWidth);
      // SetModel is run again on the same path so that it works with the new width; this case
      // returns before the MarkDirty below.
      SetModel(ModelPath());
      return;
    case kHeightRow:
      height = std::clamp(number, kMinHeight, kMaxHeight);
      SetModel(ModelPath());
      return;
    case kElevationRow:
      elevation = std::clamp(number, -kMaxElevation, kMaxElevation);
      // A fence whose height is not absolute cannot go below 0: -24 is raised to 0, while an
      // absolute one may keep it.
      if (!IsAbsoluteHeight()) elevation = std::max(elevation, 0.0f);
      break;
    case kSteppedRow:
      stepped = ParseCInteger(value) > 0;
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

void PanelFence::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kModelRow:
      value = ModelPath();
      if (extra) {
        // The slots match SetProp: 1 is the width and 2 the height, beside the materials, so undo
        // can restore them together.
        customMaterials.WriteToUndoBuffer(extra->buffers);
        extra->SetFloat(width, 1);
        extra->SetFloat(height, 2);
      }
      return;
    case kWidthRow:
      value = FormatFixed(width, 6);
      return;
    case kHeightRow:
      value = FormatFixed(height, 6);
      return;
    case kElevationRow:
      value = FormatFixed(elevation, 6);
      return;
    case kSteppedRow:
      value = stepped ? "1" : "0";
      return;
    default:
      return;
  }
}

PropDlg* PanelFence::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PanelFencePropDlg(selection);
}

}  // namespace caldrix
