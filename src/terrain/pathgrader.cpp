/*
 * Grades the terrain under an outline towards heights taken from a second line, and serves the
 * same object to property pages, point tools, saving, drawing and picking. Grading runs in order:
 * ComputeCellRect refreshes both polylines and fixes the cell rectangle, PrepareGrading fills the
 * grids, and ApplyGrading hands them to the terrain. The grids share that rectangle, row by row,
 * and an empty targetGrid means there is nothing built to apply. Edits to the shapes or the taper
 * mark the object dirty instead of touching the grids; ComputeCellRect drops them when it finds
 * low dirty bits set.
 */
#include "terrain/pathgrader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/curves/subobjectid.h"
#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/resample.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "outline/shaperows.h"
#include "outline/shapesubobjectinfo.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "scene/sceneobjectlist.h"
#include "terrain/graderequest.h"
#include "terrain/modifiergrids.h"
#include "terrain/modifierline.h"
#include "terrain/pathgraderpage.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kGraderAddTitleText = 6438;
constexpr uint32_t kGraderEditTitleText = 6445;
constexpr uint32_t kGraderOptionsText = 6229;
constexpr uint32_t kGraderTaperText = 6408;
constexpr uint32_t kGraderWidthText = 6425;
constexpr uint32_t kGraderEditPointsText = 6286;
constexpr uint32_t kGraderCurveTypesText = 6121;
constexpr uint32_t kGraderLineStyleText = 6316;
constexpr uint32_t kGraderEditHeightsText = 8318;
constexpr uint32_t kGraderHeightText = 6303;
constexpr const char* kGraderTemplateStyle = "1,2.0000,1,C4281479780,0";
constexpr float kGraderBoundsMargin = 120.0f;
constexpr float kGraderMaxHeight = 3600.0f;
constexpr float kGraderHeightSlider = 600.0f;
constexpr int32_t kGraderSmoothPasses = 8;
constexpr float kGraderKeepHeights = 9999999.0f;
constexpr int32_t kGraderGroundPick = 0x10000;
// The outline line is offered just in front of the ground under it.
constexpr float kGraderLineInFront = 2.0f;
constexpr uint32_t kGraderCrossingColor = 0xFF0000FFu;

class CreatorPathGrader : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PathGrader(handle); }
  int32_t GetTypeId() const override { return PathGrader::TypeId; }
  const char* GetTypeName() const override { return "PathGrader"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(PathGrader::TypeId);
    if (!props.empty()) return;
    props.push_back(Prop(PathGrader::kTitleRow,
                         FormatResString(kGraderAddTitleText, PathGrader::kNameText),
                         Prop::kTitle));
    AppendObjectTemplate(props);
    props.push_back(Prop(PathGrader::kOptionsGroupRow, GetResString(kGraderOptionsText),
                         Prop::kGroup, "1", "PathGrader"));
    props.push_back(Prop::MakeFloat(PathGrader::kTaperRow, 0, 80.0f, 0, 0.0f, 100.0f,
                                    GetResString(kGraderTaperText), 0.0f, 100.0f));
    // The width starts at 60 and may be 12 to 6000, while its slider stops at 1200. It belongs to
    // the template only: PathGrader has no width field and GetProps puts no such row.
    props.push_back(Prop::MakeFloat(PathGrader::kWidthRow, 1, 60.0f, 2, 12.0f, 6000.0f,
                                    GetResString(kGraderWidthText), 12.0f, 1200.0f));
    props.push_back(Prop(PathGrader::kLineStyleRow, kGraderTemplateStyle, Prop::kLineStyle, "1"));
    props.push_back(
        Prop(PathGrader::kEditPointsRow, GetResString(kGraderEditPointsText), Prop::kToggle));
    props.push_back(Prop(PathGrader::kShapeOptionsRow, "", Prop::kShapeOptions));
    props.push_back(Prop::MakeInt(PathGrader::kPointTypeRow, 1, Prop::kCurveType,
                                  GetResString(kGraderCurveTypesText)));
    RegisterPropTemplate(PathGrader::TypeId, &props);
  }
};

// The height of the point of `line` (x, z; y the height) nearest to (x, z) in plan, taken
// along the segment it lies on.
float NearestLineHeight(const std::vector<Point3>& line, float x, float z) {
  // A single point has no segment to search, so its height holds everywhere. An empty line must
  // not come here; BuildTargetGrid turns away lines of fewer than two points.
  if (line.size() == 1) return line[0].y;
  Point3 nearest;
  // The nearest point is sought in plan, so the query's height of 0 plays no part. Along a line
  // from x 0, height 0 to x 100, height 50 at constant z, a query at x 50 gives 25 whatever its z,
  // and one at x 130 gives the end height 50.
  FindClosestPointOnPolyline(nearest, {x, 0.0f, z}, line, false, nullptr, nullptr, nullptr, true);
  return nearest.y;
}

