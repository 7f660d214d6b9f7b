/*
 * Grades the ground upwards from a foot line, reaching a set rise after a set run and holding that
 * height further out. Setup turns two clicks into the foot line, whose points each carry their own
 * rise and run. BuildGeometry derives the foot, run and far lines from them, along with the
 * outlines for drawing and picking. For the ground itself, ComputeCellRect has to come first, then
 * PrepareGrading, which fills the offset grid, and then ApplyGrading, which adds it to the
 * terrain. Edits mark the slope dirty, and that makes the next ComputeCellRect discard the old
 * grid.
 */
#include "terrain/slope.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/plane.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "outline/polygonclip.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "render/shaders/lines/wideline.h"
#include "terrain/modifiergrids.h"
#include "terrain/modifierline.h"
#include "terrain/slopepage.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kSlopeAddTitleText = 6438;
constexpr uint32_t kSlopeEditTitleText = 6445;
constexpr uint32_t kSlopeOptionsText = 6229;
constexpr uint32_t kSlopeEditPointsText = 6286;
constexpr uint32_t kSlopeRiseText = 6381;
constexpr uint32_t kSlopeRunText = 6382;
constexpr uint32_t kSlopeAngleText = 6244;
constexpr uint32_t kSlopeGradeText = 6300;
constexpr int32_t kSlopeLengthUnit = 1;
// Rise limits: the template starts at 120, the value may go up to 3600, and the slider covers only
// the first 600.
constexpr float kSlopeDefaultRise = 120.0f;
constexpr float kSlopeMaxRise = 3600.0f;
constexpr float kSlopeRiseSlider = 600.0f;
constexpr float kSlopeMaxRun = 36000.0f;
constexpr float kSlopeRunSlider = 1200.0f;
constexpr const char* kSlopeTemplateStyle = "1,2.0000,1,C4281479780,0";
// The half length of the foot line when the first click lies off the lot.
constexpr float kSlopeShortHalfLine = 120.0f;
// Both lofts of BuildOffsetGrid use this step, and the smoothing passes run once over their
// combined result.
constexpr float kSlopeLoftStep = 24.0f;
constexpr int32_t kSlopeSmoothPasses = 8;
// Without a lot (no terrain yet) the face reaches this far past the run.
constexpr float kSlopeFallbackReach = 12000.0f;
constexpr float kSlopeKeepHeights = 9999999.0f;
// SlopeTexts treats a rise or run of this size or more, in either direction, as having no single
// value.
constexpr float kSlopeUnset = 9999999.0f;
constexpr int32_t kSlopeGroundPick = 0x10000;
// The face is offered just behind the ground it lies on.
constexpr float kSlopeBelowGround = 2.0f;
// The rise arrows of a selected slope: their size (the head is ten times as wide, the shaft
// four) and colour.
constexpr float kRiseArrowSize = 6.0f;
constexpr uint32_t kRiseArrowColour = 0xFFFFFFFFu;

// Shared by the creation template and GetProps, so both pages show the same rows with the same
// ids.
void AddSlopeRows(std::vector<Prop>& props, const std::string& style) {
  props.push_back(Prop(Slope::kLineStyleRow, style, Prop::kLineStyle, "1"));
  props.push_back(Prop(Slope::kEditPointsRow, GetResString(kSlopeEditPointsText), Prop::kToggle));
}

Prop SlopeRiseRow(float value) {
  return Prop::MakeFloat(Slope::kRiseRow, kSlopeLengthUnit, value, 2, 0.0f, kSlopeMaxRise,
                         GetResString(kSlopeRiseText), 0.0f, kSlopeRiseSlider);
}

Prop SlopeRunRow(float value) {
  return Prop::MakeFloat(Slope::kRunRow, kSlopeLengthUnit, value, 2, Slope::kMinRun, kSlopeMaxRun,
                         GetResString(kSlopeRunText), Slope::kMinRun, kSlopeRunSlider);
}

class CreatorSlope : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Slope(handle); }
  int32_t GetTypeId() const override { return Slope::TypeId; }
  const char* GetTypeName() const override { return "Slope"; }
  // A filled template is left alone, so Setup can call this each time without losing the values
  // the user has entered.
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Slope::TypeId);
    if (!props.empty()) return;
    props.push_back(Prop(Slope::kTitleRow, FormatResString(kSlopeAddTitleText, Slope::kNameText),
                         Prop::kTitle));
    AppendObjectTemplate(props);
    props.push_back(
        Prop(Slope::kOptionsGroupRow, GetResString(kSlopeOptionsText), Prop::kGroup, "1", "Slope"));
    AddSlopeRows(props, kSlopeTemplateStyle);
    props.push_back(SlopeRiseRow(kSlopeDefaultRise));
    // The run starts at zero because Setup measures it between the two clicks and does not read it
    // from the template.
    props.push_back(SlopeRunRow(0.0f));
    RegisterPropTemplate(Slope::TypeId, &props);
  }
};

