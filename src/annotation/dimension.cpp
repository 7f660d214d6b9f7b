/*
 * Implements a dimension line that labels each segment of an open outline with its plan length and
 * floats at a set elevation above the ground. Editing, loading and moving change the outline, its
 * matrix or the elevation and mark the object dirty. Update then derives the ground points, the
 * extension tops, the line's height and the box, which Draw, Pick and GetPlanBounds read, so those
 * are right only after Update has run. The free functions near the top hold the visibility, arrow
 * size and text drawing rules shared with other dimensions.
 */
#include "annotation/dimension.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "annotation/dimensionpage.h"
#include "annotation/measurerows.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polyline.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "scene/groundheight.h"
#include "view/outlinedrawing.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snappasscanvas.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

constexpr uint32_t kDimAddTitleText = 6438;
constexpr uint32_t kDimEditTitleText = 6445;
constexpr uint32_t kDimViewMask = 0x203;
constexpr uint32_t kDimClearedFlags = Object::kCapReceiveShadows | Object::kCapCastShadows |
                                      Object::kCapMaterialsList | Object::kCapPlanShadow;
constexpr int32_t kDimLengthUnit = 1;
// Starting value for the search for the highest ground in Update, low enough that real ground
// heights replace it.
constexpr float kNoGround = -9999999.0f;
constexpr float kArrowPixels = 16.0f;
constexpr float kArrowPaperInches = 0.1f;
constexpr float kArrow3D = 6.0f;
constexpr float kScreenLineWidth = 0.25f;
constexpr size_t kDimMaxSavedText = 32667;

// The fallback applies when the row is missing; a row that holds an empty text gives that empty
// text.
std::string PropText(const std::vector<Prop>& props, int32_t id, const char* fallback) {
  return FindPropIndex(props, id) < 0 ? std::string(fallback) : GetPropValueText(props, id);
}

// Rows hold colours as integers in the swapped byte order, the fields in the other. The fallback
// is already in the field's order and is returned unswapped.
uint32_t PropColor(const std::vector<Prop>& props, int32_t id, uint32_t fallback) {
  if (FindPropIndex(props, id) < 0) return fallback;
  return SwapRedBlue(static_cast<uint32_t>(ParseCInteger(GetPropValueText(props, id))));
}

// The rows that the template and the selection's list share.
void AddDimensionRows(std::vector<Prop>& props, const Dimension& d) {
  PutProp(props, Prop(Dimension::kGroupRow, GetResString(6229), Prop::kGroup, "1", "Dimension"));
  PutProp(props, Prop(Dimension::kTextRow, d.text, Prop::kString, GetResString(6398)));
  PutProp(props, Prop::MakeInt(Dimension::kUnitsRow, d.units, Prop::kListBox,
                               GetResString(9969) + "," + GetResString(9970)));
  PutProp(props, Prop::MakeColor(Dimension::kLineColorRow, SwapRedBlue(d.lineColor), GetResString(6315)));
  PutProp(props, Prop::MakeColor(Dimension::kTextColorRow, SwapRedBlue(d.textColor), GetResString(6573)));
  // The row has the same limits that TranslateFrom clamps to, so typing and dragging reach the
  // same range.
  PutProp(props, Prop::MakeFloat(Dimension::kElevationRow, kDimLengthUnit, d.elevation, 2,
                                 -Dimension::kElevationLimit, Dimension::kElevationLimit,
                                 GetResString(6289), 0.0f, 1200.0f, 1, 0));
  PutProp(props, Prop::MakeCheck(Dimension::kWalkthroughRow, d.showInWalkthrough ? 1 : 0,
                                 GetResString(6371)));
  PutProp(props, Prop(Dimension::kEditPointsRow, GetResString(6286), Prop::kToggle));
  PutProp(props, Prop(Dimension::kShapeOptionsRow, "", Prop::kShapeOptions));
}

}  // namespace

// The creator is a function-local static, built at the first call and shared by all later ones.
ControlCreator& GetCreatorDimension() {
  static KindCreator<Dimension> creator("Dimension");
  return creator;
}

