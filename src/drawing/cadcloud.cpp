/*
 * Keeps two shapes: `outline`, the curves the user drew, and `cloudOutline`, the scallops made
 * from them. Changes to the settings mark the object dirty, and Update then tessellates the drawn
 * curves, walks them by arc length and lays one arc per step. Bounds, fill, line and picking work
 * on the scallops; the selection frame shows the drawn outline. ApplyValues, Load and SetProp all
 * pass spacing and variation through ClampSettings, because the walk ends only if each step moves
 * it forward.
 */
#include "drawing/cadcloud.h"

#include <algorithm>
#include <cmath>

#include "drawing/cadcloudpage.h"
#include "drawing/cadshape.h"
#include "drawing/outlinerows.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/figures.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/plane.h"
#include "foundation/math/point2.h"
#include "foundation/math/random.h"
#include "foundation/math/screenrect.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/kindcreator.h"
#include "objects/programconstants.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "scene/planshadows.h"
#include "view/outlinedrawing.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kCloudEditTitleText = 6445;
constexpr uint32_t kCloudGroupText = 6229;
constexpr uint32_t kCloudMaterialCaption = 6321;
constexpr uint32_t kCloudMaterialGroupCaption = 5305;
constexpr uint32_t kCloudOutlineGroupText = 6233;
constexpr uint32_t kSpacingCaption = 7096;
constexpr uint32_t kVariationCaption = 10682;
constexpr uint32_t kReverseCaption = 7178;
constexpr uint32_t kCloudClosedCaption = 6265;
constexpr uint32_t kToShapeCaption = 10793;
constexpr uint32_t kCloudEditPointsText = 6286;
constexpr uint32_t kCloudCurveTypeItems = 6121;
constexpr int32_t kCloudChooserKind = 3;
constexpr int32_t kCloudLengthUnit = 1;
constexpr int32_t kCloudPercentUnit = 6;
constexpr float kSpacingSliderMax = 240.0f;
// A scallop bulges this share of its chord, give or take the variation's fifth.
constexpr float kBulge = 0.3f;

// Serves both the creation template and the object's page, so the two offer the same limits; the
// slider's upper end is given apart from the row's own maximum.
Prop SpacingRow(float spacing) {
  return Prop::MakeFloat(CadCloud::kSpacingProp, kCloudLengthUnit, spacing, 2,
                         CadCloud::kMinSpacing, kCadCloudDistanceMax, GetResString(kSpacingCaption),
                         CadCloud::kMinSpacing, kSpacingSliderMax);
}

Prop VariationRow(float variation) {
  return Prop::MakeFloat(CadCloud::kVariationProp, kCloudPercentUnit, variation, 0, 0.0f,
                         CadCloud::kMaxVariation, GetResString(kVariationCaption), 0.0f,
                         CadCloud::kMaxVariation);
}

Prop CloudGroupRow(int32_t id, uint32_t text) {
  return Prop(id, GetResString(text), Prop::kGroup, "1", "CadCloud");
}

// Walks a polyline by arc length, keeping its place between targets that only grow.
class ArcLengthWalk {
 public:
  // `points` must not be empty, since size() - 1 would wrap round for an open line, and it must
  // outlive the walk, which keeps only a reference.
  ArcLengthWalk(const std::vector<Point2>& points, bool closed)
      : points_(points), segments_(closed ? points.size() : points.size() - 1), closed_(closed) {}

  // Leaves the segment that holds the target uncounted, so the next target may fall on it again.
  // Along (0, 0), (10, 0), (10, 10), target 4 gives (4, 0); target 14 passes the first segment,
  // covering 10, and lies 0.4 along the second, at (10, 4). A smaller target than the one before
  // would not be found, as the walk does not go back.
  Point2 At(float m) {
    // A closed curve may go round once more when rounding leaves the target past the end.
    for (int lap = 0; lap < 2; ++lap) {
      for (; segment_ < segments_; ++segment_) {
        const Point2 a = points_[segment_];
        const Point2 b = points_[(segment_ + 1) % points_.size()];
        const Point2 d = b - a;
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (covered_ <= m && m <= covered_ + length) {
          // A segment of almost no length would divide by zero or nearly so; with 1 instead, the
          // result stays at its start.
          if (length < 1e-5f) length = 1.0f;
          return a + d * ((m - covered_) / length);
        }
        covered_ += length;
      }
      if (!closed_) break;
      // Only the segment starts over; the covered length runs on, so the second lap continues the
      // measure past the end.
      segment_ = 0;
    }
    // An open line whose target lies past the end through rounding gets its last point.
    return points_.back();
  }