// The lot rectangle {minX, minZ, maxX, maxZ} (whole inches) and the lot's larger side; a
// design without terrain yet has no lot.
bool SlopeLot(float rect[4], float& largerSide, float& cellSize) {
  // On failure the outputs are left untouched, so callers preset them or use them only after a
  // true result.
  const Terrain* terrain = Terrain::Current();
  if (!terrain || !terrain->Grid().IsBuilt()) return false;
  const TerrainGrid& grid = terrain->Grid();
  rect[0] = 0.0f;
  rect[1] = 0.0f;
  rect[2] = std::trunc(grid.Width());
  rect[3] = std::trunc(grid.Depth());
  largerSide = std::max(grid.Width(), grid.Depth());
  cellSize = std::max(grid.CellSizeX(), grid.CellSizeZ());
  return true;
}

// Cuts the polygon by the four sides of the lot in turn. Each plane gives a positive distance
// inside: with maxX 1200, the second plane gives 100 at x 1100 and -100 at x 1300. Fewer than
// three points left at any stage means nothing remains, and the result is empty.
std::vector<Point3> ClipSlopePolygon(std::vector<Point3> points, const float rect[4]) {
  const Plane planes[4] = {
      {1, 0, 0, -rect[0]}, {-1, 0, 0, rect[2]}, {0, 0, 1, -rect[1]}, {0, 0, -1, rect[3]}};
  for (const Plane& plane : planes) {
    if (points.size() < 3) return {};
    // The clipper writes into a caller-supplied buffer, so it is sized generously first and cut
    // down to the returned count. A negative count is treated as empty.
    std::vector<Point3> out(points.size() * 2 + 2);
    const int count =
        ClipPolygonByPlane(points.data(), static_cast<int>(points.size()), out.data(), plane);
    out.resize(static_cast<size_t>(std::max(count, 0)));
    points = std::move(out);
  }
  if (points.size() < 3) return {};
  return points;
}

void BuildSlopePolyline(Polyline& polyline, const std::vector<Point3>& points,
                        const std::vector<int32_t>& types, bool closed) {
  // Clearing first means that too few points leave an empty polyline and not the previous shape.
  polyline.Clear();
  if (points.size() < 2) return;
  polyline.BuildFromPoints(points, &types, closed);
}

}  // namespace

ControlCreator& GetCreatorSlope() {
  static CreatorSlope creator;
  return creator;
}

// The foot is one open line, so holes are switched off here and again after loading.
Slope::Slope(const ObjectRef& handle) : GroundModifier(handle, kRenderPriority) {
  line.allowHoles = false;
}

Slope::~Slope() = default;

// Gives the angle in whole degrees and the grade in whole percent. A rise of 120 over a run of 240
// has the ratio 0.5, which reads 27° and 50%. The condition is written as not greater than zero so
// that a NaN run also ends in empty texts instead of a division.
std::pair<std::string, std::string> Slope::SlopeTexts(float rise, float run) {
  if (std::fabs(rise) >= kSlopeUnset || std::fabs(run) >= kSlopeUnset || !(run > 0.0f)) return {};
  constexpr double kDegreesPerRadian = 57.29577951308232;
  const double ratio = double(rise) / double(run);
  const long angle = std::lround(kDegreesPerRadian * std::atan(ratio));
  const long grade = std::lround(ratio * 100.0);
  return {std::to_string(angle) + "\xC2\xB0", std::to_string(grade) + "%"};
}

// Measures in plan only, so a height difference between the clicks does not help. The limit is the
// one Setup applies.
bool Slope::IsLongEnough(const Point3& first, const Point3& second) {
  const float dx = second.x - first.x;
  const float dz = second.z - first.z;
  return std::sqrt(dx * dx + dz * dz) >= kMinRun;
}