// ---- Shared by the 3D dimensions ----------------------------------------------------------

bool ShouldDrawDimensionIn3D(const RenderPass& pass, bool showInWalkthrough) {
  // The tests run from the most specific case down. A walkthrough follows the object's own flag
  // whatever the mask is. Otherwise the interactive view shows the dimension, a capture follows
  // the flag, and a final render needs high quality mode plus either the flag or the
  // PrintPerspDetail setting. Masks are compared for equality, so a mask that matches none of the
  // three draws nothing.
  if (pass.kind != kPassPerspective) return false;
  if (GetSceneServices().IsWalkthrough() || pass.renderPurpose == kPurposeWalkthrough)
    return showInWalkthrough;
  if (pass.mask == kRenderInteractive) return true;
  if (pass.mask == kRenderCapture) return showInWalkthrough;
  if (pass.mask != kRenderFinal) return false;
  const RenderDevice* device = Device();
  if (!device || !device->highQualityMode) return false;
  const View* view = View::Global();
  const Settings* settings = view ? view->host().GetSettings() : nullptr;
  return showInWalkthrough || (settings && settings->PrintPerspDetail);
}

// Returns a world length. In perspective it is fixed; in plan it is scaled by pixelSize so that
// the arrow keeps its size on screen or paper at each zoom. With pixelSize 0.5 the screen arrow is
// 16 * 0.5 = 8 units, and at an output resolution of 300 the printed one is 300 * 0.1 * 0.5 = 15.
float DimensionArrowLength(const RenderPass& pass) {
  if (pass.kind == kPassPerspective) return kArrow3D;
  const RenderDevice* device = Device();
  if (device && device->highQualityMode)
    return static_cast<float>(device->outputResolution) * kArrowPaperInches * pass.pixelSize;
  return kArrowPixels * pass.pixelSize;
}

// The texts belong to the segments between neighbouring points, so n points go with n - 1 texts.
// Without a view or its settings nothing is drawn, as the label drawing needs them.
void DrawDimensionTexts(const std::vector<Point3>& points, const std::vector<std::string>& texts,
                        uint32_t colour, bool horizontal) {
  if (texts.empty() || points.size() < 2) return;
  View* view = View::Global();
  const Settings* settings = view ? view->host().GetSettings() : nullptr;
  if (!settings) return;
  SnapPassCanvas canvas;
  DrawSegmentLengths(canvas, *settings, points, false, colour, 1.0f, &texts, 0.0f, horizontal);
}

// A stored value is swapped into the field's byte order; the fallback must already be in that
// order.
uint32_t ReadSavedColor(PersistStream& stream, std::string_view key, uint32_t fallback) {
  uint32_t value = 0;
  return stream.ReadUInt(key, value) ? SwapRedBlue(value) : fallback;
}

std::string ReadDimensionText(PersistStream& stream, std::string_view fallback) {
  std::string value;
  // Returns the fallback explicitly, so the result doesn't depend on what a failed read left in
  // value.
  if (!stream.ReadText("Text", value, fallback)) return std::string(fallback);
  return value;
}

// ---- Dimension ----------------------------------------------------------------------------

Dimension::Dimension(const ObjectRef& handle) : Object(handle) {
  viewMask = kDimViewMask;
  flags &= ~kDimClearedFlags;
  flags |= kCapAbsoluteHeight;
  outline.allowHoles = false;
}

Dimension::~Dimension() = default;

void Dimension::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // Rows that already exist are kept, so calling this again, as InitFromTool does each time,
  // doesn't overwrite the current creation values.
  if (!props.empty()) return;
  props.push_back(
      Prop(kTitleRow, FormatResString(kDimAddTitleText, kNameText), Prop::kTitle));
  // A temporary dimension with an empty handle supplies the first values, so the template's
  // defaults come from the field initialisers and constructor.
  const Dimension defaults{ObjectRef{}};
  AddDimensionRows(props, defaults);
  RegisterPropTemplate(TypeId, &props);
}