 private:
  const std::vector<Point2>& points_;
  size_t segments_;
  bool closed_;
  size_t segment_ = 0;
  float covered_ = 0.0f;
};

}  // namespace

CadCloud::CadCloud(const ObjectRef& handle) : FilledOutline(handle, TypeId, kDefaultTexture) {
  cloudOutline.allowHoles = true;
}

CadCloud::~CadCloud() = default;

void CadCloud::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A template already filled is left as it is, so repeated calls add no second set of rows.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  PutProp(props, CloudGroupRow(kGroupProp, kCloudGroupText));
  AddMaterialProp(kMaterialProp, "", CadShape::kMaterialFolders,
                  GetResString(kCloudMaterialCaption), GetResString(kCloudMaterialGroupCaption),
                  props, TypeId, kCloudChooserKind);
  PutProp(props, MakeTransparencyRow(kTransparencyProp, 0.0f));
  PutProp(props, MakeLineStyleRow(kLineStyleProp, CadShape::kDefaultLineStyle));
  PutProp(props, CloudGroupRow(kOutlineGroupProp, kCloudOutlineGroupText));
  PutProp(props, SpacingRow(36.0f));
  PutProp(props, VariationRow(50.0f));
  PutProp(props, Prop(kReverseProp, "0", Prop::kCheck, GetResString(kReverseCaption), "", "0"));
  PutProp(props,
          Prop::MakeSimple(kEditPointsProp, Prop::kToggle, GetResString(kCloudEditPointsText)));
  PutProp(props, Prop::MakeSimple(kShapeOptionsProp, Prop::kShapeOptions, ""));
  PutProp(props,
          Prop(kCurveTypeProp, "1", Prop::kCurveType, GetResString(kCloudCurveTypeItems), "", "0"));
  RegisterPropTemplate(TypeId, &props);
}

// ---- Set-up -------------------------------------------------------------------------------

void CadCloud::ClampSettings() {
  // The finite test comes first because std::clamp hands a NaN back unchanged, and a NaN spacing
  // would spoil every target of the walk.
  Spacing =
      std::isfinite(Spacing) ? std::clamp(Spacing, kMinSpacing, kCadCloudDistanceMax) : kMinSpacing;
  Variation = std::isfinite(Variation) ? std::clamp(Variation, 0.0f, kMaxVariation) : 0.0f;
}

// Leaves Transparency to the callers: InitFromOutline is given it as an argument, TakeShape reads
// it from the values. The clamp comes last, so a spacing of 0 ends as 4.
void CadCloud::ApplyValues(const std::vector<Prop>& values) {
  material.ApplyPropValues(values);
  material.UpdateUVTransform();
  Spacing = GetPropValueFloat(values, kSpacingProp, 0.0f);
  Variation = GetPropValueFloat(values, kVariationProp, 0.0f);
  Reverse = GetPropValueFloat(values, kReverseProp, 0.0f) > 0.0f;
  LineStyleFromText(lineStyle, GetPropValueText(values, kLineStyleProp));
  ClampSettings();
}

void CadCloud::InitFromOutline(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                               bool closed, float transparency, const std::vector<Prop>& values) {
  AssignRenderPriority();
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  ApplyValues(values);
  Transparency = std::isfinite(transparency) ? transparency : 0.0f;
  MarkDirty(kDirtyFull);
}