// The first click places the foot and the second gives both the uphill direction and the run. The
// foot line runs through the first click at right angles to that direction. For clicks at x 0, z 0
// and x 0, z 240 the run is 240 and the line lies along x. The rise comes from the creation
// template. False means the clicks were too close together and no line was set.
bool Slope::Setup(const Point3& first, const Point3& second) {
  GetCreatorSlope().BuildPropTemplate();
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  LineStyleFromText(lineStyle, GetPropValueText(props, kLineStyleRow));
  const float rise = GetPropValueFloat(props, kRiseRow, 0.0f);

  float dx = second.x - first.x;
  float dz = second.z - first.z;
  const float run = std::sqrt(dx * dx + dz * dz);
  // Two clicks at one place have no direction and no run.
  if (!(run >= kMinRun)) return false;
  dx /= run;
  dz /= run;
  // The foot line runs from the positive side of this vector to the negative one. Swapping the
  // ends would reverse the line and raise the ground on the other side.
  const Point3 across{-dz, 0.0f, dx};
  const Point3 foot{first.x, 0.0f, first.z};

  std::vector<Point3> points;
  float lot[4] = {};
  float larger = 0.0f;
  float cell = 0.0f;
  if (SlopeLot(lot, larger, cell)) {
    // The line is first made longer than the lot and then cut back to it, with a small overhang:
    // cells 12 wide let it reach 13 past each side.
    const float reach = 1.5f * larger;
    points = {foot + across * reach, foot, foot - across * reach};
    const float grow = std::round(cell) + 1.0f;
    const Plane planes[4] = {{1, 0, 0, -(lot[0] - grow)},
                             {-1, 0, 0, lot[2] + grow},
                             {0, 0, 1, -(lot[1] - grow)},
                             {0, 0, -1, lot[3] + grow}};
    // A usable cut keeps both ends and the foot between them. Any other count, as when the foot
    // lies off the lot, falls back to the short line below.
    if (!ClipPolylineByPlanes(points, planes, 4) || points.size() != 3) points.clear();
  }
  if (points.empty())
    points = {foot + across * kSlopeShortHalfLine, foot, foot - across * kSlopeShortHalfLine};

  line.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 1), false);
  // Every point gets its own copy of the run and rise, so they can later be edited point by point.
  line.SetFirstCurveDataSlot(kRunSlot, std::vector<float>(points.size(), run));
  line.SetFirstCurveDataSlot(kRiseSlot, std::vector<float>(points.size(), rise));
  MarkDirty(kDirtyFull);
  return true;
}

// ---- Geometry -------------------------------------------------------------------------------

