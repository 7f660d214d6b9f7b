/*
 * Turns a drawn line and a width into a flat band, and edits, stores and rebuilds it. Update runs
 * the strip builder along the outline's polyline and leaves two results: the band's meshes in
 * stripMeshes and its edges as closed loops in outlinePolylines. PostUpdate picks one of the two
 * by followContour and hands it to BuildGeometry, so it relies on an Update before it. Creation,
 * property edits and taking over a shape change only settings and outline points, then mark the
 * object dirty for that rebuild.
 */
#include "walls/accentstrip.h"

#include <algorithm>
#include <cmath>

#include "foundation/curves/curve.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/resample.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "mesh/stripbuilder.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "walls/accentpage.h"
#include "walls/accentshape.h"

namespace caldrix {

namespace {

constexpr uint32_t kStripEditTitleText = 6445;
constexpr uint32_t kFollowContourText = 8411;
constexpr uint32_t kWidthText = 6425;
constexpr uint32_t kClosedText = 6265;
constexpr uint32_t kSwitchSidesText = 6395;
constexpr uint32_t kCornerStyleText = 9311;
constexpr uint32_t kLengthText = 6310;
constexpr int32_t kStripLengthUnit = 1;  // lengths in the user's units
constexpr int32_t kRenderGroup = 10;

// Puts `row` right after the row `after` (at the end when that row is missing).
void InsertAfter(std::vector<Prop>& props, int32_t after, Prop row) {
  // A negative index means the row is missing. The position is worked out before the insert and
  // used once, since inserting can move the vector's storage.
  const int index = FindPropIndex(props, after);
  const auto at = index < 0 ? props.end() : props.begin() + index + 1;
  props.insert(at, std::move(row));
}

Prop WidthRow(float width) {
  return Prop::MakeFloat(AccentStrip::kWidthRow, kStripLengthUnit, width, 1, 0.5f, 120.0f,
                         GetResString(kWidthText));
}

Prop CheckRow(int32_t id, bool on, uint32_t text) {
  return Prop::MakeCheck(id, on ? 1 : 0, GetResString(text));
}

// Only 2 and 3 have cases of their own; 1 and every other number fall through to the mitre, so a
// style of 0 or 7 still gives a valid corner.
uint8_t StripCornerOf(int style) {
  if (style == 2) return kStripButtA;
  if (style == 3) return kStripButtB;
  return kStripMitre;
}

}  // namespace

AccentStrip::AccentStrip(const ObjectRef& handle) : Accent(handle) { outline.allowHoles = true; }

void AccentStrip::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once. Without this return a second call would insert the strip's rows
  // again.
  if (!props.empty()) return;
  AppendTemplate(props, kKindText);
  InsertAfter(props, kMaterialGroupRow, CheckRow(kFollowContourRow, true, kFollowContourText));
  // The width row has to be in place before the next line, which uses it as its anchor; otherwise
  // the switch-sides row would land at the end.
  InsertAfter(props, kMaxElevRow, WidthRow(10.0f));
  InsertAfter(props, kWidthRow, CheckRow(kSwitchSidesRow, false, kSwitchSidesText));
  RegisterPropTemplate(TypeId, &props);
}

