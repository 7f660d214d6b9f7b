/*
 * Implements a vertical measure: a line standing at one plan position between two levels, with its
 * measured text and a marker at both ends. The settings come from the creation rows, a saved
 * stream, property edits or drags, which mark the object dirty when its shape changes. Update
 * turns them into the base height, shown text, arrow size and box, and Draw, GetPlanBounds and
 * Pick read those results. A field changed without a following Update therefore leaves the drawing
 * and picking out of date.
 */
#include "annotation/vertdim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "annotation/dimension.h"
#include "annotation/measurerows.h"
#include "annotation/vertdimpage.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/kindcreator.h"
#include "objects/pivotmoves.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "scene/groundheight.h"
#include "view/snap/lengthlabels.h"
#include "view/tools/toolhandles.h"

namespace caldrix {

namespace {

constexpr uint32_t kVertAddTitleText = 6438;
constexpr uint32_t kVertEditTitleText = 6445;
constexpr uint32_t kVertViewMask = 0x203;
constexpr uint32_t kVertClearedFlags = Object::kCapReceiveShadows | Object::kCapCastShadows |
                                       Object::kCapMaterialsList | Object::kCapPlanShadow;
constexpr int32_t kVertLengthUnit = 1;
constexpr float kMostArrow = 6.0f;
constexpr size_t kVertMaxSavedText = 32667;
constexpr float kPickTolerance = 0.01f;

// Serves both the creation template and GetProps, so the two show the same rows in the same order.
// Colours are swapped between red and blue on their way into the rows.
void AddVertDimRows(std::vector<Prop>& props, const VertDim& d) {
  PutProp(props, Prop(VertDim::kGroupRow, GetResString(6229), Prop::kGroup, "1", "VertDim"));
  PutProp(props, Prop(VertDim::kTextRow, d.text, Prop::kString, GetResString(6398)));
  PutProp(props, Prop::MakeInt(VertDim::kUnitsRow, d.units, Prop::kListBox,
                               GetResString(9969) + "," + GetResString(9970)));
  PutProp(props, Prop::MakeColor(VertDim::kLineColorRow, SwapRedBlue(d.lineColor), GetResString(6315)));
  PutProp(props, Prop::MakeColor(VertDim::kTextColorRow, SwapRedBlue(d.textColor), GetResString(6573)));
  PutProp(props, Prop::MakeFloat(VertDim::kElevationRow, kVertLengthUnit, d.elevation, 2,
                                 -VertDim::kMostHeight, VertDim::kMostHeight, GetResString(6289),
                                 0.0f, 1200.0f, 1, 0));
  PutProp(props, Prop::MakeFloat(VertDim::kHeightRow, kVertLengthUnit, d.height, 2,
                                 VertDim::kLeastHeight, VertDim::kMostHeight, GetResString(6303),
                                 1.0f, 1200.0f, 1, 0));
  PutProp(props, Prop::MakeCheck(VertDim::kWalkthroughRow, d.showInWalkthrough ? 1 : 0,
                                 GetResString(6371)));
}

// Reverses the swap made by AddVertDimRows, so a row holding 0xFF112233 gives 0xFF332211. A
// missing row gives opaque white.
uint32_t RowColor(const std::vector<Prop>& props, int32_t id) {
  if (FindPropIndex(props, id) < 0) return 0xFFFFFFFFu;
  return SwapRedBlue(static_cast<uint32_t>(ParseCInteger(GetPropValueText(props, id))));
}

}  // namespace

ControlCreator& GetCreatorVertDim() {
  // Static, so the address handed to the registry stays valid after this call.
  static KindCreator<VertDim> creator("VertDim");
  return creator;
}

VertDim::VertDim(const ObjectRef& handle) : Object(handle) {
  viewMask = kVertViewMask;
  flags &= ~kVertClearedFlags;
  flags |= kCapAbsoluteHeight;
}

VertDim::~VertDim() = default;

void VertDim::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is built once; later calls find it filled and leave it alone.
  if (!props.empty()) return;
  props.push_back(
      Prop(kTitleRow, FormatResString(kVertAddTitleText, kNameText), Prop::kTitle));
  // A default object supplies the first values, so the template cannot drift from the class's own
  // defaults.
  const VertDim defaults{ObjectRef{}};
  AddVertDimRows(props, defaults);
  RegisterPropTemplate(TypeId, &props);
}