void Slope::BuildGeometry() {
  // Refreshes the line's own polyline before its curves are read. Everything below is then rebuilt
  // from the curve points, so this can be called again at any time.
  line.UpdatePolyline(0, 0.0f);
  float lot[4] = {};
  float larger = 0.0f;
  float cell = 0.0f;
  const bool hasLot = SlopeLot(lot, larger, cell);
  const float reach = hasLot ? 2.0f * larger : kSlopeFallbackReach;

  // Emptied before the early returns, so a line with fewer than two points leaves no old outlines
  // to be picked or graded.
  areaOutline.Clear();
  bandOutline.Clear();
  runLine.Clear();
  footLine.Clear();
  farLine.Clear();
  riseArrows.clear();
  if (line.curves.empty() || line.curves[0]->points.size() < 2) return;

  const CurvePointList& curvePoints = line.curves[0]->points;
  const size_t count = curvePoints.size();
  std::vector<Point3> positions(count);
  std::vector<float> rises(count), runs(count);
  for (size_t i = 0; i < count; ++i) {
    positions[i] = curvePoints[i].position;
    rises[i] = curvePoints[i].data[kRiseSlot];
    runs[i] = curvePoints[i].data[kRunSlot];
  }
  line.matrix.TransformPoints(positions.data(), static_cast<int>(count));
  // Flattened after the transform, because the matrix may add height. Heights from here on come
  // from the rise alone.
  for (Point3& p : positions) p.y = 0.0f;
  std::vector<Point3> normals;
  ComputePolylineNormalsXZ(positions, nullptr, normals, nullptr, false);
  if (normals.size() != count) return;

  std::vector<Point3> feet(count), runPoints(count), far(count);
  // Each foot point is pushed along its normal twice, by its run and by the reach, and both
  // results take its rise. With the foot at the origin, a normal along z, run 240, rise 120 and
  // reach 4800, the run point is at z 240 and the far point at z 4800, both 120 high. The ground
  // therefore climbs up to the run line and stays level beyond it.
  for (size_t i = 0; i < count; ++i) {
    feet[i] = positions[i];
    runPoints[i] = positions[i] + normals[i] * runs[i];
    runPoints[i].y = rises[i];
    far[i] = positions[i] + normals[i] * reach;
    far[i].y = rises[i];
    riseArrows.emplace_back(feet[i], runPoints[i]);
  }

  // Smooth everywhere except the four corners of each closed outline.
  std::vector<int32_t> types(2 * count, 1);
  // With three foot points the ring has six, and its corners are 0, 2, 3 and 5.
  types[0] = types[count - 1] = types[count] = types[2 * count - 1] = 0;
  std::vector<Point3> area = feet;
  // The far side is added backwards so the ring goes round once; in forward order its sides would
  // cross. Heights are dropped here since this outline gives the bounds in plan, while the band
  // below keeps its rise.
  for (size_t i = count; i-- > 0;) area.push_back({far[i].x, 0.0f, far[i].z});
  std::vector<Point3> band = feet;
  for (size_t i = count; i-- > 0;) band.push_back(runPoints[i]);
  BuildSlopePolyline(areaOutline, area, types, true);
  BuildSlopePolyline(bandOutline, band, types, true);
  const std::vector<int32_t> lineTypes(count, 1);
  BuildSlopePolyline(footLine, feet, lineTypes, false);
  BuildSlopePolyline(runLine, runPoints, lineTypes, false);
  BuildSlopePolyline(farLine, far, lineTypes, false);

  if (hasLot) {
    std::vector<Point3> clipped = ClipSlopePolygon(areaOutline.points, lot);
    if (!clipped.empty()) {
      // The clipped points replace the ring, so everything measured or stored for the old points
      // is reset with them. Otherwise GetBounds could report the unclipped extent. When the
      // clipping leaves nothing, the unclipped outline stays.
      areaOutline.points = std::move(clipped);
      areaOutline.vertexInfo.clear();
      areaOutline.length = -1.0f;
      areaOutline.planLength = -1.0f;
      areaOutline.bounds = Box3{};
      areaOutline.exactBounds = Box3{};
    }
  }

  std::vector<std::vector<Point3>> band3d;
  bandOutline.SplitByCurve(band3d);
  // If the split yields no curves, the band is drawn as a single loop.
  if (band3d.empty()) band3d.push_back(bandOutline.points);
  wideLine_ = std::make_unique<WideLine>(lineStyle, std::move(band3d), true, kSlopeKeepHeights,
                                         0.0f, false, false);
  wideLine_->BuildGeometry();
}

void Slope::Update() {
  BuildGeometry();
  // While a change is in progress the bounds keep their last value, although the outlines already
  // follow the line.
  if (!IsInChange()) bounds = areaOutline.GetBounds();
}

// ---- Ground modifier ------------------------------------------------------------------------

void Slope::ComputeCellRect() {
  // A dirty slope loses its grid and its cells. A grid that survives this test is still valid, so
  // the geometry and the cell rectangle are not worked out again.
  if (GetDirtyBits() & 0xFFFFu) {
    offsetGrid.clear();
    cellRect = CellRect{0, 0, 0, 0};
  }
  if (!offsetGrid.empty()) return;
  BuildGeometry();
  bounds = areaOutline.GetBounds();
  SetModifierCells(bounds, cellRect);
}

void Slope::PrepareGrading(const CellRect& /*work*/) {
  // Builds the grid only when it is missing, so repeated grading of an unchanged slope reuses it.
  if (!cellRect.IsEmpty() && offsetGrid.empty()) BuildOffsetGrid();
}