std::vector<Point2> PointsXZ(const std::vector<Point3>& points) {
  std::vector<Point2> out;
  CopyPointsXZ(points, out);
  return out;
}

}  // namespace

ControlCreator& GetCreatorPathGrader() {
  static CreatorPathGrader creator;
  return creator;
}

PathGrader::PathGrader(const ObjectRef& handle) : GroundModifier(handle, kRenderPriority) {
  outline.allowHoles = true;
  heightLine.heightSlot = kHeightSlot;
  heightLine.minHeight = -kGraderMaxHeight;
  heightLine.maxHeight = kGraderMaxHeight;
}

// Defaulted here, where WideLine is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
PathGrader::~PathGrader() = default;

// The tolerance takes in float rounding around 100 only. A taper of 99.99 still counts as soft and
// gets 4 smoothing passes.
bool PathGrader::IsHardEdge() const { return std::fabs(taper - 100.0f) < 1e-5f; }

// The soft share of the taper is scaled to 28 passes on top of a base of 4: a taper of 50 gives
// 0.5 * 28 + 4 = 18. The clamp keeps tapers outside 0 to 100 within 4 to 32 passes, and lround
// takes 9.6 to 10 where a plain cast would give 9.
int32_t PathGrader::TaperPasses(float taper) {
  const float soft = std::clamp(1.0f - taper / 100.0f, 0.0f, 1.0f);
  return static_cast<int32_t>(std::lround(soft * 28.0f + 4.0f));
}

void PathGrader::Setup(const std::vector<Point3>& outlinePoints,
                       const std::vector<int32_t>& outlineTypes,
                       const std::vector<Point3>& centrePoints,
                       const std::vector<int32_t>& centreTypes, const std::vector<Prop>& props,
                       const SceneObjectList* objects) {
  outline.SetFromPoints(Matrix::Identity, outlinePoints, outlineTypes, true);
  heightLine.SetFromPoints(Matrix::Identity, centrePoints, centreTypes, false);
  LineStyleFromText(lineStyle, GetPropValueText(props, kLineStyleRow));
  taper = GetPropValueFloat(props, kTaperRow, 0.0f);
  if (objects) updatePriority = objects->GetNextUpdatePriority();
  MarkDirty(kDirtyFull);
}

// The bounds come from the outline's polyline, so that is refreshed first. A box of x 0 to 1200
// and z 0 to 600 gives ends at (0, 300) and (1200, 300). An empty box leaves the height line
// untouched. Nothing is marked dirty here; that is left to the caller, as in TakeShape.
void PathGrader::MakeDefaultHeightLine(float height) {
  outline.UpdatePolyline(0, 0.0f);
  const Box3& box = outline.outline.GetBounds();
  if (box.IsEmpty()) return;
  const float midZ = (box.minZ + box.maxZ) / 2;
  const std::vector<Point3> points = {{box.minX, 0, midZ}, {box.maxX, 0, midZ}};
  heightLine.SetFromPoints(Matrix::Identity, points, {1, 1}, false);
  heightLine.SetFirstCurveDataSlot(kHeightSlot, {height, height});
}

void PathGrader::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                           const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  outline.allowHoles = true;
  if (!values.empty()) {
    LineStyleFromText(lineStyle, GetPropValueText(values, kLineStyleRow));
    taper = GetPropValueFloat(values, kTaperRow, 0.0f);
  }
  outline.BakeMatrix();
  outline.UpdatePolyline(0, 0.0f);
  MakeDefaultHeightLine(0.0f);
  MarkDirty(kDirtyFull);
}

// ---- Outlines and bounds --------------------------------------------------------------------

void PathGrader::RebuildOutlines() {
  outline.UpdatePolyline(1, 0.0f);
  heightLine.UpdatePolyline(0, 0.0f);
  // Only a hard edge is tested: with a soft one the flag is false however the outline runs, and
  // the crossing test is skipped.
  selfCrossing = IsHardEdge() && IsPolylineSelfIntersecting(PointsXZ(outline.outline.points), true);
  std::vector<std::vector<Point3>> loops;
  outline.outline.SplitByCurve(loops);
  // An outline that splits into no loops but has points is drawn as one loop; with no points at
  // all there is no line, and DrawModifierLine accepts the null.
  if (loops.empty() && !outline.outline.points.empty()) loops.push_back(outline.outline.points);
  wideLine_ = loops.empty() ? nullptr
                            : std::make_unique<WideLine>(lineStyle, std::move(loops), true,
                                                         kGraderKeepHeights, 0.0f, false, false);
  if (wideLine_) wideLine_->BuildGeometry();
}