void AccentStrip::GetProps(std::vector<Prop>& props) {
  // The title goes only into an empty list, so rows a caller has already put there stay in front.
  if (props.empty())
    props.push_back(Prop::MakeSimple(
        kKindTitleRow, Prop::kTitle,
        FillTextPlaceholder(GetResString(kStripEditTitleText), GetResString(kKindText))));
  // The base rows come first because the inserts below look for them as anchors.
  Accent::GetProps(props);
  const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
  InsertAfter(props, kMaterialGroupRow, CheckRow(kFollowContourRow, followContour, kFollowContourText));
  InsertAfter(props, kMaxElevRow, WidthRow(width));
  // Each of these rows hangs on the one inserted before it, which gives the order width, closed,
  // switch sides.
  InsertAfter(props, kWidthRow, CheckRow(kClosedRow, closed, kClosedText));
  InsertAfter(props, kClosedRow, CheckRow(kSwitchSidesRow, switchSides, kSwitchSidesText));
  // The corner style is shown only when the points agree on one; mixed values, or no points to
  // ask, show as no selection.
  const float corner = outline.GetCommonPointData(kCornerSlot);
  InsertAfter(props, kPointTypeRow,
              Prop::MakeInt(kCornerStyleRow,
                            corner == Shape::kMixedValue || corner == Shape::kNoPointValue
                                ? Prop::kIntNoSelection
                                : static_cast<int32_t>(corner),
                            Prop::kCornerType, GetResString(kCornerStyleText)));
  // Unlike the other rows, the length goes in front of its anchor, the perimeter row, or to the
  // end when that row is missing.
  const int index = FindPropIndex(props, kPerimeterRow);
  const Prop length(kLengthRow, FormatUnitValue(kStripLengthUnit, outline.outline.GetLength(), 0),
                    Prop::kStatic, GetResString(kLengthText));
  props.insert(index < 0 ? props.end() : props.begin() + index, length);
}

// Rows handled here leave the switch by break and reach MarkDirty. The early returns are for edits
// that changed nothing and for rows of the base class, which gets the whole call.
void AccentStrip::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  switch (id) {
    case kWidthRow: {
      const double number = ParseCDouble(value);
      // Text that parses to infinity or NaN leaves the old width standing.
      if (std::isfinite(number)) width = static_cast<float>(number);
      break;
    }
    case kClosedRow: {
      if (outline.curves.empty()) return;
      const bool closed = ParseCInteger(value) > 0;
      // Holes are removed before the curve opens, because an open line encloses no area that could
      // hold them.
      if (!closed) outline.RemoveHoles();
      outline.curves[0]->SetClosed(closed, false);
      break;
    }
    case kSwitchSidesRow:
      switchSides = ParseCInteger(value) > 0;
      break;
    case kFollowContourRow:
      followContour = ParseCInteger(value) > 0;
      break;
    case kCornerStyleRow:
      if (!outline.SetPointDataFromText(kCornerSlot, value, extra)) return;
      break;
    default:
      Accent::SetProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void AccentStrip::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Stands in for a missing `extra`, since GetPointDataText takes a reference.
  PropExtra scratch;
  switch (id) {
    case kWidthRow:
      value = FormatFixed(width, 6);
      return;
    case kClosedRow:
      value = !outline.curves.empty() && outline.curves[0]->closed ? "1" : "0";
      return;
    case kSwitchSidesRow:
      value = switchSides ? "1" : "0";
      return;
    case kFollowContourRow:
      value = followContour ? "1" : "0";
      return;
    case kCornerStyleRow:
      outline.GetPointDataText(kCornerSlot, value, extra ? *extra : scratch);
      return;
    default:
      Accent::GetProp(id, value, extra);
  }
}

PropDlg* AccentStrip::CreatePropDlg(const std::vector<Object*>& selection) {
  return new AccentStripPropDlg(selection);
}

// A row that is missing or not finite reads as 0, so it sets the width to 0 or turns a flag off
// instead of keeping the present setting. `values` should therefore carry all three rows.
void AccentStrip::ApplyStripValues(const std::vector<Prop>& values) {
  ApplyValues(values, false);
  auto number = [&values](int32_t id) {
    const int index = FindPropIndex(values, id);
    if (index < 0) return 0.0;
    const double value = ParseCDouble(values[static_cast<size_t>(index)].value);
    return std::isfinite(value) ? value : 0.0;
  };
  width = static_cast<float>(number(kWidthRow));
  switchSides = number(kSwitchSidesRow) > 0.0;
  followContour = number(kFollowContourRow) > 0.0;
}

void AccentStrip::InitFromPoints(const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types, bool closed,
                                 const std::vector<Prop>& values) {
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  // Comes after SetFromPoints, because the corner value is written into points that must already
  // exist.
  outline.SetPointData(kCornerSlot, 1.0f, true);
  ApplyStripValues(values);
  renderPriority = NextAccentPriority();
  MarkDirty(kDirtyFull);
}

