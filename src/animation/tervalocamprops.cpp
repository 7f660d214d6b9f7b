// The camera tour's property rows: the whole tour (name, closed, reverse, point editing,
// curve type, preview position) and, in point editing, the selected stops (view, timing,
// transition, time of day, depth of field and caption).
#include <algorithm>
#include <functional>
#include <string>

#include "animation/tervalocam.h"
#include "animation/tervalocampage.h"
#include "foundation/log.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/installation.h"

namespace caldrix {

namespace {

// The control kind of the preview strip.
constexpr int32_t kTourPreviewType = 34;
// String table ids, looked up through GetResString, or through FormatResString for the two titles.
// The two name lists are joined to their row's label with a comma to make the text of a list box.
constexpr uint32_t kAddTitle = 6438;
constexpr uint32_t kEditTitle = 6445;
constexpr uint32_t kPathGroupText = 6216;
constexpr uint32_t kNameText = 6330;
constexpr uint32_t kClosedText = 6265;
constexpr uint32_t kReverseText = 7178;
constexpr uint32_t kEditPointsText = 6286;
constexpr uint32_t kViewToggleText = 10298;
constexpr uint32_t kPreviousPointText = 10301;
constexpr uint32_t kNextPointText = 10300;
constexpr uint32_t kCurveTypeText = 6121;
constexpr uint32_t kViewGroupText = 10079;
constexpr uint32_t kHeightText = 6289;
constexpr uint32_t kHeadingText = 6280;
constexpr uint32_t kPitchText = 6244;
constexpr uint32_t kHoldText = 6305;
constexpr uint32_t kHourText = 10066;
constexpr uint32_t kTransitionText = 10077;
constexpr uint32_t kTransitionNames = 10078;
constexpr uint32_t kSpeedText = 6259;
constexpr uint32_t kDecelerateText = 7222;
constexpr uint32_t kAccelerateText = 7223;
constexpr uint32_t kDepthText = 10303;
constexpr uint32_t kFocusStartText = 10304;
constexpr uint32_t kFocusRangeText = 10305;
constexpr uint32_t kBlurText = 10306;
constexpr uint32_t kCaptionGroupText = 6676;
constexpr uint32_t kCaptionOnText = 10080;
constexpr uint32_t kCaptionTextText = 6398;
constexpr uint32_t kPositionText = 10081;
constexpr uint32_t kPositionNames = 10082;
constexpr uint32_t kMarginText = 10083;
constexpr uint32_t kFontSizeText = 10084;
constexpr uint32_t kTransparencyText = 6409;
constexpr uint32_t kShadowText = 10085;

// The point-data rows: property id, data slot.
constexpr std::pair<int32_t, int> kPointRows[] = {
    {TervaloCam::kHeightRow, TervaloCam::kHeightSlot},
    {TervaloCam::kHeadingRow, TervaloCam::kHeadingSlot},
    {TervaloCam::kPitchRow, TervaloCam::kPitchSlot},
    {TervaloCam::kHoldRow, TervaloCam::kHoldSlot},
    {TervaloCam::kHourRow, TervaloCam::kHourSlot},
    {TervaloCam::kTransitionRow, TervaloCam::kTransitionSlot},
    {TervaloCam::kSpeedRow, TervaloCam::kSpeedSlot},
    {TervaloCam::kDecelerateRow, TervaloCam::kDecelerateSlot},
    {TervaloCam::kAccelerateRow, TervaloCam::kAccelerateSlot},
    {TervaloCam::kDepthRow, TervaloCam::kDepthSlot},
    {TervaloCam::kFocusStartRow, TervaloCam::kFocusStartSlot},
    {TervaloCam::kFocusRangeRow, TervaloCam::kFocusRangeSlot},
    {TervaloCam::kBlurRow, TervaloCam::kBlurSlot},
};

// Gives -1 for a row that is not point data. GetProp and SetProp ask here first, so a row added to
// the table is read and written through the path without a case of its own.
int PointRowSlot(int32_t id) {
  for (const auto& [row, slot] : kPointRows)
    if (row == id) return slot;
  return -1;
}

Prop GroupRow(int32_t id, uint32_t text) {
  return Prop(id, GetResString(text), Prop::kGroup, "1", "TervaloCam");
}

// The top of the speed row's range on the object page; 100 is the default handed to the option
// lookup.
float MaxWalkSpeed() { return GetOptionFloat("MaxWalkthruSpeed", 100.0f); }

// A common value of the point rows: the value, the "no value" or the mixed marker.
float Common(const Shape& path, int slot) { return path.GetCommonPointData(slot); }

// Turns the path's float markers into the integer ones the rows expect. The markers must be tested
// before the cast, or they would be truncated and shown as ordinary numbers.
int32_t CommonInt(const Shape& path, int slot) {
  const float value = Common(path, slot);
  if (value == Shape::kMixedValue) return Prop::kIntNoSelection;
  if (value == Shape::kNoPointValue) return Prop::kIntNoValue;
  return static_cast<int32_t>(value);
}

// A stored flag is a float, so anything above 0.00001 counts as on: 1.0 gives 1 and 0.0 gives 0.
// The two markers are handled first because they are not flags.
int32_t CommonCheck(const Shape& path, int slot) {
  const float value = Common(path, slot);
  if (value == Shape::kMixedValue) return Prop::kCheckNoSelection;
  if (value == Shape::kNoPointValue) return Prop::kCheckNoValue;
  return value > 0.00001f ? 1 : 0;
}

// As with the integer form, the path's markers are exchanged for the property ones, and a real
// value passes through unchanged.
float CommonFloat(const Shape& path, int slot) {
  const float value = Common(path, slot);
  if (value == Shape::kMixedValue) return Prop::kNoSelection;
  if (value == Shape::kNoPointValue) return Prop::kNoValue;
  return value;
}

}  // namespace

// Fills the template page from fixed defaults, since there is no tour to read yet. It has fewer
// rows than GetProps, and its speed row stops at a fixed 100 instead of the option's limit.
void TervaloCam::FillPropTemplate(std::vector<Prop>& props) {
  props.push_back(Prop(TervaloCam::kTitleRow,
                       FormatResString(kAddTitle, TervaloCam::kNameText), Prop::kTitle));
  props.push_back(GroupRow(TervaloCam::kPathGroupRow, kPathGroupText));
  props.push_back(Prop(TervaloCam::kNameRow, "Camera 1", Prop::kString, GetResString(kNameText)));
  props.push_back(Prop(TervaloCam::kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle));
  props.push_back(Prop(TervaloCam::kShapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(Prop(TervaloCam::kPointTypeRow, "1", Prop::kCurveType,
                       GetResString(kCurveTypeText), "", "0"));
  props.push_back(Prop::MakeFloat(TervaloCam::kHeightRow, 1, 0.0f, 0, TervaloCam::kMinHeight,
                                  TervaloCam::kMaxHeight, GetResString(kHeightText), 1.0f, 360.0f));
  props.push_back(Prop::MakeFloat(TervaloCam::kHeadingRow, 3, 0.0f, 2, -360.0f, 360.0f,
                                  GetResString(kHeadingText)));
  props.push_back(Prop::MakeFloat(TervaloCam::kPitchRow, 3, 0.0f, 2, -45.0f, 89.0f,
                                  GetResString(kPitchText)));
  props.push_back(
      Prop::MakeFloat(TervaloCam::kHoldRow, 5, 0.0f, 1, 0.0f, 99.0f, GetResString(kHoldText)));
  props.push_back(Prop::MakeFloat(TervaloCam::kSpeedRow, 7, 0.0f, 1, 0.1f, 100.0f,
                                  GetResString(kSpeedText)));
}

void TervaloCam::GetProps(std::vector<Prop>& props) {
  // The title goes only into an empty list, so a list that already has rows keeps the beginning it
  // was given.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kEditTitle, kNameText), Prop::kTitle);
  PutProp(props, GroupRow(kPathGroupRow, kPathGroupText));
  PutProp(props, Prop(kNameRow, name, Prop::kString, GetResString(kNameText)));
  PutProp(props, Prop::MakeCheck(kClosedRow, IsClosedPath() ? 1 : 0, GetResString(kClosedText)));
  PutProp(props, Prop::MakeCheck(kReverseRow, reverse ? 1 : 0, GetResString(kReverseText)));
  PutProp(props, Prop(kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(kPointTypeRow, path.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kCurveTypeText), "1"));
  PutProp(props, Prop::MakeSimple(kPreviewRow, kTourPreviewType, ""));
  // The range of 0 to 100 is the same one SetProp clamps the position to.
  PutProp(props, Prop::MakeFloat(kPreviewPositionRow, 0, previewPosition, 1, 0.0f, 100.0f, "*"));
  PutProp(props, Prop(kViewToggleRow, GetResString(kViewToggleText), Prop::kToggle, "0,3"));
  PutProp(props, Prop(kPreviousPointRow, GetResString(kPreviousPointText), Prop::kButton, "1,3"));
  PutProp(props, Prop(kNextPointRow, GetResString(kNextPointText), Prop::kButton, "2,3"));
  PutProp(props, GroupRow(kViewGroupRow, kViewGroupText));
  // From here on the values are those the selected stops share. CommonFloat, CommonInt and
  // CommonCheck replace a missing or mixed value by the marker that suits the kind of row.
  PutProp(props, Prop::MakeFloat(kHeightRow, 1, CommonFloat(path, kHeightSlot), 0, kMinHeight,
                                 kMaxHeight, GetResString(kHeightText), 1.0f, 360.0f));
  PutProp(props, Prop::MakeFloat(kHeadingRow, 3, CommonFloat(path, kHeadingSlot), 2, -360.0f,
                                 360.0f, GetResString(kHeadingText)));
  PutProp(props, Prop::MakeFloat(kPitchRow, 3, CommonFloat(path, kPitchSlot), 2, -45.0f, 89.0f,
                                 GetResString(kPitchText)));
  PutProp(props, Prop::MakeFloat(kHoldRow, 5, CommonFloat(path, kHoldSlot), 1, 0.0f, 99.0f,
                                 GetResString(kHoldText)));
  PutProp(props, Prop::MakeTime(kHourRow, CommonFloat(path, kHourSlot), GetResString(kHourText)));
  PutProp(props, Prop::MakeInt(kTransitionRow, CommonInt(path, kTransitionSlot), Prop::kListBox,
                               GetResString(kTransitionText) + "," +
                                   GetResString(kTransitionNames)));
  PutProp(props, Prop::MakeFloat(kSpeedRow, 7, CommonFloat(path, kSpeedSlot), 1, 0.1f,
                                 MaxWalkSpeed(), GetResString(kSpeedText)));
  PutProp(props, Prop::MakeCheck(kDecelerateRow, CommonCheck(path, kDecelerateSlot),
                                 GetResString(kDecelerateText)));
  PutProp(props, Prop::MakeCheck(kAccelerateRow, CommonCheck(path, kAccelerateSlot),
                                 GetResString(kAccelerateText)));
  PutProp(props, Prop::MakeCheck(kDepthRow, CommonCheck(path, kDepthSlot), GetResString(kDepthText)));
  PutProp(props, Prop::MakeFloat(kFocusStartRow, 1, CommonFloat(path, kFocusStartSlot), 0, 0.0f,
                                 3600.0f, GetResString(kFocusStartText)));
  PutProp(props, Prop::MakeFloat(kFocusRangeRow, 1, CommonFloat(path, kFocusRangeSlot), 0, 96.0f,
                                 1200.0f, GetResString(kFocusRangeText)));
  // Blur is kept in the point as a percentage, 10 to 100 here, and RenderPointView divides it by
  // 100 before drawing.
  PutProp(props, Prop::MakeFloat(kBlurRow, 0, CommonFloat(path, kBlurSlot), 0, 10.0f, 100.0f,
                                 GetResString(kBlurText)));
  PutProp(props, GroupRow(kCaptionGroupRow, kCaptionGroupText));
  const std::vector<TourCaption*> selected = SelectedCaptions();
  // Folds one setting of the selected captions into a single row value. Margins of 2, 2 and 2 give
  // 2, while 2, 2 and 5 stop at the third caption with the mixed marker. Without a caption the
  // result is the "no value" marker, which also keeps selected[0] from being read on an empty
  // list.
  const auto merged = [&](const std::function<int32_t(const TourCaption&)>& get) {
    if (selected.empty()) return Prop::kIntNoValue;
    const int32_t first = get(*selected[0]);
    for (const TourCaption* caption : selected)
      if (get(*caption) != first) return Prop::kIntNoSelection;
    return first;
  };
  const int32_t on = merged([](const TourCaption& c) { return c.enabled ? 1 : 0; });
  // The merged result carries integer markers, but a check row has its own pair, so both are
  // translated and only a plain 0 or 1 goes through as it is.
  PutProp(props, Prop::MakeCheck(kCaptionOnRow, on == Prop::kIntNoSelection ? Prop::kCheckNoSelection
                                                : on == Prop::kIntNoValue  ? Prop::kCheckNoValue
                                                                           : on,
                                 GetResString(kCaptionOnText)));
  std::string text;
  if (!selected.empty() && !selected[0]->text.empty()) {
    text = selected[0]->text.GetPlainText();
    // After a difference the text is the mixed marker, and later captions are compared with that.
    // One that differs from it just sets it again, so the row ends as mixed.
    for (const TourCaption* caption : selected)
      if (caption->text.GetPlainText() != text) text = Prop::kNoSelText;
  }
  PutProp(props, Prop(kCaptionTextRow, text, Prop::kString, GetResString(kCaptionTextText)));
  PutProp(props, Prop::MakeInt(kCaptionPositionRow,
                               merged([](const TourCaption& c) { return c.position; }),
                               Prop::kListBox,
                               GetResString(kPositionText) + "," + GetResString(kPositionNames)));
  // The bounds of the margin, size and transparency rows repeat the clamps in SetCaptionProp.
  // Change both together, or the page will offer values that are then cut back.
  PutProp(props, Prop::MakeIntRange(kCaptionMarginRow,
                                    merged([](const TourCaption& c) { return c.margin; }), 0, 10,
                                    GetResString(kMarginText)));
  PutProp(props, Prop::MakeIntRange(kCaptionSizeRow,
                                    merged([](const TourCaption& c) { return c.fontSize; }), 1,
                                    100, GetResString(kFontSizeText)));
  PutProp(props, Prop::MakeIntRange(kCaptionTransparencyRow,
                                    merged([](const TourCaption& c) { return c.transparency; }),
                                    0, 80, GetResString(kTransparencyText)));
  // Merged as 0 or 1 and then translated like the switch above, because the shadow is a check row
  // too.
  const int32_t shadow = merged([](const TourCaption& c) { return c.shadow ? 1 : 0; });
  PutProp(props,
          Prop::MakeCheck(kCaptionShadowRow, shadow == Prop::kIntNoSelection ? Prop::kCheckNoSelection
                                             : shadow == Prop::kIntNoValue  ? Prop::kCheckNoValue
                                                                            : shadow,
                          GetResString(kShadowText)));
}

// Follows the order of the points and leaves out stops for which CaptionOf gives null, so
// positions in the result are not stop indexes. The pointers lead to the live captions:
// SetCaptionProp edits the tour through them.
std::vector<TourCaption*> TervaloCam::SelectedCaptions() {
  std::vector<TourCaption*> out;
  const CurvePointList* points = Points();
  if (!points) return out;
  for (size_t i = 0; i < points->size(); ++i) {
    if (!IsPointSelected(i)) continue;
    if (TourCaption* caption = CaptionOf(static_cast<int32_t>(i))) out.push_back(caption);
  }
  return out;
}

void TervaloCam::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Stands in when the caller passes no extra, since the path's text functions take it by
  // reference.
  PropExtra scratch;
  const int slot = PointRowSlot(id);
  if (slot >= 0) {
    path.GetPointDataText(slot, value, extra ? *extra : scratch);
    return;
  }
  switch (id) {
    case kNameRow:
      value = name;
      break;
    case kClosedRow:
      value = std::to_string(IsClosedPath() ? 1 : 0);
      break;
    case kReverseRow:
      value = std::to_string(reverse ? 1 : 0);
      break;
    case kPointTypeRow:
      path.GetPointTypeText(value, extra ? *extra : scratch);
      break;
    case kPreviewPositionRow:
      // Written with six decimals, so 37.5 becomes "37.500000"; SetProp parses it back as a
      // double.
      value = StringPrintf("%f", static_cast<double>(previewPosition));
      break;
    default:
      // The test relies on the caption row ids lying together between these two; an id placed
      // elsewhere would get neither a value nor undo data.
      if (id >= kCaptionOnRow && id <= kCaptionShadowRow) {
        // Undo of a caption edit brings back every caption of the tour at once.
        std::string bundle;
        // Captions are joined in index order with \x08 between them, so three captions make two
        // separators. SetCaptionProp splits the text again by the same character and the same
        // order.
        for (size_t i = 0; i < captions.size(); ++i) {
          if (i > 0) bundle += '\x08';
          bundle += captions[i]->ToText();
        }
        if (extra) extra->SetText(bundle, 0);
        std::vector<Prop> rows;
        // The value is taken from the rows the page itself is built from, so mixed and missing
        // captions read the same here as on the page.
        GetProps(rows);
        const int index = FindPropIndex(rows, id);
        if (index >= 0) value = rows[static_cast<size_t>(index)].value;
      }
      break;
  }
}

// Works in two ways. With a bundle from GetProp in the extra it restores captions by index and
// ignores the value, the row id and the selection; otherwise it applies the value to each selected
// caption. SetProp marks the tour dirty when the result is true.
bool TervaloCam::SetCaptionProp(int32_t id, const std::string& value, const PropExtra* extra) {
  if (extra && !extra->GetText(0).empty()) {
    std::vector<std::string> parts;
    SplitString(extra->GetText(0), parts, '\x08');
    // The loop ends at the shorter of the two lists: extra parts are dropped, and captions beyond
    // the last part stay as they are.
    for (size_t i = 0; i < parts.size() && i < captions.size(); ++i) captions[i]->FromText(parts[i]);
    return true;
  }
  const auto number = static_cast<int32_t>(ParseCInteger(value));
  for (TourCaption* caption : SelectedCaptions()) {
    switch (id) {
      case kCaptionOnRow:
        caption->enabled = number > 0;
        break;
      case kCaptionTextRow: {
        std::string text(TrimWhiteSpace(value));
        // \x08 separates the captions in the undo bundle, so one left in typed text would split
        // that caption in two on restore. \x07 is taken out along with it.
        text.erase(std::remove_if(text.begin(), text.end(),
                                  [](char c) { return c == '\x07' || c == '\x08'; }),
                   text.end());
        // New text keeps the caption's font, style and color. A negative common font falls back to
        // Arial and a negative common style becomes 0.
        const int32_t font = caption->text.GetCommonFont();
        caption->text.SetPlainText(text, font < 0 ? GetFontList().FindFontWithFallback("Arial") : font,
                                   std::max(0, caption->text.GetCommonStyle()), 0,
                                   caption->text.GetColor());
        break;
      }
      case kCaptionSizeRow:
        // Typed numbers can lie outside the row's range: 150 becomes 100 and 0 becomes 1.
        caption->fontSize = std::clamp(number, 1, 100);
        break;
      case kCaptionTransparencyRow:
        caption->transparency = std::clamp(number, 0, 80);
        break;
      case kCaptionPositionRow:
        // Nine positions, 0 to 8.
        caption->position = std::clamp(number, 0, 8);
        break;
      case kCaptionMarginRow:
        caption->margin = std::clamp(number, 0, 10);
        break;
      case kCaptionShadowRow:
        caption->shadow = number > 0;
        break;
      default:
        return false;
    }
  }
  return true;
}

// Applies one row's text to the tour. Cases that break out of the switch end in a full dirty mark;
// those that return early have changed nothing or, like the preview position, must not mark the
// design as changed.
void TervaloCam::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // Parsed for every row up front; rows that hold text simply ignore the number.
  const double number = ParseCDouble(value);
  const int slot = PointRowSlot(id);
  if (slot >= 0) {
    // When the path takes no value from the text, the tour stays unmarked.
    if (!path.SetPointDataFromText(slot, value, extra)) return;
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kNameRow:
      // A lone line break is not taken as a name, and the old name stays.
      if (value == "\n") return;
      name = value;
      break;
    case kClosedRow:
      // Holes go before the curve is opened, because the call below opens only the first curve.
      if (number < 1) path.RemoveHoles();
      path.SetFirstCurveClosed(number > 0);
      break;
    case kReverseRow:
      // Reversing reorders the stored points, so it may run only when the flag really changes;
      // applying the same value twice would turn the path back while the flag still said reversed.
      if ((number > 0) == reverse) return;
      reverse = number > 0;
      if (!path.curves.empty()) path.curves[0]->Reverse(false);
      break;
    case kPointTypeRow:
      if (!path.SetPointTypeFromText(value, extra)) return;
      break;
    case kPreviewPositionRow:
      // Scrubbing moves only the camera model; the design itself does not change.
      previewPosition = std::clamp(static_cast<float>(number), 0.0f, 100.0f);
      // The -1 stands for no stop, as in UpdatePreview, so the selected stop does not set the pose
      // while scrubbing.
      SetCameraModelPose(-1);
      GetSceneServices().RequestRedraw();
      return;
    default:
      // Ids outside the caption rows, and those SetCaptionProp refuses, leave without a dirty
      // mark.
      if (id < kCaptionOnRow || id > kCaptionShadowRow || !SetCaptionProp(id, value, extra)) return;
      break;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* TervaloCam::CreatePropDlg(const std::vector<Object*>& selection) {
  return new TervaloCamPropDlg(selection);
}

}  // namespace caldrix