void PathGrader::UpdateBounds() {
  bounds = outline.outline.GetBounds();
  const Box3& line = heightLine.outline.GetBounds();
  if (!line.IsEmpty()) {
    bounds.AddPoint({line.minX, line.minY, line.minZ});
    bounds.AddPoint({line.maxX, line.maxY, line.maxZ});
  }
  // Stops before the margin, so empty bounds stay empty. Otherwise x from 0 to 1000 becomes -120
  // to 1120, while minY and maxY keep the true heights.
  if (bounds.IsEmpty()) return;
  bounds.minX -= kGraderBoundsMargin;
  bounds.minZ -= kGraderBoundsMargin;
  bounds.maxX += kGraderBoundsMargin;
  bounds.maxZ += kGraderBoundsMargin;
}

void PathGrader::Update() {
  RebuildOutlines();
  // During a change the drawn line follows at once but the bounds wait; ComputeCellRect refreshes
  // them whenever it lays out new cells.
  if (!IsInChange()) UpdateBounds();
}

// ---- Ground modifier ------------------------------------------------------------------------

void PathGrader::FreeGrids() {
  targetGrid.clear();
  weightGrid.clear();
  coverageMask.clear();
  outlinePoints.clear();
  outlineLoops.clear();
  cellRect = CellRect{0, 0, 0, 0};
}

void PathGrader::ComputeCellRect() {
  if (GetDirtyBits() & 0xFFFFu) FreeGrids();
  // Standing grids were laid out for the present cellRect, so it must not move under them.
  if (!targetGrid.empty()) return;
  RebuildOutlines();
  UpdateBounds();
  SetModifierCells(bounds, cellRect);
}

void PathGrader::PrepareGrading(const CellRect& /*work*/) {
  // Grids that stand are reused. A self-crossing outline gets none, and ApplyGrading then finds
  // targetGrid empty and leaves the ground as it is.
  if (cellRect.IsEmpty() || !targetGrid.empty() || selfCrossing) return;
  BuildTargetGrid();
  // The weights come second because they start from coverageMask, and BuildTargetGrid may have
  // dropped everything for want of a usable outline.
  if (!targetGrid.empty() && !IsHardEdge()) BuildTaperWeights();
}

void PathGrader::BuildTargetGrid() {
  const Terrain* terrain = Terrain::Current();
  if (!terrain) return;
  const TerrainGrid& grid = terrain->Grid();
  const Box3& box = outline.outline.GetBounds();
  const std::vector<Point3>& line = heightLine.outline.points;
  // An outline without extent or a height line without two points grades nothing.
  if (box.IsEmpty() || (box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f) ||
      line.size() < 2) {
    FreeGrids();
    return;
  }
  outlinePoints = PointsXZ(outline.outline.points);
  outlineLoops = OutlineLoopsXZ(outline.outline);
  coverageMask = RasterizeOutlineMask(cellRect, outlinePoints, grid.CellSizeX(), grid.CellSizeZ());
  if (coverageMask.empty()) {
    FreeGrids();
    return;
  }
  const int32_t width = cellRect.Width();
  const int32_t height = cellRect.Depth();
  targetGrid.assign(static_cast<size_t>(width) * height, 0.0f);
  for (int32_t row = 0; row < height; ++row) {
    // Rows count from the rectangle's corner, which is added before scaling: with z0 at 10, row 5
    // and a cell size of 12, z is 180.
    const float z = static_cast<float>(cellRect.z0 + row) * grid.CellSizeZ();
    for (int32_t col = 0; col < width; ++col) {
      const float x = static_cast<float>(cellRect.x0 + col) * grid.CellSizeX();
      // Every cell of the rectangle gets a height, covered or not, so that smoothing has
      // neighbours at the outline and a soft edge has targets beyond it. With a width of 40, row 2
      // and column 5 land at index 85.
      targetGrid[static_cast<size_t>(row) * width + col] = NearestLineHeight(line, x, z);
    }
  }
  const int32_t dims[2] = {width, height};
  // Evens out the jumps where neighbouring cells are nearest to different parts of a bent line;
  // eight passes, whatever the taper.
  SmoothHeightGrid(targetGrid.data(), dims, kGraderSmoothPasses);
}

