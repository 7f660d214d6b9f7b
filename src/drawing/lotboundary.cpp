/*
 * Keeps a lot boundary: an outline on the ground with a drawn line, length and bearing labels
 * along its edges, and a measured area and perimeter. Its values come from drawn points, another
 * shape, a stored record or property rows, and a change that affects geometry marks the object
 * dirty. Update then turns the curves into the points of Outline.outline and derives Area, Bounds
 * and line_ from them. Drawing, picking, the property texts and the material list read those
 * results, so they show the state of the last Update, while label settings and the compass angle
 * are read at each draw.
 */
#include "drawing/lotboundary.h"

#include <cmath>
#include <utility>

#include "drawing/lotboundarypage.h"
#include "drawing/outlinelook.h"
#include "drawing/outlinerows.h"
#include "foundation/curves/curve.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "mesh/plangeometry.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "outline/shapecanvas.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "plan/richtext.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/gridshaders.h"
#include "render/shaders/lines/wideline.h"
#include "scene/materialslist.h"
#include "view/outlinedrawing.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

namespace {

constexpr uint32_t kLotEditTitleText = 6445;
constexpr uint32_t kLotGroupText = 6229;
constexpr uint32_t kLotAreaCaption = 6248;
constexpr uint32_t kLotAcresCaption = 6241;
constexpr uint32_t kLotPerimeterCaption = 6358;
constexpr uint32_t kLotClosedCaption = 6265;
constexpr uint32_t kLotEditPointsText = 6286;
constexpr uint32_t kLotCurveTypeItems = 6121;
constexpr uint32_t kLotPlanGroupText = 7019;
constexpr uint32_t kLotShowPlanCaption = 10229;
constexpr uint32_t kLotBearingsCaption = 10230;
constexpr uint32_t kLotUnitsCaption = 9969;
constexpr uint32_t kLotUnitsItems = 9970;
constexpr uint32_t kLotStyleCaption = 6403;
constexpr uint32_t kLotStyleItems = 10145;
constexpr uint32_t kLotHeightCaption = 6372;
constexpr uint32_t kLotColorCaption = 6266;
constexpr uint32_t kLotListGroupText = 6067;
constexpr uint32_t kLotListItemText = 6088;
constexpr uint32_t kLotListAreaText = 6072;
constexpr uint32_t kLotListPerimeterText = 6093;
constexpr int32_t kLotAreaUnit = 9;
constexpr int32_t kLotNumberUnit = 0;
constexpr int32_t kLotLengthUnit = 1;
constexpr float kLotMinHeight = 1.0f;
constexpr float kLotMaxHeight = 720.0f;
constexpr const char* kLotDefaultFont = "Arial";

// Without settings north counts as 0 degrees, so the bearings still have an angle to start from.
float CompassAngle() {
  const Settings* settings = Settings::Global();
  return settings ? settings->CompassAngle : 0.0f;
}

int32_t ReadInt(const std::string& text) { return static_cast<int32_t>(ParseCInteger(text)); }

// A decimal text; false for a text that starts with no number or gives no finite one.
bool ReadDecimal(const std::string& text, float& value) {
  // `consumed` tells an unreadable text from a real zero: "0" consumes a character and is stored,
  // while "abc" consumes none and leaves `value` as it was. Infinity and NaN are refused as well,
  // so callers can keep their old number.
  size_t consumed = 0;
  const double number = ParseCDouble(text, &consumed);
  if (consumed == 0 || !std::isfinite(number)) return false;
  value = static_cast<float>(number);
  return true;
}

// The colour rows show colours with red in the third byte; the field keeps red in the low byte.
uint32_t ReadColorRow(const std::string& text) {
  // The swap is its own inverse: 0x00FF0000 in the row becomes 0x000000FF in the field, and
  // PutLabelRows, GetProp and Save swap it back on the way out.
  return SwapRedBlue(static_cast<uint32_t>(ParseCInteger(text)));
}

// FontIndex is a position in the current font list, so rows and the record carry the name instead
// and the index is looked up again on the way in. A negative index gives an empty name.
std::string FontName(int32_t index) {
  return index < 0 ? std::string() : GetFontList().GetFontName(index);
}

// The rows the template and the page share, with the values of `lot`.
void PutLabelRows(std::vector<Prop>& props, const LotBoundary& lot) {
  PutProp(props, Prop(LotBoundary::kPlanGroupProp, GetResString(kLotPlanGroupText), Prop::kGroup,
                      "1", "LotBoundary"));
  PutProp(props, Prop::MakeCheck(LotBoundary::kShowPlanProp, lot.ShowPlan ? 1 : 0,
                                 GetResString(kLotShowPlanCaption)));
  PutProp(props, Prop::MakeCheck(LotBoundary::kBearingsProp, lot.Bearings ? 1 : 0,
                                 GetResString(kLotBearingsCaption)));
  PutProp(props,
          Prop::MakeInt(LotBoundary::kUnitsProp, lot.Units, Prop::kListBox,
                        GetResString(kLotUnitsCaption) + "," + GetResString(kLotUnitsItems)));
  PutProp(props, Prop(LotBoundary::kFontProp, FontName(lot.FontIndex), Prop::kFontList));
  PutProp(props, Prop(LotBoundary::kStyleProp, lot.Style, Prop::kFontStyle,
                      GetResString(kLotStyleCaption) + "," + GetResString(kLotStyleItems)));
  PutProp(props, Prop::MakeFloat(LotBoundary::kHeightProp, kLotLengthUnit, lot.Height, 2,
                                 kLotMinHeight, kLotMaxHeight, GetResString(kLotHeightCaption)));
  PutProp(props, Prop::MakeColor(LotBoundary::kColorProp, SwapRedBlue(lot.Color),
                                 GetResString(kLotColorCaption)));
}

// The template passes the tool's line style and curve type 0; GetProps passes the boundary's own
// style and the point type taken from its outline.
void PutOutlineRows(std::vector<Prop>& props, const LineStyle& style, int32_t curveType) {
  PutProp(props, MakeLineStyleRow(LotBoundary::kLineStyleProp, style, "0"));
  PutProp(props, Prop::MakeSimple(LotBoundary::kEditPointsProp, Prop::kToggle,
                                  GetResString(kLotEditPointsText)));
  PutProp(props, Prop::MakeSimple(LotBoundary::kShapeOptionsProp, Prop::kShapeOptions, ""));
  PutProp(props, Prop::MakeInt(LotBoundary::kCurveTypeProp, curveType, Prop::kCurveType,
                               GetResString(kLotCurveTypeItems), "1"));
}

}  // namespace