void Dimension::InitFromTool(const std::vector<Point3>& points) {
  // Must come before the rows are read, because the template may not have been filled yet.
  BuildPropTemplate();
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  text = PropText(props, kTextRow, "");
  lineColor = PropColor(props, kLineColorRow, 0xFFFFFFFFu);
  textColor = PropColor(props, kTextColorRow, 0xFFFFFFFFu);
  elevation = GetPropValueFloat(props, kElevationRow, 0.0f);
  showInWalkthrough = GetPropValueFloat(props, kWalkthroughRow, 0.0f) > 0.0f;
  units = static_cast<int32_t>(GetPropValueFloat(props, kUnitsRow, 0.0f));
  outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0), false);
  MarkDirty(kDirtyFull);
}

// Measures in plan, ignoring height: from (0, 10, 0) to (3, 50, 4) the length is 5. The texts come
// in segment order, as DrawDimensionTexts expects.
std::vector<std::string> Dimension::SegmentTexts() const {
  std::vector<Point3> points;
  outline.GetTransformedPoints(points);
  std::vector<std::string> texts;
  // Written as i + 1 < size because size - 1 would wrap around for an empty outline.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const float dx = points[i + 1].x - points[i].x;
    const float dz = points[i + 1].z - points[i].z;
    texts.push_back(FormatMeasuredText(text, std::sqrt(dx * dx + dz * dz), units));
  }
  return texts;
}

void Dimension::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                          const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  // Set again after the copy, since the source shape may allow holes; existing holes are then
  // removed and a closed curve is opened, because a dimension line has two ends.
  outline.allowHoles = false;
  outline.RemoveHoles();
  if (!outline.curves.empty() && outline.curves[0]->closed)
    outline.curves[0]->SetClosed(false, true);
  outline.SetPointType(0, true);
  // With an empty list the dimension keeps its own text, colours and elevation and takes the shape
  // alone.
  if (!values.empty()) {
    text = PropText(values, kTextRow, "");
    lineColor = PropColor(values, kLineColorRow, 0xFFFFFFFFu);
    textColor = PropColor(values, kTextColorRow, 0xFFFFFFFFu);
    elevation = GetPropValueFloat(values, kElevationRow, 0.0f);
  }
  MarkDirty(kDirtyFull);
}

// ---- Persistence --------------------------------------------------------------------------

void Dimension::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion, 101);
  // Colours are stored in the swapped order that ReadSavedColor turns back, so the two must change
  // together.
  stream.WriteUInt("LineColor", SwapRedBlue(lineColor));
  stream.WriteUInt("TextColor", SwapRedBlue(textColor));
  stream.WriteFloat("Elevation", elevation);
  stream.WriteInt("Tervalo", showInWalkthrough ? 1 : 0, 101);
  outline.SaveCurves(stream);
  // Longer texts are cut in the file while the one in memory stays whole: of 40000 bytes the first
  // 32667 are written.
  stream.WriteText("Text", text.substr(0, kDimMaxSavedText));
  stream.WriteInt("Units", units);
}