void PathGrader::BuildTaperWeights() {
  const int32_t width = cellRect.Width();
  const int32_t height = cellRect.Depth();
  weightGrid.assign(static_cast<size_t>(width) * height, kUnsetGridValue);
  for (size_t i = 0; i < weightGrid.size() && i < coverageMask.size(); ++i)
    if (coverageMask[i]) weightGrid[i] = 1.0f;
  const int32_t dims[2] = {width, height};
  FillUnsetCells(weightGrid.data(), dims);
  // Cells still unset after the fill must become 0 before smoothing, or the marker value would be
  // averaged into their neighbours.
  for (float& w : weightGrid)
    if (w == kUnsetGridValue) w = 0.0f;
  // The taper shapes a soft edge only through this number of passes; the target heights do not
  // depend on it.
  SmoothHeightGrid(weightGrid.data(), dims, TaperPasses(taper));
}

void PathGrader::ApplyGrading(const CellRect& /*work*/) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || cellRect.IsEmpty() || targetGrid.empty()) return;
  TerrainGrid& grid = terrain->Grid();
  if (IsHardEdge()) {
    GradeRequest request;
    request.mode = GradeMode::kBlendToTarget;
    request.target = targetGrid.data();
    request.mask = coverageMask.data();
    request.width = cellRect.Width();
    request.height = cellRect.Depth();
    request.rect = cellRect;
    grid.ApplyGrading(outlinePoints, outlineLoops, request);
  } else if (!weightGrid.empty()) {
    // Reached only with weights: a taper just changed from 100 has none until the grids are
    // rebuilt, and nothing is applied meanwhile.
    grid.AddScaledDelta(cellRect, targetGrid.data(), weightGrid.data());
  }
}

// ---- Persistence ----------------------------------------------------------------------------

void PathGrader::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteUInt("UpdatePriority", updatePriority);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  outline.SaveCurves(stream);
  heightLine.SaveCurves(stream);
  stream.WriteFloat("Taper", taper);
}

void PathGrader::Load(PersistStream& stream) {
  Object::Load(stream);
  stream.ReadValue("Version");
  // The top byte read here is replaced further down and the low 24 bits are kept: 0x057FFFFF ends
  // as 0x047FFFFF.
  stream.ReadUInt("UpdatePriority", updatePriority);
  if (stream.ReadValue("LineStyle")) LineStyleFromText(lineStyle, stream.value());
  outline.LoadCurves(stream);
  outline.allowHoles = true;
  heightLine.LoadCurves(stream);
  stream.ReadFloat("Taper", taper);
  // Graders share the priority class from which new modifiers are numbered.
  updatePriority = (updatePriority & 0x00FFFFFFu) | 0x04000000u;
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------------

void PathGrader::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kGraderEditTitleText, kNameText), Prop::kTitle);
  PutProp(props, Prop(kOptionsGroupRow, GetResString(kGraderOptionsText), Prop::kGroup, "1",
                      GetTypeName()));
  PutProp(props, Prop::MakeFloat(kTaperRow, 0, taper, 0, 0.0f, 100.0f,
                                 GetResString(kGraderTaperText), 0.0f, 100.0f));
  PutProp(props, Prop(kLineStyleRow, LineStyleToText(lineStyle), Prop::kLineStyle, "1",
                      GetResString(kGraderLineStyleText), "0,2"));
  PutProp(props, Prop(kEditHeightsRow, GetResString(kGraderEditHeightsText), Prop::kToggle, "1,2"));
  PutProp(props, Prop(kEditPointsRow, GetResString(kGraderEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(kPointTypeRow, outline.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kGraderCurveTypesText)));
  PutProp(props, Prop::MakeInt(kHeightPointTypeRow, heightLine.GetCommonPointType(),
                               Prop::kCurveType, GetResString(kGraderCurveTypesText)));
  PutProp(props,
          Prop::MakeFloat(kHeightRow, 1, heightLine.GetCommonPointData(kHeightSlot), 2,
                          -kGraderMaxHeight, kGraderMaxHeight, GetResString(kGraderHeightText),
                          -kGraderHeightSlider, kGraderHeightSlider));
}

void PathGrader::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetLineShapeRow({-1, kPointTypeRow}, outline, id, value, extra)) return;
  PropExtra list;
  switch (id) {
    case kTaperRow:
      value = FormatFixed(taper, 6);
      break;
    case kLineStyleRow:
      value = LineStyleToText(lineStyle);
      break;
    case kHeightPointTypeRow:
      heightLine.GetPointTypeText(value, extra ? *extra : list);
      break;
    case kHeightRow:
      heightLine.GetPointDataText(kHeightSlot, value, extra ? *extra : list);
      break;
    default:
      break;
  }
}