// Missing number rows are read as 0 and missing colour rows as opaque white, in place of the
// defaults the object was constructed with.
void VertDim::InitFromTool(const Point3& point, const std::vector<Prop>& values) {
  pos = point;
  text = GetPropValueText(values, kTextRow);
  units = static_cast<int32_t>(GetPropValueFloat(values, kUnitsRow, 0.0f));
  lineColor = RowColor(values, kLineColorRow);
  textColor = RowColor(values, kTextColorRow);
  elevation = GetPropValueFloat(values, kElevationRow, 0.0f);
  height = GetPropValueFloat(values, kHeightRow, 0.0f);
  showInWalkthrough = GetPropValueFloat(values, kWalkthroughRow, 0.0f) > 0.0f;
  MarkDirty(kDirtyFull);
}

// ---- Persistence --------------------------------------------------------------------------

void VertDim::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  // The limit counts bytes, not letters.
  stream.WriteText("Text", text.substr(0, kVertMaxSavedText));
  stream.WriteString("Pos", FormatFloatShort(pos.x) + "," + FormatFloatShort(pos.y) + "," +
                                FormatFloatShort(pos.z));
  stream.WriteUInt("LineColor", SwapRedBlue(lineColor));
  stream.WriteUInt("TextColor", SwapRedBlue(textColor));
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Height", height);
  // The walkthrough flag is stored under this key; Load reads the same one, so changing it would
  // lose the flag in saved plans.
  stream.WriteInt("Tervalo", showInWalkthrough ? 1 : 0);
  stream.WriteInt("Units", units);
}

void VertDim::Load(PersistStream& stream) {
  Object::Load(stream);
  // Read to move past the saved version; the value itself is not used.
  stream.ReadValue("Version");
  text = ReadDimensionText(stream, "");
  pos = {0.0f, 0.0f, 0.0f};
  std::string value;
  if (stream.ReadString("Pos", value)) {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // All three numbers must be present and finite, or the position stays at the origin. "1,2"
    // fills only two values and is refused; the isfinite tests are needed because %f also accepts
    // "nan" and "inf".
    if (std::sscanf(value.c_str(), "%f,%f,%f", &x, &y, &z) == 3 && std::isfinite(x) &&
        std::isfinite(y) && std::isfinite(z))
      pos = {x, y, z};
  }
  lineColor = ReadSavedColor(stream, "LineColor", 0);
  // A missing text colour keeps the object's present one, whereas a missing line colour falls back
  // to 0.
  textColor = ReadSavedColor(stream, "TextColor", textColor);
  // The numbers are reset before each read, so a value missing from the stream gives 0 and not
  // what the object held before.
  elevation = 0.0f;
  stream.ReadFloat("Elevation", elevation);
  height = 0.0f;
  stream.ReadFloat("Height", height);
  int32_t flag = 0;
  stream.ReadInt("Tervalo", flag);
  showInWalkthrough = flag > 0;
  units = 0;
  stream.ReadInt("Units", units);
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

void VertDim::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so rows gathered earlier keep the title they have.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kVertEditTitleText, kNameText), Prop::kTitle);
  AddVertDimRows(props, *this);
}

void VertDim::GetProp(int32_t id, std::string& value, PropExtra* /*extra*/) {
  // GetMeasureRow answers the rows it knows, which leaves only the height to this method. For
  // other ids `value` is not touched.
  if (GetMeasureRow(*this, id, value) || id != kHeightRow) return;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(height));
  value = buffer;
}

void VertDim::SetProp(int32_t id, const std::string& value, PropExtra* /*extra*/) {
  MeasureRowChange change = SetMeasureRow(*this, id, value);
  if (change == MeasureRowChange::kNone && id == kHeightRow) {
    height = static_cast<float>(std::atof(value.c_str()));
    change = MeasureRowChange::kShape;
  }
  // Only a change of shape asks for a rebuild; other edits leave the derived values as they are.
  if (change == MeasureRowChange::kShape) MarkDirty(kDirtyFull);
}

PropDlg* VertDim::CreatePropDlg(const std::vector<Object*>& selection) {
  return new VertDimPropDlg(selection);
}

void VertDim::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name.clear();
}

// ---- Geometry and drawing -----------------------------------------------------------------

void VertDim::Update() {
  // At absolute height the base is level 0, otherwise the ground under the point; `elevation` is
  // added on top in both cases.
  pos.y = IsAbsoluteHeight() ? 0.0f : ProbeGroundHeight(pos);
  displayText = FormatMeasuredText(text, height, units);
  // The arrow is a quarter of the height but at most 6: a height of 10 gives 2.5, and a height of
  // 40 gives 6 instead of 10.
  arrowSize = std::min(kMostArrow, height * 0.25f);
  const float bottom = pos.y + elevation;
  box = Box3{};
  box.AddPoint({pos.x, bottom, pos.z});
  // A very low dimension still gets a box of some height, so that it can be picked. The sides then
  // grow by half an arrow to take in the markers.
  box.AddPoint({pos.x, bottom + std::max(height, kLeastBoxHeight), pos.z});
  const float grow = arrowSize * 0.5f;
  box.minX -= grow;
  box.maxX += grow;
  box.minZ -= grow;
  box.maxZ += grow;
  // 0 marks the cached plan bounds as out of date, as the box has just changed.
  boundsPass_ = 0;
}