void AccentStrip::TakeShape(const Shape& source, int32_t sourceTypeId,
                            const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  // The copy can bring holes along, so they are removed after it.
  outline.RemoveHoles();
  outline.allowHoles = false;
  // Slot 0 means something else in other kinds: an Edging keeps a point height there. Only another
  // strip's values are kept as corner styles; the rest become mitred.
  if (sourceTypeId != TypeId) outline.SetPointData(kCornerSlot, 1.0f, true);
  // With an empty list the strip keeps its width, flags and render priority.
  if (!values.empty()) {
    ApplyStripValues(values);
    renderPriority = NextAccentPriority();
  }
  MarkDirty(kDirtyFull);
}

void AccentStrip::TransformShape(const Matrix& m) {
  // A mirrored open line would put the band on its other side.
  if (!outline.curves.empty() && !outline.curves[0]->closed) switchSides = !switchSides;
  Object::TransformShape(m);
}

// With a width of 10 the limit is 4.9, so a border of 6 is cut to 4.9. Two such borders facing
// each other still leave 0.2 between them.
float AccentStrip::GetBorderWidth() { return std::min(borderWidth, kBorderShare * width); }

void AccentStrip::Save(PersistStream& stream) {
  stream.WriteFloat("Width", width);
  stream.WriteInt("SwitchSides", switchSides ? 1 : 0);
  stream.WriteInt("FollowContour", followContour ? 1 : 0);
  Accent::Save(stream);
}

void AccentStrip::Load(PersistStream& stream) {
  // The names match those in Save, and the base part comes last in both. The flags are stored as
  // integers, and a number above 0 counts as on.
  width = 0.0f;
  int32_t sides = 0;
  int32_t contour = 0;
  stream.ReadFloat("Width", width);
  stream.ReadInt("SwitchSides", sides);
  stream.ReadInt("FollowContour", contour);
  switchSides = sides > 0;
  followContour = contour > 0;
  Accent::Load(stream);
}

// The polyline can have points that are not curve points, so sourceId leads back to the first
// curve. Only a flagged corner with a valid sourceId takes its curve point's style; the others
// keep 1. The result has one entry per polyline point.
std::vector<uint8_t> AccentStrip::CornerStyles() const {
  const Polyline& line = outline.outline;
  std::vector<uint8_t> flags;
  GetCornerFlags(line.vertexInfo, flags);
  std::vector<uint8_t> styles(line.points.size(), 1);
  if (outline.curves.empty()) return styles;
  const Curve& curve = *outline.curves[0];
  for (size_t i = 0; i < styles.size() && i < flags.size(); ++i) {
    const int source = line.vertexInfo[i].sourceId;
    if (!flags[i] || source < 0 || static_cast<size_t>(source) >= curve.points.size()) continue;
    // The slot is a float and the cast drops the fraction: 2.0 gives 2, while 0 and 7 lie outside
    // 1 to 3 and become 1.
    const int style = static_cast<int>(curve.points[static_cast<size_t>(source)].data[kCornerSlot]);
    styles[i] = static_cast<uint8_t>(style >= 1 && style <= 3 ? style : 1);
  }
  return styles;
}

// Fills outlinePolylines from the band's two edges, all at hostHeight. A closed band gives two
// loops, an open one a single loop around the band, or none.
void AccentStrip::MakeOutlines(std::vector<Point3> first, std::vector<Point3> second,
                               bool closed) {
  outlinePolylines.clear();
  auto add = [this](std::vector<Point3> points) {
    for (Point3& p : points) p.y = hostHeight;
    Polyline& polyline = outlinePolylines.emplace_back();
    polyline.points = std::move(points);
    polyline.closed = true;
  };
  if (closed) {
    // The band lies to one hand of the line, so the line's winding decides which edge surrounds
    // the other. Swapping and reversing both edges when the first faces down makes the order of
    // the two loops independent of that winding.
    if (first.size() >= 2 && !IsPolygonNormalUp(first)) {
      std::swap(first, second);
      std::reverse(first.begin(), first.end());
      std::reverse(second.begin(), second.end());
    }
    add(std::move(second));
    add(std::move(first));
    return;
  }
  // An open band's two edges with different counts have no outline between them.
  if (first.size() != second.size() || first.empty()) return;
  // The second edge is appended backwards so the loop runs round the band without crossing: edges
  // a, b and A, B become a, b, B, A.
  first.insert(first.end(), second.rbegin(), second.rend());
  FaceUpAccentPoints(first);
  add(std::move(first));
}

