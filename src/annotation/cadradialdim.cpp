#include "annotation/cadradialdim.h"

#include <algorithm>
#include <cmath>

#include "annotation/arrowshapes.h"
#include "annotation/cadradialdimpage.h"
#include "drawing/outlinerows.h"
#include "foundation/curves/arcs.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "render/device/renderpass.h"
#include "view/outlinedrawing.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snappasscanvas.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

constexpr uint32_t kRadialGroupText = 6229;
constexpr uint32_t kRadialArrowSizeCaption = 6584;
constexpr uint32_t kCenterMarkCaption = 9753;
constexpr uint32_t kRadiusLineCaption = 9754;
constexpr uint32_t kRadialEditPointsText = 6286;
constexpr uint32_t kRadialAlignCaption = 6580;
constexpr uint32_t kRadialAlignItems = 8336;
constexpr uint32_t kRadialDefaultText = 10144;
constexpr int32_t kRadialLengthUnit = 1;
// The point-editing guides: white 2-pixel bands of the highlight texture.
constexpr const char* kEditLineTexture = "data\\ui\\litline.dds";
constexpr float kEditLineWidth = 2.0f;
constexpr uint32_t kEditLineColour = 0xFFFFFFFFu;
constexpr int kEditCircleSamples = 8;
// Texts turned past this (91 degrees) are turned half round to read from left to right.
constexpr float kUpsideDownAngle = 1.5882497f;

constexpr DimensionRowIds kRadialRows = {
    CadRadialDim::kArrowStyleProp, CadRadialDim::kArrowSizeProp, CadRadialDim::kLineStyleProp,
    CadRadialDim::kTextProp,       CadRadialDim::kUnitsProp,     CadRadialDim::kFontProp,
    CadRadialDim::kStyleProp,      CadRadialDim::kAlignProp,     CadRadialDim::kTextHeightProp,
    CadRadialDim::kColorProp};

float PlanLength(const Point3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

CadRadialDim::CadRadialDim(const ObjectRef& handle)
    : MeasureDim(handle, kHorizontal, kNameText, kTitleProp) {}

CadRadialDim::~CadRadialDim() = default;

// ---- Templates and rows --------------------------------------------------------------------

void CadRadialDim::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  AppendObjectTemplate(props);
  CadRadialDim defaults{ObjectRef{}};
  defaults.textAlign = kInline;
  defaults.PutRows(props, GetResString(kRadialDefaultText), false);
  RegisterPropTemplate(TypeId, &props);
}

void CadRadialDim::PutRows(std::vector<Prop>& props, const std::string& textValue,
                           bool objectRows) {
  PutProp(props,
          Prop(kGroupProp, GetResString(kRadialGroupText), Prop::kGroup, "1", "CadRadialDim"));
  PutProp(props, MakeArrowStyleRow(kArrowStyleProp, arrowIndex));
  PutProp(props, Prop::MakeFloat(kArrowSizeProp, kRadialLengthUnit, arrowSize, 0, 1.0f, 120.0f,
                                 GetResString(kRadialArrowSizeCaption), 1.0f, 120.0f));
  PutProp(props, Prop::MakeCheck(kRadiusLineProp, showRadiusLine ? 1 : 0,
                                 GetResString(kRadiusLineCaption)));
  PutProp(props, Prop::MakeCheck(kCenterMarkProp, showCenterMark ? 1 : 0,
                                 GetResString(kCenterMarkCaption)));
  PutProp(props, MakeLineStyleRow(kLineStyleProp, lineStyle, "1"));
  PutProp(props,
          Prop::MakeSimple(kEditPointsProp, Prop::kToggle, GetResString(kRadialEditPointsText)));
  PutMeasureTextRows(props, kRadialRows, kTextGroupProp, "CadRadialDim", textValue,
                     kRadialAlignCaption, kRadialAlignItems, objectRows);
  if (objectRows) PutProp(props, MakeTextFormatRow(kColorProp, text, kTextColor));
}

// ---- Placement ----------------------------------------------------------------------------

void CadRadialDim::SetupFromDefaults(const Point3& c, const Point3& p1, const Point3& p2,
                                     const std::vector<Prop>& values) {
  SetupLook(kRadialRows, values);
  const std::string* centerMark = FindRowValueOf(values, kCenterMarkProp);
  const std::string* radiusLine = FindRowValueOf(values, kRadiusLineProp);
  showCenterMark = centerMark && RowValueNumber(*centerMark) > 0.0f;
  showRadiusLine = radiusLine && RowValueNumber(*radiusLine) > 0.0f;
  outline.SetFromPoints(Matrix::Identity, {c, p1, p2}, {0, 0, 0}, false);
  MarkDirty(kDirtyFull);
}

std::array<Point3, 3> CadRadialDim::GetWorldPoints() const {
  const std::vector<Point3> world = WorldPoints();
  std::array<Point3, 3> points{};
  for (size_t k = 0; k < std::min<size_t>(3, world.size()); ++k) points[k] = world[k];
  return points;
}