bool VertDim::AllowsHandle(int32_t handleKind) {
  return handleKind != ToolHandles::kScale && handleKind != ToolHandles::kRotate;
}

void VertDim::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || !ShouldDrawDimensionIn3D(*pass, showInWalkthrough)) return;
  const Point3 bottom{pos.x, pos.y + elevation, pos.z};
  const Point3 top{pos.x, bottom.y + height, pos.z};
  DrawDimensionTexts({bottom, top}, {displayText}, textColor, true);
  // Heights up to 4 give arrows of 1 or less, which are left out; the line and the text are still
  // drawn.
  if (arrowSize > 1.0f) {
    DrawLevelMarker(bottom, {arrowSize * 0.5f, arrowSize}, false, lineColor);
    DrawLevelMarker(top, {arrowSize * 0.5f, arrowSize}, true, lineColor);
  }
  DrawPolyline({bottom, top}, false, lineColor);
  if (!ShowsEditMarkers()) return;
  const Box2 frame = GetPlanBounds(*pass);
  if (!frame.IsEmpty()) DrawSelectionRect(frame, (flags & kHighlighted) != 0);
}

Box2 VertDim::GetPlanBounds(RenderPass& pass) {
  // Invisible in the plan, also when selected: no bounds there, so no selection frame.
  if (pass.kind != kPassPerspective) return {};
  // The screen frame is worked out once for each pass number. Number 0 is never answered from the
  // cache, because Update uses it as the empty mark.
  if (boundsPass_ == pass.passNumber && boundsPass_ != 0) return planBounds_;
  const ScreenView view = ScreenViewOf(pass);
  planBounds_ = Box2{};
  if (!box.IsEmpty()) GetScreenBoundsOfBox(planBounds_, box, view);
  boundsPass_ = pass.passNumber;
  return planBounds_;
}

// Values are set from the start of the drag and not from the last step, so repeated calls during
// one drag do not add up. A vertical drag changes only the height, within its limits; a horizontal
// one changes only the plan position.
void VertDim::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                            const Point3& delta, bool vertical, bool /*snap*/) {
  if (vertical) {
    height = std::clamp(startPosition.y + delta.y, kLeastHeight, kMostHeight);
  } else {
    pos.x = startPosition.x + delta.x;
    pos.z = startPosition.z + delta.z;
  }
  MarkDirty(kDirtyFull);
}

// Only the foot moves around the centre; the line stays upright and its height is unchanged.
void VertDim::RotateAbout(const Matrix& /*startXform*/, const Point3& center, const Point3& start,
                          float /*baseAngle*/, float deltaAngle) {
  const Point3 p = TurnedAboutY(center, {start.x, 0.0f, start.z}, deltaAngle);
  pos.x = p.x;
  pos.z = p.z;
  MarkDirty(kDirtyFull);
}

// `deltaScale` is the change from 1, so 0.5 means a factor of 1.5: with the centre at x 10, a
// start at x 14 moves to 16. Only the position is scaled, so the measured height and its text stay
// the same.
void VertDim::ScaleAbout(const Matrix& /*startXform*/, const Point3& center, const Point3& start,
                         const Point3& /*baseScale*/, const Point3& deltaScale) {
  const Point3 p = ScaledAbout(center, {start.x, 0.0f, start.z},
                               {1 + deltaScale.x, 1 + deltaScale.y, 1 + deltaScale.z});
  pos.x = p.x;
  pos.z = p.z;
  MarkDirty(kDirtyFull);
}

void VertDim::TransformShape(const Matrix& matrix) {
  Point3 moved = pos;
  matrix.TransformPoints(&moved, 1);
  // The transformed y is dropped, since Update sets pos.y itself.
  pos.x = moved.x;
  pos.z = moved.z;
  MarkDirty(kDirtyFull);
}

// Tests the box and not the thin line, which makes the dimension easier to hit. The reported
// normal is straight up whichever side was struck, and the distance runs from the start of the ray
// to the hit.
void VertDim::Pick(PickRecord& pick) {
  if (box.IsEmpty()) return;
  Point3 hit;
  if (!IntersectRayBox(box, pick.start, pick.direction, pick.length, &hit, kPickTolerance)) return;
  const Point3 d = hit - pick.start;
  pick.AddHit(this, hit, {0.0f, 1.0f, 0.0f}, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), -1);
}

}  // namespace caldrix