LotBoundary::LotBoundary(const ObjectRef& handle) : Object(handle) {
  // The boundary takes no part in shadows or snow: it neither casts nor receives them, and it
  // leaves no shadow in the plan.
  flags &= ~(kCapReceiveShadows | kCapCastShadows | kCapPlanShadow | kCapReceiveSnow);
  Outline.alwaysShowLengths = true;
}

LotBoundary::~LotBoundary() = default;

// ---- Template -----------------------------------------------------------------------------

void LotBoundary::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once: a later call finds rows in it and returns, so no row is added
  // again and nothing is registered twice.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  PutProp(props, Prop(kGroupProp, GetResString(kLotGroupText), Prop::kGroup, "1", "LotBoundary"));
  PutOutlineRows(props, kToolLineStyle, 0);
  // The template's own start: labels and bearings on, Arial, no style flags, black.
  const LotBoundary defaults{ObjectRef{}};
  PutLabelRows(props, defaults);
  PutProp(props, Prop(kFontProp, kLotDefaultFont, Prop::kFontList));
  PutProp(props, Prop(kStyleProp, "0000", Prop::kFontStyle,
                      GetResString(kLotStyleCaption) + "," + GetResString(kLotStyleItems)));
  RegisterPropTemplate(TypeId, &props);
}

// ---- Set-up -------------------------------------------------------------------------------

void LotBoundary::InitFromPoints(const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types, bool closed,
                                 const std::vector<Prop>& values) {
  // SetFromPoints turns a closed outline to face up.
  Outline.SetFromPoints(Matrix::Identity, points, types, closed);
  // A row missing from `values` leaves its field at the value it already has. The font and the
  // line style are the exceptions: they are set in every case, from Arial and from an empty text
  // when their rows are missing. Check rows count as on above zero, so "1" is on and "0" is off.
  if (const std::string* v = FindRowValueOf(values, kBearingsProp)) Bearings = ReadInt(*v) > 0;
  if (const std::string* v = FindRowValueOf(values, kShowPlanProp)) ShowPlan = ReadInt(*v) > 0;
  if (const std::string* v = FindRowValueOf(values, kUnitsProp)) Units = ReadInt(*v);
  const std::string* font = FindRowValueOf(values, kFontProp);
  FontIndex = GetFontList().FindFontWithFallback(font ? *font : kLotDefaultFont);
  if (const std::string* v = FindRowValueOf(values, kStyleProp)) Style = *v;
  if (const std::string* v = FindRowValueOf(values, kHeightProp)) {
    float height = 0.0f;
    if (ReadDecimal(*v, height)) Height = height;
  }
  if (const std::string* v = FindRowValueOf(values, kColorProp)) Color = ReadColorRow(*v);
  const std::string* style = FindRowValueOf(values, kLineStyleProp);
  LineStyleFromText(lineStyle, style ? *style : std::string());
  MarkDirty(kDirtyFull);
}