// ---- Update -------------------------------------------------------------------------------

void CadRadialDim::EnsureThreePoints() {
  // A damaged file may leave fewer points: the missing ones repeat the last (or the origin).
  if (!outline.curves.empty() && outline.curves[0]->points.size() == 3) return;
  std::vector<Point3> world = WorldPoints();
  world.resize(3, world.empty() ? Point3{} : world.back());
  outline.SetFromPoints(Matrix::Identity, world, {0, 0, 0}, false);
}

void CadRadialDim::Update() {
  ClearPieces();
  planBounds = Box2{};
  EnsureThreePoints();
  outline.UpdatePolyline(0, 0.0f);
  const std::array<Point3, 3> p = GetWorldPoints();
  const Point3& c = p[0];
  const Point3& p1 = p[1];
  const Point3& p2 = p[2];
  Point3 d = p2 - p1;
  float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (length < kLeastLength) {
    d = {1.0f, 0.0f, 0.0f};
    length = kLeastLength;
  } else {
    d = d * (1.0f / length);
  }
  const float heading = GetHeadingXZ(d);
  radius_ = PlanLength(p1 - c);
  displayText.CopyFrom(text);
  displayText.ReplaceText("<>", FormatUnitValue(MeasureUnitKind(units), radius_, 0));
  Bounds = Box3{};
  const float half = arrowSize / 2.0f;
  if (showCenterMark) {
    for (const Point3& q : {c + Point3{half, 0, 0}, c - Point3{half, 0, 0}, c + Point3{0, 0, half},
                            c - Point3{0, 0, half}})
      Bounds.AddPoint(q);
  }
  if (showRadiusLine) {
    Bounds.AddPoint(c);
    Bounds.AddPoint(p1);
  }
  if (!Bounds.IsEmpty()) {
    const float w = lineStyle.width;
    Bounds.minX -= w;
    Bounds.maxX += w;
    Bounds.minZ -= w;
    Bounds.maxZ += w;
  }
  PlaceText(p2, d, heading);
  const float A = arrowSize;
  reversed_ = 2.0f * A + lineStyle.width > length;
  arrowMatrix = Matrix{};
  if (reversed_)
    arrowMatrix.ScaleXYZ(-A, -1.0f, -A);
  else
    arrowMatrix.ScaleXYZ(A, 1.0f, A);
  arrowMatrix.RotateY(heading);
  arrowMatrix.Translate(p1);
  for (const Point3& q : ArrowShapes::Get().TransformArrow(arrowIndex, arrowMatrix))
    Bounds.AddPoint(q);
  BuildLeader(p1, p2, d);
  if (showCenterMark) {
    AddPiece(lineStyle, c - Point3{0, 0, half}, c + Point3{0, 0, half});
    AddPiece(lineStyle, c - Point3{half, 0, 0}, c + Point3{half, 0, 0});
  }
  if (showRadiusLine) AddPiece(lineStyle, c, p1);
}

void CadRadialDim::PlaceText(const Point3& p2, const Point3& d, float heading) {
  textBoxWidth_ = 0.0f;
  if (!StartTextPlacement()) return;
  const float S = textHeight;
  const float P = 0.05f * S;
  const float b = 2.0f * P + S * displayText.width;
  const float Q = 2.0f * P + S * displayText.height;
  textBoxWidth_ = b;
  textPos = p2;
  textAngle = heading;
  if (textAlign == kInline) {
    const Point3 n{-d.z, d.y, d.x};
    textPos = textPos + n * (Q / 2.0f) + d * (4.0f * P);
  } else if (textAlign == kHorizontal) {
    textAngle = 0.0f;
    textPos.z += Q;
    if (d.x < 1e-5f)
      textPos.x -= b - P;
    else
      textPos.x += P;
  }
  Matrix box;
  box.ScaleXYZ(b, 1.0f, Q);
  box.TranslateXYZ(-P, 0.0f, P);
  box.RotateY(textAngle);
  PlaceTextBox(box);
  if (std::fabs(textAngle) > kUpsideDownAngle) {
    Matrix corner;
    corner.RotateY(textAngle);
    corner.Translate(textPos);
    Point3 q{b - P, 0.0f, -Q + P};
    corner.TransformPoints(&q, 1);
    textPos = q;
    textAngle += kPiF;
  }
}