// Fills the grid with height offsets, one element per grid vertex of the cell rectangle. Two
// meshes are rasterised into it, one from the foot line to the run line and one from there to the
// far line. Elements that neither mesh covers start at zero and so leave the ground as it is,
// apart from the smoothing.
void Slope::BuildOffsetGrid() {
  const Terrain* terrain = Terrain::Current();
  if (!terrain) return;
  const TerrainGrid& grid = terrain->Grid();
  const int32_t width = cellRect.Width();
  const int32_t height = cellRect.Depth();
  // Fewer than two vertices in a direction span no cell. The grid stays empty, and ApplyGrading
  // then does nothing.
  if (width < 2 || height < 2) return;
  offsetGrid.assign(static_cast<size_t>(width) * height, 0.0f);
  const float lenFoot = footLine.GetLength();
  const float lenRun = runLine.GetLength();
  const float lenFar = farLine.GetLength();
  // Points may have different runs, so both lofts are given the longest one.
  float maxRun = 0.0f;
  if (!line.curves.empty())
    for (const CurvePoint& p : line.curves[0]->points) maxRun = std::max(maxRun, p.data[kRunSlot]);
  // Raster element i stands for the point i + 0.5: shifting the origin by half a cell puts
  // each element on its grid vertex.
  const Point3 origin{static_cast<float>(cellRect.x0) - 0.5f, 0.0f,
                      static_cast<float>(cellRect.z0) - 0.5f};
  const int32_t dims[2] = {width, height};
  std::vector<Point3> vertices;
  std::vector<uint32_t> indices;
  BuildLoftGrid(footLine.points, runLine.points, vertices, indices, origin, lenFoot, lenRun, lenRun,
                maxRun, kSlopeLoftStep, grid.InvCellSizeX(), grid.InvCellSizeZ());
  RasterizeMeshHeights(offsetGrid.data(), dims, vertices, indices);
  vertices.clear();
  indices.clear();
  BuildLoftGrid(runLine.points, farLine.points, vertices, indices, origin, lenRun, lenFar, lenRun,
                maxRun, kSlopeLoftStep, grid.InvCellSizeX(), grid.InvCellSizeZ());
  RasterizeMeshHeights(offsetGrid.data(), dims, vertices, indices);
  // Smoothing waits for both meshes, so the creases at the foot and along the run line, where the
  // climb meets the level part, are rounded as well.
  SmoothHeightGrid(offsetGrid.data(), dims, kSlopeSmoothPasses);
}

void Slope::ApplyGrading(const CellRect& /*work*/) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || cellRect.IsEmpty() || offsetGrid.empty()) return;
  // The offsets are added to the heights already there, so the slope sits on top of earlier
  // grading and does not replace it.
  terrain->Grid().AddGrid(cellRect, offsetGrid.data());
}

// ---- Persistence ----------------------------------------------------------------------------

void Slope::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  line.SaveCurves(stream);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
}

void Slope::Load(PersistStream& stream) {
  Object::Load(stream);
  // Data without a version reads as 0 and so counts as older than the current one, which sends it
  // through the run conversion below.
  const int version =
      stream.ReadValue("Version") ? static_cast<int>(ParseCInteger(stream.value())) : 0;
  line.LoadCurves(stream);
  line.allowHoles = false;
  if (stream.ReadValue("LineStyle")) LineStyleFromText(lineStyle, stream.value());
  // Has to follow LoadCurves, since it rewrites the runs of the loaded points. Saving writes the
  // current version, so converted runs are not scaled a second time.
  if (version < kVersion) ConvertLegacyRuns();
  MarkDirty(kDirtyFull);
}

void Slope::ConvertLegacyRuns() {
  line.UpdatePolyline(0, 0.0f);
  if (line.curves.empty() || line.curves[0]->points.size() < 2) return;
  float lot[4] = {};
  float larger = 0.0f;
  float cell = 0.0f;
  // The same reach as in BuildGeometry, used here as an upper limit so that a converted run cannot
  // pass the far line.
  const float reach = SlopeLot(lot, larger, cell) ? 2.0f * larger : kSlopeFallbackReach;
  CurvePointList& points = line.curves[0]->points;
  std::vector<Point3> positions;
  std::vector<float> runs;
  for (const CurvePoint& p : points) {
    positions.push_back(p.position);
    runs.push_back(p.data[kRunSlot]);
  }
  line.matrix.TransformPoints(positions.data(), static_cast<int>(positions.size()));
  for (Point3& p : positions) p.y = 0.0f;
  std::vector<Point3> normals;
  std::vector<float> factors;
  ComputePolylineNormalsXZ(positions, &runs, normals, &factors, false);
  // Takes the smallest of 32 times the stored run, the factor found along with the normals, and
  // the reach. A stored run of 10 with a factor of 500 and a reach of 9600 becomes 320; with a
  // factor of 250 it becomes 250.
  for (size_t i = 0; i < points.size() && i < factors.size(); ++i)
    points[i].data[kRunSlot] = std::min({32.0f * runs[i], factors[i], reach});
}

// ---- Properties -----------------------------------------------------------------------------