uint32_t LotBoundary::StyleBits() const {
  // Each of the four characters is one flag, and '2' means on: "2020" sets bits 0 and 2, giving 1
  // + 4 = 5. A text of any other length gives no flags.
  if (Style.size() != 4) return 0;
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i)
    if (Style[i] == '2') bits |= 1u << i;
  return bits;
}

void LotBoundary::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                            const std::vector<Prop>& values) {
  // The flags are set after the copy so that they hold whatever the source shape allowed; a lot is
  // one outline, and holes that came along are removed.
  Outline.CopyFrom(shape, 0);
  Outline.allowHoles = false;
  Outline.alwaysShowLengths = true;
  Outline.RemoveHoles();
  // An empty list leaves the present line style alone. A list that has rows but no line style row
  // still sets it, from an empty text.
  if (!values.empty()) {
    const std::string* style = FindRowValueOf(values, kLineStyleProp);
    LineStyleFromText(lineStyle, style ? *style : std::string());
  }
  MarkDirty(kDirtyFull);
}

// Only the matrix changes here. Area, Bounds and line_ describe the old placement until Update has
// run.
void LotBoundary::SetXform(const Matrix& xform) {
  Outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

// ---- Persistence --------------------------------------------------------------------------

void LotBoundary::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kFileVersion);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  Outline.SaveCurves(stream);
  // Three fields are stored in another form than they are held in: the font as a name, the style
  // text as a number of bits and the colour with red in the third byte. Load turns each one back,
  // so a change to one side needs the same change in the other.
  stream.WriteString("Font", FontName(FontIndex));
  stream.WriteUInt("Style", StyleBits());
  stream.WriteUInt("Color", SwapRedBlue(Color));
  stream.WriteFloat("Height", Height);
  stream.WriteInt("Units", Units);
  stream.WriteInt("Bearings", Bearings ? 1 : 0);
  stream.WriteInt("ShowPlan", ShowPlan ? 1 : 0);
}

void LotBoundary::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  std::string style;
  stream.ReadString("LineStyle", style);
  Outline.LoadCurves(stream);
  // Both flags are set again after the curves are read, to the same values TakeShape gives them.
  Outline.allowHoles = false;
  Outline.alwaysShowLengths = true;
  std::string font;
  stream.ReadString("Font", font, kLotDefaultFont);
  uint32_t bits = 0;
  stream.ReadUInt("Style", bits);
  uint32_t color = 0;
  // The colour is replaced only when the key could be read; otherwise the 0 in `color` would
  // overwrite the colour the object already has.
  if (stream.ReadUInt("Color", color)) Color = SwapRedBlue(color);
  stream.ReadFloat("Height", Height);
  stream.ReadInt("Units", Units);
  // Bearings start as on when the record does not mention them, in contrast to ShowPlan below.
  int32_t bearings = 1;
  stream.ReadInt("Bearings", bearings);
  // A boundary saved before labels could be turned off shows none until asked.
  int32_t showPlan = 0;
  stream.ReadInt("ShowPlan", showPlan);
  LineStyleFromText(lineStyle, style);
  FontIndex = GetFontList().FindFontWithFallback(font);
  Style = RichText::GetStyleText(static_cast<int32_t>(bits));
  Bearings = bearings > 0;
  ShowPlan = showPlan > 0;
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

std::string LotBoundary::AreaText() const {
  return IsClosed() ? FormatUnitValue(kLotAreaUnit, Area, 1) : std::string();
}

std::string LotBoundary::AcresText() const {
  if (!IsClosed()) return {};
  // Area is in square inches: a lot of 1200 by 600 inches has 720000, and divided by the 6272640
  // in an acre that is about 0.115.
  return FormatUnitValue(kLotNumberUnit, static_cast<float>(Area / kSquareInchesPerAcre), 3);
}

// Unlike the two area texts this one is also given for an open outline, as the length of what is
// drawn.
std::string LotBoundary::PerimeterText() {
  return FormatUnitValue(kLotLengthUnit, Outline.outline.GetPlanLength(), 0);
}