void AccentStrip::Update() {
  Accent::Update();
  // A copy, because the reversal below must not touch the outline's own points.
  std::vector<Point3> line = outline.outline.points;
  const bool closed = outline.outline.closed;
  std::vector<uint8_t> styles = CornerStyles();
  // The builder's side follows the line's direction, so reversing the line moves the band across.
  // The styles turn with it to stay on their points: 1, 2, 3 becomes 3, 2, 1.
  if (switchSides) {
    std::reverse(line.begin(), line.end());
    std::reverse(styles.begin(), styles.end());
  }
  std::vector<uint8_t> corners(styles.size());
  std::transform(styles.begin(), styles.end(), corners.begin(), StripCornerOf);
  // PostUpdate empties this list only when following the contour, so meshes of an earlier update
  // can still be here.
  stripMeshes.clear();
  const MaterialRef look = std::make_shared<Material>(Material::FromColor(
      {1.0f, 1.0f, 1.0f, 1.0f}, material.perspective.colorTex.get(), kSurfaceKind, kRenderGroup,
      true));
  StripOptions options;
  options.width = width;
  options.closed = closed;
  options.kind = StripKind::kFlat;
  options.twoSided = false;
  StripBuilder builder;
  builder.Build(stripMeshes, look, line, std::vector<uint8_t>(line.size(), 1), corners, options);
  std::vector<Point3> first = builder.outline;
  std::vector<Point3> second = builder.offsetEdge;
  // MakeOutlines needs equal counts for an open band, so the two edges are reduced together and
  // not one by one.
  ReducePolyline(first, second, closed, nullptr, 0.001f, Polyline::kNoValue, nullptr);
  // `invalid` is only raised here, never cleared, so a true value set earlier stands.
  if (AccentOutlineCrossesItself(first, closed) || AccentOutlineCrossesItself(second, closed)) invalid = true;
  MakeOutlines(std::move(first), std::move(second), closed);
  // While a change is running the meshes and outlines follow it, but the box keeps its last value.
  if (IsInChange()) return;
  box = Box3();
  for (const Polyline& polyline : outlinePolylines) ExtendBoxByPoints(box, polyline.points);
}

void AccentStrip::PostUpdate() {
  // buildDue_ stays set while a change is running, so the build is put off to a later call and not
  // lost.
  if (!buildDue_ || IsInChange()) return;
  buildDue_ = false;
  MeshBuilder builder(true);
  if (followContour) {
    builder.AddMeshes(stripMeshes, nullptr);
    // The list is used up by this build; another one needs an Update first.
    stripMeshes.clear();
  } else if (!outlinePolylines.empty()) {
    std::vector<Point3> contours[2];
    const size_t count = std::min<size_t>(outlinePolylines.size(), 2);
    for (size_t k = 0; k < count; ++k) {
      contours[k] = outlinePolylines[k].points;
      // Loop 0 must face up and loop 1 down, the usual opposite windings for an outer loop and its
      // hole.
      if (IsPolygonNormalUp(contours[k]) != (k == 0))
        std::reverse(contours[k].begin(), contours[k].end());
    }
    Matrix uv;
    uv.SetTextureMapping({0.0f, 0.0f, 0.0f}, kTextureSize, kTextureSize, 0.0f);
    builder.AddTessellatedPolygon(contours, static_cast<int>(count), {0.0f, 1.0f, 0.0f}, uv);
  }
  // Also runs when nothing was added, for instance for an open band whose edges had different
  // counts.
  BuildGeometry(builder);
}

void AccentStrip::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kKindText;
  name = GetFileNameOfPath(material.perspective.TextureName());
}

ControlCreator& GetCreatorAccentStrip() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static KindCreator<AccentStrip> creator("AccentStrip");
  return creator;
}

}  // namespace caldrix