void Slope::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kSlopeEditTitleText, kNameText), Prop::kTitle);
  PutProp(props, Prop(kOptionsGroupRow, GetResString(kSlopeOptionsText), Prop::kGroup, "1",
                      GetTypeName()));
  std::vector<Prop> rows;
  AddSlopeRows(rows, LineStyleToText(lineStyle));
  rows.push_back(Prop(kCurveCmdsRow, "", Prop::kCurveCmds));
  // Asks for one value over the points. If the answer is at the unset mark, SlopeTexts leaves the
  // angle and grade empty.
  const float rise = line.GetCommonPointData(kRiseSlot);
  const float run = line.GetCommonPointData(kRunSlot);
  rows.push_back(SlopeRiseRow(rise));
  rows.push_back(SlopeRunRow(run));
  const auto [angle, grade] = SlopeTexts(rise, run);
  // Angle and grade are derived, so they are static rows and SetProp has no case for them.
  rows.push_back(Prop(kAngleRow, angle, Prop::kStatic, GetResString(kSlopeAngleText)));
  rows.push_back(Prop(kGradeRow, grade, Prop::kStatic, GetResString(kSlopeGradeText)));
  for (Prop& row : rows) PutProp(props, std::move(row));
}

void Slope::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Stands in when the caller passes no list, because the text calls need one to write to. Ids
  // without a case leave value unchanged.
  PropExtra list;
  switch (id) {
    case kLineStyleRow:
      value = LineStyleToText(lineStyle);
      break;
    case kRiseRow:
      line.GetPointDataText(kRiseSlot, value, extra ? *extra : list);
      break;
    case kRunRow:
      line.GetPointDataText(kRunSlot, value, extra ? *extra : list);
      break;
    default:
      break;
  }
}

void Slope::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  switch (id) {
    case kLineStyleRow:
      LineStyleFromText(lineStyle, value);
      // The plan line is rebuilt from the new style; the ground stays as it is.
      BuildGeometry();
      return;
    case kRiseRow:
      // Only an edit that the line reports as successful marks the slope dirty, so other input
      // does not cause the ground to be graded again.
      if (line.SetPointDataFromText(kRiseSlot, value, extra)) MarkDirty(kDirtyFull);
      return;
    case kRunRow:
      if (line.SetPointDataFromText(kRunSlot, value, extra)) MarkDirty(kDirtyFull);
      return;
    default:
      return;
  }
}

PropDlg* Slope::CreatePropDlg(const std::vector<Object*>& selection) {
  return new SlopePropDlg(selection);
}

void Slope::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name.clear();
}

// ---- Transforms -----------------------------------------------------------------------------

void Slope::SetXform(const Matrix& xform) {
  // Replaces the matrix outright, whereas TransformShape applies a further transform to the line.
  line.matrix = xform;
  MarkDirty(kDirtyFull);
}

void Slope::TransformShape(const Matrix& matrix) {
  line.Transform(matrix);
  // The ground rises on the left of the line's direction: only a mirror turns that side over,
  // so only a mirror reverses the line (a move or a turn keeps the raised side).
  if (matrix.IsMirrored() && !line.curves.empty()) line.curves[0]->Reverse(true);
  MarkDirty(kDirtyFull);
}

// ---- Drawing and picking --------------------------------------------------------------------

void Slope::Draw() {
  // The outline and the arrows depend on this call: when it returns false, nothing more is drawn,
  // even for a selected slope.
  if (!DrawModifierLine(wideLine_.get(), lineStyle, bounds)) return;
  if (IsSelected()) {
    for (const auto& [foot, run] : riseArrows)
      DrawDirectionArrow(foot, run, kRiseArrowSize, kRiseArrowColour);
  }
  DrawOutline(*this, line);
}

Box2 Slope::GetPlanBounds(RenderPass& pass) { return PassScreenRect(bandOutline, pass); }

bool Slope::AcceptsPick(PickRecord& pick) { return (pick.flags & kSlopeGroundPick) != 0; }

// Picks the band between the foot and the run line only. The level ground beyond it is graded too,
// but a click there does not select the slope, although the bounds passed to the ground pick come
// from the larger area outline.
void Slope::Pick(PickRecord& pick) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || !bandOutline.closed || bandOutline.points.size() < 3) return;
  const PickRecord ground = terrain->PickOwnGround(pick, kSlopeGroundPick, bounds);
  if (!ground.hit) return;
  if (!IsPointInPolygonXZ(bandOutline, {ground.hitPoint.x, ground.hitPoint.z})) return;
  const Point3 below{ground.hitPoint.x, ground.hitPoint.y - kSlopeBelowGround, ground.hitPoint.z};
  pick.AddHit(this, below, ground.hitNormal, ground.bestDistance, -1);
}

}  // namespace caldrix