void CadCloud::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                         const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  outline.allowHoles = true;
  // Without values the cloud keeps its present settings and takes over the shape alone.
  if (!values.empty()) {
    ApplyValues(values);
    Transparency = GetPropValueFloat(values, kTransparencyProp, 0.0f);
  }
  MarkDirty(kDirtyFull);
}

// ---- The generator ------------------------------------------------------------------------

void CadCloud::BuildCloudShape() {
  // Equal outlines and settings must give the same cloud, update after update.
  RandomState = 0;
  CurveList curves(true);
  for (size_t i = 0; i < outline.curves.size(); ++i) {
    // A copy is moved into the world, so the drawn curve keeps its own coordinates and the next
    // update does not apply the matrix twice.
    Curve placed = *outline.curves[i];
    placed.Transform(outline.matrix);
    auto* scallops = new Curve;
    curves.curves.push_back(scallops);
    BuildCloudCurve(*scallops, placed, i == 0);
  }
  // The scallops are already in world coordinates, so any other matrix here would place them a
  // second time.
  cloudOutline.matrix = Matrix::Identity;
  cloudOutline.TakeCurves(curves);
  cloudOutline.UpdatePolyline(0, 0.0f);
  // An open cloud has no fill, so the check for an area seen from above does not concern it.
  if (!IsClosed() || cloudOutline.outline.points.size() < 2) return;
  Plane plane;
  ComputePolygonPlane(plane, cloudOutline.outline.points.data(),
                      static_cast<int>(cloudOutline.outline.points.size()));
  if (plane.b > 0.0f) return;
  // No area seen from above: the ellipse in the drawn outline's bounds stands for it.
  Curve ellipse;
  BuildEllipseCurve(outline.outline.GetBounds(), ellipse.points);
  ellipse.closed = true;
  cloudOutline.SetFromCurve(Matrix::Identity, ellipse, true, 1);
  cloudOutline.UpdatePolyline(0, 0.0f);
}