void PathGrader::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  switch (id) {
    case kTaperRow:
      taper = static_cast<float>(ParseCDouble(value));
      break;
    case kLineStyleRow:
      // Only the plan line changes: the grids stay.
      LineStyleFromText(lineStyle, value);
      RebuildOutlines();
      return;
    case kPointTypeRow:
      if (!outline.SetPointTypeFromText(value, extra)) return;
      break;
    case kHeightPointTypeRow:
      if (!heightLine.SetPointTypeFromText(value, extra)) return;
      break;
    case kHeightRow:
      if (!heightLine.SetPointDataFromText(kHeightSlot, value, extra)) return;
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* PathGrader::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PathGraderPropDlg(selection);
}

void PathGrader::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name.clear();
}

// ---- Two shapes -----------------------------------------------------------------------------

Shape* PathGrader::GetShape() { return editMode == kEditHeights ? &heightLine : &outline; }

// Goes by the shape index inside the id, 0 for the outline and 1 for the height line as the shapes
// are constructed, and not by editMode as GetShape does. An edit or a restore thus reaches its own
// shape even after the mode has changed.
Shape* PathGrader::GetShapeOf(int32_t id) {
  return SubObjectId::ShapeIndex(id) != 0 ? &heightLine : &outline;
}

void PathGrader::ClearSubSelection() {
  outline.selection.clear();
  heightLine.selection.clear();
}

bool PathGrader::RestoreSubObject(ShapeSubObjectInfo& info) {
  if (!GetShapeOf(info.id)->RestoreSubObject(info)) return false;
  MarkDirty(kDirtyFull);
  return true;
}

void PathGrader::ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                                ShapeSubObjectInfo& result, bool rotateHandles) {
  GetShapeOf(start.id)->MoveSubObject(move, start, result, rotateHandles);
  MarkDirty(kDirtyFull);
}

// The undo records name their points; each shape ignores the other's.
void PathGrader::UndoInsertShapePoint(const PropExtra& undo) {
  outline.UndoInsertPoint(undo);
  heightLine.UndoInsertPoint(undo);
  MarkDirty(kDirtyFull);
}

void PathGrader::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  outline.UndoDeletePoints(undo);
  heightLine.UndoDeletePoints(undo);
  MarkDirty(kDirtyFull);
}

void PathGrader::SetXform(const Matrix& xform) {
  // Both shapes carry the same matrix, and GetXform reports the outline's alone, so neither may be
  // set without the other.
  outline.matrix = xform;
  heightLine.matrix = xform;
  MarkDirty(kDirtyFull);
}

void PathGrader::TransformShape(const Matrix& matrix) {
  heightLine.Transform(matrix);
  outline.Transform(matrix);
  MarkDirty(kDirtyFull);
}

// ---- Drawing and picking --------------------------------------------------------------------

void PathGrader::Draw() {
  // False ends only the edit marks: the line itself may have been drawn already in this pass.
  if (!DrawModifierLine(wideLine_.get(), lineStyle, bounds)) return;
  if (editMode == kEditHeights) {
    DrawOutline(*this, heightLine);
  } else {
    // A self-crossing outline with a hard edge cannot be graded: it shows in red.
    DrawOutline(*this, outline, true, selfCrossing ? kGraderCrossingColor : 0u);
  }
}

Box2 PathGrader::GetPlanBounds(RenderPass& pass) { return PassScreenRect(outline.outline, pass); }

bool PathGrader::AcceptsPick(PickRecord& pick) { return (pick.flags & kGraderGroundPick) != 0; }

void PathGrader::Pick(PickRecord& pick) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || outline.outline.points.size() < 3) return;
  // The pick is decided on the ground: without a ground hit, neither the outline's line nor its
  // inside is offered.
  const PickRecord ground = terrain->PickOwnGround(pick, kGraderGroundPick, bounds);
  if (!ground.hit) return;
  PickNearOutline(pick, *this, outline.outline, kGraderLineInFront);
  // An inside hit needs the ground point to lie within the closed outline in plan, and is entered
  // at the ground's own distance, behind the line offered just before.
  if (outline.outline.closed &&
      IsPointInPolygonXZ(outline.outline, {ground.hitPoint.x, ground.hitPoint.z}))
    pick.AddHit(this, ground.hitPoint, ground.hitNormal, ground.bestDistance, -1);
}

}  // namespace caldrix