void Dimension::Load(PersistStream& stream) {
  Object::Load(stream);
  // The value isn't used: no later read depends on the version.
  stream.ReadValue("Version", 101);
  lineColor = ReadSavedColor(stream, "LineColor", 0);
  textColor = ReadSavedColor(stream, "TextColor", textColor);
  // Elevation, the walkthrough flag and units are set to 0 before their reads, so a value from
  // before the load can't survive a read that leaves its variable untouched.
  elevation = 0.0f;
  stream.ReadFloat("Elevation", elevation);
  int32_t flag = 0;
  stream.ReadInt("Tervalo", flag, 101);
  showInWalkthrough = flag > 0;
  outline.LoadCurves(stream);
  outline.allowHoles = false;
  text = ReadDimensionText(stream, "<>");
  units = 0;
  stream.ReadInt("Units", units);
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

void Dimension::GetProps(std::vector<Prop>& props) {
  // The title is added when the list is empty; a list that already has rows keeps what it starts
  // with.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kDimEditTitleText, kNameText), Prop::kTitle);
  AddDimensionRows(props, *this);
  PutProp(props, Prop(kCurveCmdsRow, "", Prop::kCurveCmds));
  PutProp(props, Prop(kInfoGroupRow, GetResString(1928), Prop::kGroup, "0", "Dimension"));
  // The length comes from the polyline built by the last Update, so it lags behind a shape change
  // until Update runs.
  PutProp(props, Prop(kTotalLengthRow,
                      FormatUnitValue(kDimLengthUnit, outline.outline.GetPlanLength(), 0),
                      Prop::kStatic, GetResString(7111)));
}

void Dimension::GetProp(int32_t id, std::string& value, PropExtra* /*extra*/) {
  GetMeasureRow(*this, id, value);
}

void Dimension::SetProp(int32_t id, const std::string& value, PropExtra* /*extra*/) {
  // Other changes need no rebuild here: Draw formats the texts and reads the colours afresh each
  // time.
  if (SetMeasureRow(*this, id, value) == MeasureRowChange::kShape) MarkDirty(kDirtyFull);
}

PropDlg* Dimension::CreatePropDlg(const std::vector<Object*>& selection) {
  return new DimensionPropDlg(selection);
}

void Dimension::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name.clear();
}

// ---- Geometry -----------------------------------------------------------------------------

void Dimension::Update() {
  // Point types are set first because the points and the polyline below are built from the curves.
  // topPoints is copied before the heights change, so it shares x and z with the ground points.
  outline.SetPointType(0, true);
  outline.GetTransformedPoints(groundPoints);
  topPoints = groundPoints;
  float groundMax = kNoGround;
  for (Point3& p : groundPoints) {
    p.y = IsAbsoluteHeight() ? 0.0f : ProbeGroundHeight(p);
    groundMax = std::max(groundMax, p.y);
  }
  // One height serves the whole line, measured from the highest ground point so that the line
  // stays level. With ground at 10 and 25 and an elevation of 12 it lies at 37, and each extension
  // ends kExtensionOvershoot above that.
  lineHeight_ = groundMax + elevation;
  for (Point3& p : topPoints) p.y = lineHeight_ + kExtensionOvershoot;
  // Has to precede the box, which is built from the polyline this call refreshes.
  outline.UpdatePolyline(0, lineHeight_);
  box = Box3{};
  for (const Point3& p : outline.outline.points) box.AddPoint(p);
  ExtendBoxByPoints(box, groundPoints);
  ExtendBoxByPoints(box, topPoints);
  // Makes the next GetPlanBounds recompute, even within the same pass.
  boundsPass_ = 0;
}

void Dimension::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

// The y is the elevation, not a world height, in both cases. In x and z it is the middle of the
// box: an extent from 0 to 10 gives 5.
Point3 Dimension::GetPivot() {
  if (box.IsEmpty()) return {0.0f, elevation, 0.0f};
  return {(box.minX + box.maxX) * 0.5f, elevation, (box.minZ + box.maxZ) * 0.5f};
}

// Works from the matrix at the start of the drag and the total delta, so repeated steps don't add
// up. A vertical drag changes the elevation and leaves the matrix at its start; a horizontal one
// moves x and z and leaves the elevation alone.
void Dimension::TranslateFrom(const Matrix& start, const Point3& startPosition,
                              const Point3& delta, bool vertical, bool /*snap*/) {
  Matrix m = start;
  if (vertical) {
    elevation = std::clamp(startPosition.y + delta.y, -kElevationLimit, kElevationLimit);
  } else {
    m.Translate({delta.x, 0.0f, delta.z});
  }
  SetXform(m);
}

void Dimension::TransformShape(const Matrix& matrix) {
  outline.Transform(matrix);
  MarkDirty(kDirtyFull);
}