void CadRadialDim::BuildLeader(const Point3& p1, const Point3& p2, const Point3& d) {
  const float A = arrowSize;
  std::vector<Point3> line;
  if (reversed_) {
    line = {p1, p1 - d * (1.5f * A)};
  } else if (textBox.empty()) {
    line = {p1, p2};
  } else if (textAlign == kHorizontal) {
    const float landing = d.x < 1e-5f ? -textBoxWidth_ : textBoxWidth_;
    line = {p1, p2, p2, p2 + Point3{landing, 0.0f, 0.0f}};
  } else {
    const Point3 x = SegmentPointNearText(p1, p2);
    line = {p1, x};
    if (textAlign == kInline) {
      line[1] = FirstCrossing(p1, x, textBox);
      const Point3 first = line[1] - line[0];
      if (std::sqrt(first.x * first.x + first.y * first.y + first.z * first.z) < 1.1f * A)
        line.clear();
    }
  }
  const ArrowShape* arrow = ArrowShapes::Get().Entry(arrowIndex);
  if (line.size() >= 2 && arrow && !arrow->Points.empty() && arrow->Closed) {
    // The line stops at the head's edge: its first segment, the one at the arrow, is cut
    // from its far end.
    const std::vector<Point3> head = ArrowShapes::Get().TransformArrow(arrowIndex, arrowMatrix);
    line[0] = FirstCrossing(line[1], line[0], head);
  }
  for (size_t k = 0; k + 1 < line.size(); k += 2) AddPiece(lineStyle, line[k], line[k + 1]);
}

// ---- Drawing and picking ------------------------------------------------------------------

void CadRadialDim::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  DrawPiecesAndText(lineStyle, displayText, textPos, textAngle, textHeight);
  ArrowShapes::Get().DrawArrow(arrowIndex, arrowMatrix, lineStyle.color,
                               ArrowWidth(lineStyle, pass->pixelSize));
  if (!ShowsSelectionFrame() || !GetSceneServices().GetSubObjectMode()) {
    DrawSelection();
    return;
  }
  // Point editing: the measured circle and its radius with its length, then the points.
  const std::array<Point3, 3> p = GetWorldPoints();
  SnapPassCanvas canvas;
  std::vector<Point3> circle;
  BuildArcPolyline(p[0], circle, 0.0f, 2.0f * kPiF, PlanLength(p[1] - p[0]), kEditCircleSamples);
  canvas.DrawWidePolyline(circle, true, kEditLineWidth, kEditLineTexture, kEditLineColour);
  canvas.DrawWidePolyline({p[0], p[1]}, false, kEditLineWidth, kEditLineTexture, kEditLineColour);
  if (View* view = View::Global())
    if (const Settings* settings = view->host().GetSettings())
      DrawSegmentLengths(canvas, *settings, {p[0], p[1]}, true, kLabelSettingsColour, 0.0f, nullptr,
                         0.0f, false);
  DrawEditMarkers(outline);
}

void CadRadialDim::ExportLines() { displayText.ExportLines(textHeight, textAngle, 1.0f); }

// ---- Persistence --------------------------------------------------------------------------

void CadRadialDim::Save(PersistStream& stream) {
  CadObject::Save(stream);
  SaveDimensionHead(stream, kFileVersion, arrowIndex, arrowSize, lineStyle);
  stream.WriteUInt("TextAlign", static_cast<uint32_t>(textAlign));
  stream.WriteFloat("TextHeight", textHeight);
  text.WriteToStream(stream);
  stream.WriteInt("ShowCenterMark", showCenterMark ? 1 : 0);
  stream.WriteInt("ShowRadiusLine", showRadiusLine ? 1 : 0);
  SaveOutlineAndUnits(stream);
}

void CadRadialDim::Load(PersistStream& stream) {
  CadObject::Load(stream);
  const int32_t version =
      LoadDimensionHead(stream, arrowIndex, arrowSize, lineStyle, kDefaultLineStyle);
  uint32_t align = 0;
  textHeight = 0.0f;
  ReadTextAfterRows(stream, text, version <= 99, [&] {
    stream.ReadUInt("TextAlign", align);
    stream.ReadFloat("TextHeight", textHeight);
  });
  textAlign = static_cast<int>(align);
  int32_t mark = 0;
  int32_t radiusLine = 0;
  stream.ReadInt("ShowCenterMark", mark);
  stream.ReadInt("ShowRadiusLine", radiusLine);
  showCenterMark = mark > 0;
  showRadiusLine = radiusLine > 0;
  LoadOutlineAndUnits(stream);
  if (!std::isfinite(textHeight)) textHeight = 0.0f;
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

void CadRadialDim::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == kCenterMarkProp) {
    showCenterMark = RowWhole(value) > 0;
  } else if (id == kRadiusLineProp) {
    showRadiusLine = RowWhole(value) > 0;
  } else if (!SetLookRow(kRadialRows, id, value, extra)) {
    return;
  }
  MarkDirty(kDirtyFull);
}

void CadRadialDim::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kCenterMarkProp) {
    value = showCenterMark ? "1" : "0";
  } else if (id == kRadiusLineProp) {
    value = showRadiusLine ? "1" : "0";
  } else {
    GetLookRow(kRadialRows, id, value, extra);
  }
}

PropDlg* CadRadialDim::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadRadialDimPropDlg(selection);
}

ControlCreator& GetCreatorCadRadialDim() {
  static KindCreator<CadRadialDim> creator("CadRadialDim");
  return creator;
}

}  // namespace caldrix