void LotBoundary::GetProps(std::vector<Prop>& props) {
  // The title goes only into an empty list, so rows gathered earlier keep the title they started
  // with.
  if (props.empty())
    PutProp(props, Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                    FormatResString(kLotEditTitleText, kNameText)));
  PutProp(props, Prop(kGroupProp, GetResString(kLotGroupText), Prop::kGroup, "1", "LotBoundary"));
  // Area, acres and perimeter are static texts. GetProp and SetProp have no case for them, so they
  // are brought up to date by gathering the rows again.
  PutProp(props, Prop(kAreaProp, AreaText(), Prop::kStatic, GetResString(kLotAreaCaption)));
  PutProp(props, Prop(kAcresProp, AcresText(), Prop::kStatic, GetResString(kLotAcresCaption)));
  PutProp(props,
          Prop(kPerimeterProp, PerimeterText(), Prop::kStatic, GetResString(kLotPerimeterCaption)));
  PutProp(props,
          Prop::MakeCheck(kClosedProp, IsClosed() ? 1 : 0, GetResString(kLotClosedCaption), "0"));
  PutOutlineRows(props, lineStyle, Outline.GetCommonPointType());
  PutLabelRows(props, *this);
}

// An id without a case leaves `value` untouched. The texts use the same forms that SetProp reads,
// so a value fetched here can be handed back to it.
void LotBoundary::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kClosedProp:
      GetClosedText(Outline, value, extra);
      break;
    case kLineStyleProp:
      value = LineStyleToText(lineStyle);
      break;
    case kCurveTypeProp:
      GetCurveTypeText(Outline, value, extra);
      break;
    case kShowPlanProp:
      value = ShowPlan ? "1" : "0";
      break;
    case kBearingsProp:
      value = Bearings ? "1" : "0";
      break;
    case kUnitsProp:
      value = std::to_string(Units);
      break;
    case kFontProp:
      value = FontName(FontIndex);
      break;
    case kStyleProp:
      value = Style;
      break;
    case kHeightProp:
      value = FormatFixed(Height, 6);
      break;
    case kColorProp:
      value = std::to_string(SwapRedBlue(Color));
      break;
    default:
      break;
  }
}

// A value that is taken over ends at the dirty mark at the bottom. The early returns skip it: for
// an id not handled here, for a height that is no number, for a point type the outline refuses,
// and for the font style, which needs no rebuild.
void LotBoundary::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  switch (id) {
    case kClosedProp:
      SetClosedText(Outline, value, extra);
      break;
    case kLineStyleProp:
      LineStyleFromText(lineStyle, value);
      break;
    case kCurveTypeProp:
      if (!Outline.SetPointTypeFromText(value, extra)) return;
      break;
    case kShowPlanProp:
      ShowPlan = ReadInt(value) > 0;
      break;
    case kBearingsProp:
      Bearings = ReadInt(value) > 0;
      break;
    case kUnitsProp:
      Units = ReadInt(value);
      break;
    case kFontProp:
      FontIndex = GetFontList().FindFontWithFallback(value);
      break;
    case kStyleProp:
      // Read at every draw: nothing to rebuild.
      Style = value;
      return;
    case kHeightProp: {
      float height = 0.0f;
      // A text such as "abc" leaves the old height in place and causes no rebuild.
      if (!ReadDecimal(value, height)) return;
      Height = height;
      break;
    }
    case kColorProp:
      Color = ReadColorRow(value);
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* LotBoundary::CreatePropDlg(const std::vector<Object*>& selection) {
  return new LotBoundaryPropDlg(selection);
}

void LotBoundary::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = static_cast<int32_t>(kNameText);
}

// ---- Update and drawing -------------------------------------------------------------------

void LotBoundary::Update() {
  // This must come first: the area, the bounds and the line below are all measured from the points
  // it produces.
  Outline.UpdatePolyline(1, 1.0f, Curve::kNoValue, false, 0.0f);
  Area = IsClosed() ? GetPolygonAreaXZ(Outline.outline.points) : 0.0f;
  Bounds = Outline.outline.GetBounds();
  // The old line is dropped before the test, so an outline reduced to fewer than two points draws
  // no line instead of its former one.
  line_.reset();
  if (Outline.outline.points.size() >= 2)
    line_ = std::make_unique<WideLine>(lineStyle, Outline.outline, Outline.outline.closed,
                                       kKeepHeight, 0.0f, true);
}

// The compass angle is fetched at each call, so labels drawn after the compass was turned show the
// new bearings without an Update of the boundary.
void LotBoundary::CollectEdgeLabels(bool bearings, std::vector<SegmentLengthLabel>& labels) const {
  Outline.CollectSegmentLengthLabels(bearings, CompassAngle(), labels);
}