// Works in the ground plane, with world z as the y of each Point2. It first collects the scallop
// ends by arc length, then puts a middle between each pair of ends, and last writes both out as
// curve points. Random numbers are drawn in a fixed order, one per step and then one per scallop,
// so an added or moved draw changes the look of every cloud with variation above 0.
void CadCloud::BuildCloudCurve(Curve& out, const Curve& source, bool isFirst) const {
  const float v = Variation / 100.0f;
  const bool closed = IsClosed();
  std::vector<Point3> tessellated;
  source.Tessellate(tessellated);
  std::vector<Point2> p;
  p.reserve(tessellated.size());
  for (const Point3& point : tessellated) p.push_back({point.x, point.z});
  // The segments wrap round to the first point by themselves; a repeated end point would add a
  // segment of no length.
  if (closed && p.size() > 1 && p.front() == p.back()) p.pop_back();
  out.points.clear();
  out.closed = closed;
  // Has to come before the segment count, where an open curve without points would wrap round to a
  // huge number.
  if (p.empty()) return;
  // Outer outlines run one way and holes the other, so that the scallops bulge off the fill.
  if (closed && isFirst != IsPolygonNegative2D(p)) std::reverse(p.begin(), p.end());
  float length = 0.0f;
  const size_t segments = closed ? p.size() : p.size() - 1;
  for (size_t k = 0; k < segments; ++k) {
    const Point2 d = p[(k + 1) % p.size()] - p[k];
    length += std::sqrt(d.x * d.x + d.y * d.y);
  }
  length = std::max(length, 1.0f);

  // Scallop ends at even places, their middles at odd ones.
  std::vector<Point2> entries;
  ArcLengthWalk walk(p, closed);
  float m = 0.0f;
  // The body runs at least once, so even the shortest curve gets a scallop end. With length 100,
  // spacing 36 and no variation the ends fall at 0, 36 and 72, and 108 stops the loop. An open
  // curve then gets its last point as the final end, while a closed one returns to the first, so
  // the last scallop spans only the remaining 28.
  do {
    m = std::min(m, length);
    const Point2 end = walk.At(m);
    entries.push_back(end);
    // The second copy only holds the place of the scallop's middle until the loop below overwrites
    // it.
    entries.push_back(end);
    // Variation only shortens a step. For a random unit from 0 to 1, spacing 36 at 50 percent
    // gives 22.5 to 36. At the limits of ClampSettings, spacing 4 and 100 percent, the smallest
    // step is still 1, which keeps the loop moving.
    m += Spacing * (1.0f + v * (0.25f + 0.75f * RandomUnit() - 1.0f));
  } while (length > m);
  if (!closed) entries.push_back(p.back());
  const size_t n = entries.size();
  for (size_t k = 2; k <= n; k += 2) {
    if (k == n && !closed) break;
    const Point2 a = entries[k - 2];
    // The last scallop of a closed curve ends where the first begins.
    const Point2 b = k == n ? entries[0] : entries[k];
    const Point2 d = b - a;
    const float chord = std::sqrt(d.x * d.x + d.y * d.y);
    // The unit vector square to the chord; its side depends on the direction of travel, which is
    // why the points were put in order above. A chord of no length gets no direction and so no
    // bulge.
    const Point2 across = chord > 0.0f ? Point2{-d.y / chord, d.x / chord} : Point2{0.0f, 0.0f};
    // A chord of 30 at 50 percent variation bulges between 6 and 12, and exactly 9 without
    // variation.
    float bulge = chord * (kBulge + v * (0.4f * RandomUnit() - 0.2f));
    if (Reverse) bulge = -bulge;
    entries[k - 1] = (a + b) * 0.5f + across * bulge;
  }
  for (size_t j = 0; j < entries.size(); ++j) {
    CurvePoint point;
    point.position = {entries[j].x, 0.0f, entries[j].y};
    point.handleIn = point.handleOut = point.position;
    point.id = 0;
    // Even places are the corners where scallops meet, odd ones the arc points that the curve
    // passes through between them.
    point.type = j % 2 == 0 ? CurvePoint::kCorner : CurvePoint::kArc;
    out.points.push_back(point);
  }
  out.SetWinding(isFirst ? 1 : 0);
  // Keeps the next id above the highest one in use.
  out.nextId = std::max(out.GetMaxPointId(), Curve::kFirstId) + 1;
}

// ---- Persistence --------------------------------------------------------------------------

void CadCloud::Save(PersistStream& stream) {
  // The scallops are not written here: Load marks the object dirty, and the update builds them
  // again from the outline and these settings.
  SaveRecordHead(stream, kFileVersion);
  stream.WriteFloat("Spacing", Spacing);
  stream.WriteFloat("Variation", Variation);
  stream.WriteInt("Reverse", Reverse ? 1 : 0);
  SaveRecordTail(stream);
}

void CadCloud::Load(PersistStream& stream) {
  LoadRecordHead(stream);
  // Cleared so that the constructor's 36 and 50 cannot pass for stored values. A spacing still 0
  // after the reads is raised to 4 by the clamp below.
  Spacing = Variation = 0.0f;
  stream.ReadFloat("Spacing", Spacing);
  stream.ReadFloat("Variation", Variation);
  int32_t reverse = 0;
  stream.ReadInt("Reverse", reverse);
  Reverse = reverse > 0;
  LoadRecordTail(stream);
  ClampSettings();
  MarkDirty(kDirtyFull);
}

// ---- Properties ---------------------------------------------------------------------------