Box2 Dimension::GetPlanBounds(RenderPass& pass) {
  // The box is computed once per pass and reused. Pass number 0 marks an empty cache, so a pass
  // with that number is computed afresh each time.
  if (boundsPass_ == pass.passNumber && boundsPass_ != 0) return planBounds_;
  std::vector<Point3> points = groundPoints;
  points.insert(points.end(), topPoints.begin(), topPoints.end());
  const ScreenView view = ScreenViewOf(pass);
  planBounds_ = Box2{};
  if (!points.empty())
    GetScreenBounds(planBounds_, Matrix::Identity, points.data(), static_cast<int>(points.size()),
                    sizeof(Point3), view);
  boundsPass_ = pass.passNumber;
  return planBounds_;
}

// Tests the line itself and then each extension from ground to top, so that a hit on an extension
// selects the dimension too.
void Dimension::Pick(PickRecord& pick) {
  PickNearOutline(pick, *this, outline.outline, 0.0f, 0);
  Polyline extension;
  for (size_t i = 0; i < groundPoints.size() && i < topPoints.size(); ++i) {
    extension.points = {groundPoints[i], topPoints[i]};
    PickNearOutline(pick, *this, extension, 0.0f, 0);
  }
}

// ---- Drawing ------------------------------------------------------------------------------

void Dimension::DrawLineAndArrows(const RenderPass& pass, const std::vector<Point3>& points,
                                  float arrowLength) {
  const bool in3D = pass.kind == kPassPerspective;
  if (in3D) {
    DrawPolyline(points, false, lineColor);
  } else {
    const RenderDevice* device = Device();
    const View* view = View::Global();
    const Settings* settings = view ? view->host().GetSettings() : nullptr;
    float width = kScreenLineWidth;
    // For print the pixel size cancels out in the division below: at resolution 300 and a line
    // width of 0.01 the line is 3 pixels wide. On screen 0.25 is a world width, so pixelSize 0.1
    // gives 2.5 pixels, and pixelSize 1 gives 0.25, which is raised to 1.
    if (device && device->highQualityMode && settings)
      width = static_cast<float>(device->outputResolution) * settings->PrintDimLineWidth *
              pass.pixelSize;
    // The line is at least one pixel wide however far the plan is zoomed out.
    DrawWidePolyline(points, std::max(1.0f, width / std::max(pass.pixelSize, 1e-6f)), nullptr,
                     false, lineColor);
  }
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Point3 d = points[i + 1] - points[i];
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Two arrows must fit with room between them: with an arrow length of 6, a segment of 12 gets
    // none and one of 13 gets both. This also skips zero-length segments before the division by
    // length.
    if (length <= 2.0f * arrowLength) continue;
    const Point3 unit = d * (1.0f / length);
    // Each head runs from a point inside the segment out to its end, so the pair points away from
    // the middle.
    DrawArrowHead(points[i] + unit * arrowLength, points[i], {0.5f, 1.0f}, lineColor);
    DrawArrowHead(points[i + 1] - unit * arrowLength, points[i + 1], {0.5f, 1.0f}, lineColor);
  }
}

void Dimension::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const bool in3D = pass->kind == kPassPerspective;
  if (in3D && !ShouldDrawDimensionIn3D(*pass, showInWalkthrough)) return;
  const float arrowLength = DimensionArrowLength(*pass);
  const std::vector<Point3>& points = outline.outline.points;
  DrawDimensionTexts(points, SegmentTexts(), textColor, false);
  DrawLineAndArrows(*pass, points, arrowLength);
  // The extensions are vertical, so they are drawn in perspective and left out of the plan.
  if (in3D)
    for (size_t i = 0; i < groundPoints.size() && i < topPoints.size(); ++i)
      DrawPolyline({groundPoints[i], topPoints[i]}, false, lineColor);
  if (!ShowsEditMarkers() || IsInChange()) return;
  // Point editing shows the outline's markers in place of the selection frame; the two aren't
  // drawn together.
  if (GetSceneServices().GetSubObjectMode()) {
    DrawEditMarkers(outline);
    return;
  }
  const Box2 frame = GetPlanBounds(*pass);
  if (!frame.IsEmpty()) DrawSelectionRect(frame, (flags & kHighlighted) != 0);
}

}  // namespace caldrix