// With `own` the labels use the boundary's colour, font, height, style and units. Without it they
// take the colour from the design settings and pass -1 and zeros in place of those values.
// Bearings follows the boundary's switch in both cases.
void LotBoundary::DrawLabels(bool own) {
  const Settings* settings = Settings::Global();
  if (!settings) return;
  std::vector<SegmentLengthLabel> labels;
  CollectEdgeLabels(Bearings, labels);
  SnapPassCanvas canvas;
  if (own) {
    DrawSegmentLengthsByMode(canvas, labels, *settings, SwapRedBlue(Color), lineStyle.width,
                             FontIndex, Height, static_cast<int>(StyleBits()), Units);
  } else {
    // The line's width counts as the offset only when a line style is set: style 1 with width 0.1
    // gives 0.1, style 0 gives 0.
    const float offset = lineStyle.style != 0 ? lineStyle.width : 0.0f;
    DrawSegmentLengthsByMode(canvas, labels, *settings, kLabelSettingsColour, offset, -1, 0.0f, 0,
                             0);
  }
}

void LotBoundary::Draw() {
  RenderPass* pass = CurrentPass();
  // Only interactive and final passes are of interest; the other passes leave here before any
  // service is asked.
  if (!pass || (pass->mask & (kRenderInteractive | kRenderFinal)) == 0) return;
  SceneServices& scene = GetSceneServices();
  if (scene.IsWalkthrough()) return;
  // Perspective passes and sub-passes are held to stricter rules than the plan. The masks are
  // compared whole, not bit by bit, so a pass that carries a further bit is turned away. A final
  // pass also needs an output render with PrintPerspDetail switched on.
  if (pass->kind == kPassPerspective || (pass->mask & kRenderSubPassMask) != 0) {
    const Settings* settings = Settings::Global();
    const bool printing = GetGridInputs().outputRender && settings && settings->PrintPerspDetail;
    if (!(pass->mask == kRenderInteractive || (pass->mask == kRenderFinal && printing))) return;
  }
  if (line_) line_->Draw(lineStyle, OutlineLook::kOnTopDepth);
  // This stays false in a perspective pass even when ShowPlan is on, because the boundary's own
  // labels belong to the plan pass. A selected boundary can therefore still get the automatic
  // lengths there.
  bool labelled = false;
  if (pass->kind == kPassPlan && ShowPlan) {
    DrawLabels(true);
    labelled = true;
  }
  // What follows is editing help for the screen, so a final pass ends here with just the line and
  // the plan labels.
  if (pass->mask != kRenderInteractive || !ShowsEditMarkers()) return;
  // The thin outline and, while editing, the markers; a selected boundary without its own
  // labels in this pass shows the design's automatic lengths, with its bearings.
  DrawOutline(*this, Outline, true, 0, false);
  const Settings* settings = Settings::Global();
  // Checking `labelled` keeps the edge lengths from being drawn twice over each other in the plan.
  if (!labelled && IsSelected() && settings && settings->AutoDim) DrawLabels(false);
}

// The rectangle comes from the points of the last Update, taken through the given pass, so it
// differs from view to view.
Box2 LotBoundary::GetPlanBounds(RenderPass& pass) {
  return OutlineLook::ScreenRect(Outline.outline, pass);
}

// Picks of any other mode pass through the boundary to whatever lies beneath it.
bool LotBoundary::AcceptsPick(PickRecord& pick) { return pick.mode == 1; }

void LotBoundary::Pick(PickRecord& pick) {
  OutlineLook::Pick(pick, *this, Outline.outline, Bounds, false);
}

// The area is measured afresh from the points instead of being taken from Area. An open boundary
// is listed by its perimeter alone.
void LotBoundary::AddToMaterialList(MaterialList& list) {
  // One item twice: by its area and by its perimeter, told apart by their variants.
  if (IsClosed())
    list.AddMaterialListText(*this, kLotListGroupText, kLotListItemText, "",
                             GetPolygonAreaXZ(Outline.outline.points), kLotAreaUnit,
                             static_cast<int32_t>(kLotListAreaText));
  list.AddMaterialListText(*this, kLotListGroupText, kLotListItemText, "",
                           Outline.outline.GetPlanLength(), kLotLengthUnit,
                           static_cast<int32_t>(kLotListPerimeterText));
}

// The creator is made at the first call and then shared: each caller gets a reference to the same
// object.
ControlCreator& GetCreatorLotBoundary() {
  static KindCreator<LotBoundary> creator("LotBoundary");
  return creator;
}

}  // namespace caldrix