void CadCloud::GetProps(std::vector<Prop>& props) {
  // A list that already has rows gets no further title.
  if (props.empty())
    PutProp(props, Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                    FormatResString(kCloudEditTitleText, kNameText)));
  PutProp(props, CloudGroupRow(kGroupProp, kCloudGroupText));
  FillRows().PutFillRows(props);
  PutProp(props, CloudGroupRow(kOutlineGroupProp, kCloudOutlineGroupText));
  PutProp(props, SpacingRow(Spacing));
  PutProp(props, VariationRow(Variation));
  PutProp(props,
          Prop::MakeCheck(kClosedProp, IsClosed() ? 1 : 0, GetResString(kCloudClosedCaption), "0"));
  PutProp(props,
          Prop::MakeCheck(kReverseProp, Reverse ? 1 : 0, GetResString(kReverseCaption), "0"));
  PutProp(props, Prop(kToShapeProp, GetResString(kToShapeCaption), Prop::kButton));
  PutProp(props,
          Prop::MakeSimple(kEditPointsProp, Prop::kToggle, GetResString(kCloudEditPointsText)));
  PutProp(props, Prop::MakeSimple(kShapeOptionsProp, Prop::kShapeOptions, ""));
  PutProp(props, Prop::MakeInt(kCurveTypeProp, outline.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kCloudCurveTypeItems), "1"));
}

// FillRows passes on the ids of the closed and curve-type rows only; transparency and line style
// go by the shared rows' own ids, so the numbers have to match.
static_assert(CadCloud::kTransparencyProp == FilledOutlineRows::kTransparencyRow &&
              CadCloud::kLineStyleProp == FilledOutlineRows::kLineStyleRow);

FilledOutlineRows CadCloud::FillRows() {
  return {material, Transparency, lineStyle, outline, kClosedProp, kCurveTypeProp};
}

void CadCloud::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (FillRows().Get(id, value, extra)) return;
  switch (id) {
    case kSpacingProp:
      value = FormatFixed(Spacing, 6);
      break;
    case kVariationProp:
      value = FormatFixed(Variation, 6);
      break;
    case kReverseProp:
      value = Reverse ? "1" : "0";
      break;
    default:
      break;
  }
}

void CadCloud::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // Rows the shared code takes return here, before the MarkDirty below; it is given the object
  // itself along with the value.
  if (FillRows().Set(*this, id, value, extra)) return;
  switch (id) {
    case kSpacingProp:
      Spacing = RowValueNumber(value);
      // An entry outside the range is held at the limit, so a spacing of 1 is stored as 4.
      ClampSettings();
      break;
    case kVariationProp:
      Variation = RowValueNumber(value);
      ClampSettings();
      break;
    case kReverseProp:
      Reverse = ParseCInteger(value) > 0;
      break;
    default:
      // An unknown id changes nothing, so it must not cause a rebuild.
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* CadCloud::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadCloudPropDlg(selection);
}

// ---- Update and drawing -------------------------------------------------------------------

void CadCloud::Update() {
  // The order matters: BuildCloudShape may need the bounds of the drawn polyline for its ellipse,
  // Bounds is taken from the new scallops, and the look is rebuilt with both.
  outline.UpdatePolyline(0, 0.0f);
  BuildCloudShape();
  Bounds = OutlineLook::OutlineBounds(cloudOutline.outline, lineStyle);
  look.Rebuild(cloudOutline.outline, IsClosed(), Transparency, material, Bounds);
}

void CadCloud::Draw() {
  RenderPass* pass = CurrentPass();
  // Clouds appear in the plan pass alone; other passes draw nothing.
  if (!pass || pass->kind != kPassPlan) return;
  look.Draw(cloudOutline.outline, lineStyle, Transparency, material, DisplayElevation,
            DisplayOpacity);
  // The frame follows the curve the user drew, not the scallops, as that is the shape the cloud is
  // made from.
  if (ShowsSelectionFrame()) DrawOutline(*this, outline);
}

Box2 CadCloud::GetPlanBounds(RenderPass& pass) {
  return OutlineLook::ScreenRect(cloudOutline.outline, pass);
}

void CadCloud::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = static_cast<int32_t>(kNameText);
}

void CadCloud::Pick(PickRecord& pick) {
  // An open or fully transparent cloud has no visible fill, so it can be picked by its line only.
  OutlineLook::Pick(pick, *this, cloudOutline.outline, Bounds, IsClosed() && Transparency < 100.0f);
}

ControlCreator& GetCreatorCadCloud() {
  static KindCreator<CadCloud> creator("CadCloud");
  return creator;
}

}  // namespace caldrix
