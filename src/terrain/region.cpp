/*
 * Keeps an outlined area of ground with its materials, border and grass settings, and raises or
 * lowers the terrain inside it. Edits store a value and mark the object dirty; Update then
 * rebuilds the plan fill and border from the outline. Grading runs as separate steps:
 * ComputeCellRect drops stale grids, PrepareGrading builds either a taper grid or a plateau mask,
 * and ApplyGrading adds it to the terrain. Both paths share the shape's outline and the
 * outlineInvalid flag. The property rows, GetProp, SetProp and ApplyValues work on the same row
 * ids, while Save and Load carry the settings to and from a stream.
 */
#include "terrain/region.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/curves/curve.h"
#include "foundation/log.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/resample.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "render/shaders/lines/wideline.h"
#include "render/textures/texture.h"
#include "scene/coveragegrid.h"
#include "scene/sceneobjectlist.h"
#include "terrain/graderequest.h"
#include "terrain/modifiergrids.h"
#include "terrain/regionpage.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

constexpr int32_t kRegionNameString = 6472;
// Flags the region clears from Object's defaults (no shadows either way, no plan shadow) and
// sets (capable of blocking grass and of the perspective and absolute-height options).
constexpr uint32_t kRegionClearedFlags = 0x40006;
constexpr uint32_t kRegionSetFlags = 0x2404000;
constexpr uint32_t kRegionViewMask = 0x23F;
// Files of this version and earlier stored the grass height one lower.
constexpr int32_t kLastVersionWithLowGrass = 304;
// Height and taper edits no larger than this count as no change, and a taper this close to
// kPlateauTaper selects the plateau.
constexpr float kChangeTolerance = 1e-5f;
// Taper profile: the outline is resampled at this step (at most this many points) for the
// distances, and the grid smoothed this many times.
constexpr float kTaperSampleStep = 0.1f;
constexpr int kTaperMaxSamples = 500;
constexpr int32_t kTaperSmoothPasses = 8;

constexpr const char* kLibraryFolders =
    "#material,data\\region\\,data\\road\\surface,data\\retwall\\,data\\washes\\,data\\hatch\\";
constexpr const char* kAreaTexture = "data\\terrain\\grass_lawn.dds";
constexpr const char* kBorderTexture = "data\\region\\brick_running.dds";
constexpr int32_t kMaterialRowFlags = ViewMaterial::kCustomViewFlag |
                                      ViewMaterial::kOfferTransparency |
                                      ViewMaterial::kOfferLineStyle;
// Texts of the rows.
constexpr uint32_t kEditTitleString = 6445;
constexpr uint32_t kMaterialGroupString = 6227;
constexpr uint32_t kMaterialCaptionString = 6321;
constexpr uint32_t kFillCaptionString = 5331;
constexpr uint32_t kOptionsGroupString = 6229;
constexpr uint32_t kHeightString = 6407;
constexpr uint32_t kTaperString = 6408;
constexpr uint32_t kEdgeStyleString = 10072;
constexpr uint32_t kEdgeStyleItemsString = 10073;
constexpr uint32_t kCurveTypeString = 6121;
constexpr uint32_t kEditPointsString = 6286;
constexpr uint32_t kCornerTypeString = 9311;
constexpr uint32_t kEditBorderString = 9324;
constexpr uint32_t kInfoGroupString = 1928;
constexpr uint32_t kAreaString = 6248;
constexpr uint32_t kPerimeterString = 6358;
constexpr uint32_t kBorderGroupString = 9237;
constexpr uint32_t kAddBorderString = 9179;
constexpr uint32_t kInsetString = 9231;
constexpr uint32_t kWidthString = 6425;
constexpr uint32_t kGrassGroupString = 9985;
constexpr uint32_t kAddGrassString = 9986;
constexpr uint32_t kGrassWidthString = 9987;
constexpr uint32_t kGrassWidthItemsString = 9988;
constexpr uint32_t kGrassHeightString = 9989;
// Row ids of the groups and of the curve type.
constexpr int32_t kTitleProp = 11;
constexpr int32_t kMaterialGroupProp = 12;
constexpr int32_t kOptionsGroupProp = 37;
constexpr int32_t kBorderGroupProp = 45;
constexpr int32_t kGrassGroupProp = 75;
constexpr int32_t kShapeOptionsProp = 42;
constexpr int32_t kBorderDividerProp = 71;
constexpr int32_t kInfoGroupProp = 79;
constexpr int32_t kAreaProp = 80;
constexpr int32_t kPerimeterProp = 81;
constexpr int32_t kRegionLengthUnit = 1;
constexpr int32_t kRegionAreaUnit = 9;

// The values the rows show: a new region's or an existing one's.
struct RegionRowValues {
  float height = 0.0f;
  float taper = 0.0f;
  int32_t edgeStyle = 1;
  bool addBorder = false;
  float inset = 0.0f;
  float width = 10.0f;
  bool addGrass = false;
  int32_t grassWidth = 1;
  int32_t grassHeight = 2;
  // An object's rows (else the creation tool's): its point type and corner style and the
  // border edit toggle.
  bool forObject = false;
  int32_t pointType = 1;
  int32_t cornerType = 1;
};

// The caption goes in as # and the string number, such as #6227, instead of as loaded text; the
// value 1 or 0 is the group's open state.
Prop GroupRow(int32_t id, uint32_t caption, bool open) {
  return Prop(id, "#" + std::to_string(caption), Prop::kGroup, open ? "1" : "0", "Region");
}

std::string ListLimits(uint32_t caption, uint32_t items) {
  std::string limits = GetResString(caption);
  if (items != 0) limits += "," + GetResString(items);
  return limits;
}

// The rows after the materials of each group; `areaRows` and `borderRows` append the
// materials' own.
template <typename AreaRows, typename BorderRows>
void AppendRegionRows(std::vector<Prop>& props, const RegionRowValues& v, AreaRows areaRows,
                      BorderRows borderRows) {
  // The groups follow in a fixed order: material, options, border, grass. Only the first two start
  // open. Each callback runs inside its own group, so the material rows must be appended at
  // exactly that point.
  props.push_back(GroupRow(kMaterialGroupProp, kMaterialGroupString, true));
  areaRows(props);
  props.push_back(GroupRow(kOptionsGroupProp, kOptionsGroupString, true));
  props.push_back(Prop::MakeFloat(Region::kTopologyHeightProp, kRegionLengthUnit, v.height, 2,
                                  -3600, 3600, GetResString(kHeightString), -120, 120));
  props.push_back(Prop::MakeFloat(Region::kTopologyTaperProp, 0, v.taper, 1, 0, 100,
                                  GetResString(kTaperString), 0, 100));
  props.push_back(Prop::MakeInt(Region::kEdgeStyleProp, v.edgeStyle, Prop::kListBox,
                                ListLimits(kEdgeStyleString, kEdgeStyleItemsString)));
  props.push_back(Prop(Region::kEditPointsProp, GetResString(kEditPointsString), Prop::kToggle));
  props.push_back(Prop(kShapeOptionsProp, "", Prop::kShapeOptions));
  props.push_back(Prop::MakeInt(Region::kPointTypeProp, v.pointType, Prop::kCurveType,
                                GetResString(kCurveTypeString)));
  if (v.forObject) {
    props.push_back(Prop::MakeInt(Region::kCornerStyleProp, v.cornerType, Prop::kCornerType,
                                  GetResString(kCornerTypeString)));
  }
  props.push_back(GroupRow(kBorderGroupProp, kBorderGroupString, false));
  props.push_back(
      Prop::MakeCheck(Region::kAddBorderProp, v.addBorder ? 1 : 0, GetResString(kAddBorderString)));
  borderRows(props);
  props.push_back(Prop(kBorderDividerProp, "", Prop::kDivider));
  props.push_back(Prop::MakeFloat(Region::kBorderInsetProp, kRegionLengthUnit, v.inset, 2, 0, 48,
                                  GetResString(kInsetString)));
  props.push_back(Prop::MakeFloat(Region::kBorderWidthProp, kRegionLengthUnit, v.width, 2, 1, 48,
                                  GetResString(kWidthString)));
  if (v.forObject) {
    props.push_back(
        Prop(Region::kEditBorderProp, FormatHashNumber(kEditBorderString), Prop::kToggle));
  }
  props.push_back(GroupRow(kGrassGroupProp, kGrassGroupString, false));
  props.push_back(
      Prop::MakeCheck(Region::kAddGrassProp, v.addGrass ? 1 : 0, GetResString(kAddGrassString)));
  props.push_back(Prop::MakeInt(Region::kGrassWidthProp, v.grassWidth, Prop::kListBox,
                                ListLimits(kGrassWidthString, kGrassWidthItemsString)));
  props.push_back(Prop::MakeInt(Region::kGrassHeightProp, v.grassHeight, Prop::kListBox,
                                ListLimits(kGrassHeightString, 0)));
}

// A look's rows from `baseId` and its default texture in both views.
void SetUpMaterial(ViewMaterial& material, int32_t baseId, const char* texture) {
  // Both views derive their row ids from one base, so the area and border bases must lie far
  // enough apart that the added offsets do not make ids collide. Otherwise GetProp and SetProp,
  // which ask the area material first, would reach the wrong material.
  material.basePropId = baseId;
  material.perspective.basePropId = baseId + ViewMaterial::kPerspectiveBase;
  material.plan.basePropId = baseId + ViewMaterial::kPlanBase;
  for (ObjectMaterial* look : {&material.perspective, &material.plan}) {
    look->ownerTypeId = Region::TypeId;
    look->SetTexture(GetTexture(texture, 0), true);
    look->UpdateUVTransform();
  }
}

std::string RegionTitle(uint32_t format) {
  return FormatResString(format, static_cast<uint32_t>(kRegionNameString));
}

std::string FormatPropFloat(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

// Text without a leading number, and infinities or NaN, give the fallback. Text after the number
// is ignored, so "12.5 in" reads as 12.5.
float ParsePropFloat(const std::string& text, float fallback) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  return (end == text.c_str() || !std::isfinite(value)) ? fallback : value;
}

// Unlike ParsePropFloat this has no fallback: text without a leading number gives 0, and 2.7 gives
// 2.
int32_t ParsePropInt(const std::string& text) {
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

Region::Region(const ObjectRef& handle) : Object(handle) {
  flags = (flags & ~kRegionClearedFlags) | kRegionSetFlags;
  viewMask = kRegionViewMask;
  shape.allowHoles = true;
  shape.segmentData = true;
  SetUpMaterial(areaMaterial, kAreaMaterialProp, kAreaTexture);
  SetUpMaterial(borderMaterial, kBorderMaterialProp, kBorderTexture);
}

Region::~Region() = default;

// ---- Creation ---------------------------------------------------------------------------

void Region::AssignPriorities(const SceneObjectList& objects) {
  updatePriority = objects.GetNextUpdatePriority();
  renderPriority = objects.GetNextRenderPriority(kRenderClass);
}

// Sets up a new region from entered points and row values. The outline has to be in place before
// SetAllPointData, which writes to the shape's points. Without an object list the priorities stay
// as they are.
void Region::InitFromOutline(const std::vector<Point3>& points,
                             const std::vector<int32_t>& pointTypes,
                             const std::vector<Prop>& values, const SceneObjectList* objects) {
  if (objects) AssignPriorities(*objects);
  shape.SetFromPoints(Matrix::Identity, points, pointTypes, true);
  ApplyValues(values);
  SetAllPointData(1.0f);
  MarkDirty(kDirtyFull);
}

// Copies row values into the fields. A missing row, or a float that cannot be read, leaves its
// field as it was, so a partial list is allowed. Values are not clamped to the limits of the rows.
// Point type and corner style rows are not read here, because they belong to the outline's points.
void Region::ApplyValues(const std::vector<Prop>& values) {
  areaMaterial.ApplyPropValues(values);
  borderMaterial.ApplyPropValues(values);
  auto floatOf = [&values](int32_t id, float fallback) {
    const Prop* prop = FindRowOf(values, id);
    return prop ? ParsePropFloat(prop->value, fallback) : fallback;
  };
  auto intOf = [&values](int32_t id, int32_t fallback) {
    const Prop* prop = FindRowOf(values, id);
    return prop ? ParsePropInt(prop->value) : fallback;
  };
  topologyHeight = floatOf(kTopologyHeightProp, topologyHeight);
  topologyTaper = floatOf(kTopologyTaperProp, topologyTaper);
  addBorder = intOf(kAddBorderProp, addBorder ? 1 : 0) > 0;
  borderWidth = floatOf(kBorderWidthProp, borderWidth);
  borderInset = floatOf(kBorderInsetProp, borderInset);
  addGrass = intOf(kAddGrassProp, addGrass ? 1 : 0) > 0;
  grassWidth = intOf(kGrassWidthProp, grassWidth);
  grassHeight = intOf(kGrassHeightProp, grassHeight);
  edgeStyle = intOf(kEdgeStyleProp, edgeStyle);
}

// Writes one value to both the border and the corner slot. New regions start with 1, which is also
// the corner type default in RegionRowValues.
void Region::SetAllPointData(float value) {
  shape.SetPointData(kBorderSlot, value, true);
  shape.SetPointData(kCornerSlot, value, true);
}

// Replaces the outline with another object's shape. Point data is kept only when the source is a
// region too, since the slots of other kinds need not mean the same; for those it is reset to 1.
// An empty value list keeps the current settings.
void Region::TakeShape(const Shape& source, int32_t sourceTypeId, const std::vector<Prop>& values) {
  shape.CopyFrom(source, 0);
  shape.allowHoles = true;
  shape.segmentData = true;
  // The source may be an open line, while a region needs an enclosed area.
  if (!shape.curves.empty()) shape.curves[0]->SetClosed(true, false);
  if (sourceTypeId != TypeId) SetAllPointData(1.0f);
  if (!values.empty()) ApplyValues(values);
  MarkDirty(kDirtyFull);
}

// ---- Outline ----------------------------------------------------------------------------

std::vector<Point2> Region::OutlinePointsXZ() const {
  std::vector<Point2> points;
  points.reserve(shape.outline.points.size());
  for (const Point3& p : shape.outline.points) points.push_back({p.x, p.z});
  return points;
}

// Widens the outline's box by two terrain cells on each side in plan and by 1 in height. With a
// cell of 6, also the size assumed without a terrain, an outline from x 0 to 100 gives -12 to 112.
// PrepareGrading takes its cells from these bounds, so the margin also sets the extent of its
// grids.
void Region::UpdateBounds() {
  bounds = Box3{};
  for (const Point3& p : shape.outline.points) bounds.AddPoint(p);
  // An outline without points leaves the box inverted, and widening that could make it pass for a
  // real one.
  if (bounds.minX > bounds.maxX) return;
  const Terrain* terrain = Terrain::Current();
  const float cell = terrain ? terrain->Grid().CellSizeX() : 6.0f;
  bounds.minX -= 2 * cell;
  bounds.maxX += 2 * cell;
  bounds.minZ -= 2 * cell;
  bounds.maxZ += 2 * cell;
  bounds.minY -= 1;
  bounds.maxY += 1;
}

bool Region::HasValidOutline() const { return shape.outline.points.size() >= 3 && !outlineInvalid; }

void Region::BuildPlanFill() {
  planFill = BuildPlanShapeGeom(shape.outline.points, textureMapping, kKeepHeight);
  areaWideLine_.reset();
  borderWideLine.reset();
}

int32_t Region::MaskResolution() const {
  // Edge style 1 and unexpected values from a file or row share the middle size of 256.
  if (edgeStyle == 0) return 128;
  if (edgeStyle == 2) return 1024;
  return 256;
}

// Refreshes what is derived from the outline. Only the low 16 dirty bits count as a change of the
// region itself and lead to a full rebuild; without them at most the border is laid again. While
// IsInChange holds, it stops after the outline and its crossing check, leaving bounds, fill and
// border as they were.
void Region::Update() {
  const bool changed = (GetDirtyBits() & 0xFFFFu) != 0;
  shape.UpdatePolyline(1, 0.0f);
  outlineInvalid = IsPolylineSelfIntersecting(OutlinePointsXZ(), true);
  if (IsInChange()) return;
  UpdateBounds();
  if (!changed) {
    // The ground may have changed under the border since it was laid.
    const Terrain* terrain = Terrain::Current();
    // A different terrain or revision than the one the border was laid on makes it stale; without
    // a terrain there is nothing to follow.
    if (terrain && (terrain != BorderTerrain() || terrain->Revision() != BorderRevision()))
      BuildBorder(false);
    return;
  }
  RebuildFill();
  lastBounds = bounds;
  BuildBorder(true);
}

void Region::RebuildFill() {
  BuildPlanFill();
  planFillGeom_.reset();
  maskTileSizeX_ = maskTileSizeZ_ = 0.0f;
}

// ---- Ground modifier --------------------------------------------------------------------

void Region::OnNotify(uint32_t code) {
  if (code == Terrain::kNotifyLotChanged) MarkDirty(kDirtyFull);
}

// A height of exactly 0 switches grading off; a negative height counts and lowers the ground.
bool Region::AffectsTerrain() { return topologyHeight != 0.0f; }

// First grading step. It refreshes the outline, its validity and the bounds, and empties the
// cached grids when the region has changed, which is what lets PrepareGrading build new ones.
void Region::ComputeCellRect() {
  // The object itself changed: what the terrain pass computed for it is stale.
  if (GetDirtyBits() & 0xFFFFu) {
    ClearTopology();
    refusalLogged_ = false;
  }
  shape.UpdatePolyline(0, 0.0f);
  outlineInvalid = IsPolylineSelfIntersecting(OutlinePointsXZ(), true);
  UpdateBounds();
  // Logged once per change: the flag is reset above only when the dirty bits are set, so repeated
  // terrain passes stay quiet.
  if (!HasValidOutline() && !refusalLogged_) {
    LogWarning(
        "Region: an outline with fewer than 3 points or crossing itself does not shape "
        "the ground");
    refusalLogged_ = true;
  }
}

// Second grading step, building the grid that ApplyGrading uses. It does nothing without a
// terrain, on flat ground, at height 0 or with an invalid outline. The taper picks the kind:
// kPlateauTaper gives a mask with one height offset throughout, other values a graded profile.
void Region::PrepareGrading(const CellRect& /*work*/) {
  const Terrain* terrain = Terrain::Current();
  if (!terrain || terrain->IsFlatGround() || !AffectsTerrain() || !HasValidOutline()) return;
  // A grid left from an earlier pass is reused, since ComputeCellRect empties both when the region
  // changes.
  if (!taperGrid.empty() || !plateauMask.empty()) return;
  const TerrainGrid& grid = terrain->Grid();
  topologyCells = grid.WorldRectToCellRect({bounds.minX, bounds.minZ, bounds.maxX, bounds.maxZ});
  if (topologyCells.IsEmpty()) return;
  if (std::fabs(topologyTaper - kPlateauTaper) <= kChangeTolerance) {
    plateauMask =
        RasterizeOutlineMask(topologyCells, OutlinePointsXZ(), grid.CellSizeX(), grid.CellSizeZ());
    if (plateauMask.empty()) ClearTopology();
  } else {
    BuildTaperGrid(grid);
  }
}

// Fills taperGrid with one factor per cell of topologyCells, which must be set already. Three
// passes follow each other: the depth inside the outline, a power curve that turns depth into a
// factor between 0 and 1, and smoothing. The height is not part of the factors; ApplyGrading
// multiplies it in.
void Region::BuildTaperGrid(const TerrainGrid& grid) {
  const std::vector<Point2> outline = OutlinePointsXZ();
  // Distances are measured to the outline and its holes, never to the bridges that join the
  // holes into the one point list: those lie inside the area and would cut a groove along them.
  std::vector<Point2> samples;
  for (const std::vector<Point2>& loop : OutlineLoopsXZ(shape.outline)) {
    std::vector<Point2> loopSamples;
    ResamplePolylineEven2D(loop, loopSamples, kTaperSampleStep, kTaperMaxSamples, true);
    samples.insert(samples.end(), loopSamples.begin(), loopSamples.end());
  }
  CoverageGrid coverage(true, false);
  const CoverageGrid::SampleRect rect{topologyCells.x0, topologyCells.z0, topologyCells.x1,
                                      topologyCells.z1};
  if (!coverage.Build(rect, grid.CellSizeX(), grid.CellSizeZ(), outline, samples)) {
    ClearTopology();
    return;
  }
  const int32_t width = topologyCells.Width();
  const int32_t depth = topologyCells.Depth();
  taperGrid.assign(static_cast<size_t>(width) * depth, 0.0f);
  // The profile starts two cells inside the outline, so the ground meets the surroundings at
  // the outline itself.
  const float edge = 2 * std::max(grid.CellSizeX(), grid.CellSizeZ());
  float deepest = 0.0f;
  for (int32_t z = 0; z < depth; ++z) {
    for (int32_t x = 0; x < width; ++x) {
      // Coverage values are negative inside the area, so the sign is turned to get a depth that
      // grows inward.
      const float inside = -coverage.At(x, z);
      if (inside >= edge) {
        // Cells are stored row by row along x: with width 10, the cell at x 3, z 2 is index 23.
        // Cells shallower than edge keep the 0 from assign.
        taperGrid[static_cast<size_t>(z) * width + x] = inside;
        deepest = std::max(deepest, inside);
      }
    }
  }
  // When no cell is deep enough the grid stays all zeros, the loop below skips them and the ground
  // is left unchanged.
  if (deepest < 1e-5f) deepest = 1.0f;
  // Taper 0 to 100 maps to a power of 2.4 to 10, and a higher power gives a steeper rise near the
  // rim and a flatter middle. At taper 50 the power is 6.2, so a cell at half the deepest distance
  // gets 1 - 0.5^6.2, about 0.99, against about 0.81 at taper 0.
  const float power = topologyTaper / 100.0f * 7.6f + 2.4f;
  for (float& value : taperGrid) {
    if (value > 0.0f) value = 1.0f - std::pow(std::max(1.0f - value / deepest, 0.0f), power);
  }
  const int32_t dims[2] = {width, depth};
  // The first cells past edge start above 0 next to zeros, and smoothing softens that step.
  SmoothHeightGrid(taperGrid.data(), dims, kTaperSmoothPasses);
}

// Last grading step, adding the prepared grid to the terrain. At most one of the two grids is
// filled, because PrepareGrading builds a single kind and only when both are empty. Empty cells
// mean nothing was prepared.
void Region::ApplyGrading(const CellRect& /*work*/) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || topologyCells.IsEmpty()) return;
  TerrainGrid& grid = terrain->Grid();
  if (!taperGrid.empty()) {
    grid.AddScaledGrid(topologyCells, taperGrid.data(), topologyHeight);
  } else if (!plateauMask.empty()) {
    const std::vector<Point2> outline = OutlinePointsXZ();
    GradeRequest request;
    request.mode = GradeMode::kOffsetByValue;
    // The pointer refers to plateauMask's own storage, so the mask must not be changed while the
    // request is in use.
    request.mask = plateauMask.data();
    request.value = topologyHeight;
    request.width = topologyCells.Width();
    // This height is the number of cell rows along z; the change of ground level is in value.
    request.height = topologyCells.Depth();
    request.rect = topologyCells;
    // Walls stand along the outline and around each hole, none along the bridges.
    grid.ApplyGrading(outline, OutlineLoopsXZ(shape.outline), request);
  }
}

// Empty grids tell PrepareGrading to build again and empty cells tell ApplyGrading to do nothing,
// so all three are reset together.
void Region::ClearTopology() {
  taperGrid.clear();
  plateauMask.clear();
  topologyCells = CellRect{};
}

// ---- Properties -------------------------------------------------------------------------

void Region::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once; another pass would append the same rows again.
  if (!props.empty()) return;
  // The template's title names the kind in the "Add ..." text itself.
  props.push_back(
      MakeTemplateTitle(GetResString(static_cast<uint32_t>(kRegionNameString)), kTitleProp));
  AppendObjectTemplate(props);
  auto materialRows = [](int32_t baseId, const char* texture) {
    return [baseId, texture](std::vector<Prop>& rows) {
      ViewMaterial::GetProps(baseId, texture, kLibraryFolders, GetResString(kMaterialCaptionString),
                             GetResString(kFillCaptionString), rows, TypeId, nullptr, nullptr,
                             kMaterialRowFlags);
    };
  };
  AppendRegionRows(props, RegionRowValues{}, materialRows(kAreaMaterialProp, kAreaTexture),
                   materialRows(kBorderMaterialProp, kBorderTexture));
  RegisterPropTemplate(TypeId, &props);
}

// The title row goes in only when the caller's list is empty. Area and perimeter are static text
// computed from the current outline, so SetProp has no case for them.
void Region::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle, RegionTitle(kEditTitleString)));
  GetRegionRows(props);
  props.push_back(GroupRow(kInfoGroupProp, kInfoGroupString, false));
  props.push_back(caldrix::Prop(
      kAreaProp, FormatUnitValue(kRegionAreaUnit, GetPolygonAreaXZ(shape.outline.points), 1),
      Prop::kStatic, GetResString(kAreaString)));
  props.push_back(caldrix::Prop(
      kPerimeterProp, FormatUnitValue(kRegionLengthUnit, shape.outline.GetPlanLength(), 0),
      Prop::kStatic, GetResString(kPerimeterString)));
}

void Region::GetRegionRows(std::vector<Prop>& props) {
  RegionRowValues values;
  values.forObject = true;
  values.pointType = shape.GetCommonPointType();
  values.cornerType = static_cast<int32_t>(shape.GetCommonPointData(kCornerSlot));
  values.height = topologyHeight;
  values.taper = topologyTaper;
  values.edgeStyle = edgeStyle;
  values.addBorder = addBorder;
  values.inset = borderInset;
  values.width = borderWidth;
  values.addGrass = addGrass;
  values.grassWidth = grassWidth;
  values.grassHeight = grassHeight;
  AppendRegionRows(
      props, values, [this](std::vector<Prop>& rows) { areaMaterial.ListProps(rows); },
      [this](std::vector<Prop>& rows) { borderMaterial.ListProps(rows); });
}

PropDlg* Region::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RegionPropDlg(selection);
}

// The materials are asked first and claim their own ids. An id that nobody knows leaves value
// untouched.
void Region::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (areaMaterial.GetProp(id, value, extra) || borderMaterial.GetProp(id, value, extra)) return;
  // The shape functions take a PropExtra by reference, so a local one stands in when the caller
  // passes none.
  PropExtra scratch;
  PropExtra& side = extra ? *extra : scratch;
  switch (id) {
    case kPointTypeProp:
      shape.GetPointTypeText(value, side);
      break;
    case kCornerStyleProp:
      shape.GetPointDataText(kCornerSlot, value, side);
      break;
    case kTopologyHeightProp:
      value = FormatPropFloat(topologyHeight);
      break;
    case kTopologyTaperProp:
      value = FormatPropFloat(topologyTaper);
      break;
    case kEdgeStyleProp:
      value = std::to_string(edgeStyle);
      break;
    case kAddBorderProp:
      value = addBorder ? "1" : "0";
      break;
    case kBorderInsetProp:
      value = FormatPropFloat(borderInset);
      break;
    case kBorderWidthProp:
      value = FormatPropFloat(borderWidth);
      break;
    case kAddGrassProp:
      value = addGrass ? "1" : "0";
      break;
    case kGrassWidthProp:
      value = std::to_string(grassWidth);
      break;
    case kGrassHeightProp:
      value = std::to_string(grassHeight);
      break;
    default:
      break;
  }
}

// Stores one edited row. Cases that return early, for a refused or unchanged value or an unknown
// id, do not mark the region dirty; a break leads to the shared MarkDirty. A new case has to
// choose between the two.
void Region::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (areaMaterial.SetProp(id, value, extra) || borderMaterial.SetProp(id, value, extra)) {
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kPointTypeProp:
      if (!shape.SetPointTypeFromText(value, extra)) return;
      break;
    case kCornerStyleProp:
      if (!shape.SetPointDataFromText(kCornerSlot, value, extra)) return;
      break;
    case kTopologyHeightProp: {
      const float height = ParsePropFloat(value, topologyHeight);
      if (std::fabs(height - topologyHeight) <= kChangeTolerance) return;
      // Ground no longer raised: the terrain under the region is restored by the next update.
      if (std::fabs(height) <= kChangeTolerance) {
        // Called while the old height is still stored, so AffectsTerrain is still true for the
        // region at this point.
        GetSceneServices().AccumulateDirtyRegions(*this);
      }
      topologyHeight = height;
      break;
    }
    case kTopologyTaperProp: {
      const float taper = ParsePropFloat(value, topologyTaper);
      if (std::fabs(taper - topologyTaper) <= kChangeTolerance) return;
      topologyTaper = taper;
      break;
    }
    case kEdgeStyleProp:
      edgeStyle = ParsePropInt(value);
      break;
    case kAddBorderProp:
      addBorder = ParsePropInt(value) > 0;
      break;
    case kBorderInsetProp:
      borderInset = ParsePropFloat(value, borderInset);
      break;
    case kBorderWidthProp:
      borderWidth = ParsePropFloat(value, borderWidth);
      break;
    case kAddGrassProp:
      addGrass = ParsePropInt(value) > 0;
      break;
    case kGrassWidthProp:
      grassWidth = ParsePropInt(value);
      break;
    case kGrassHeightProp:
      grassHeight = ParsePropInt(value);
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

void Region::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = kRegionNameString;
}

// ---- Persistence ------------------------------------------------------------------------

void Region::Save(PersistStream& stream) {
  Object::Save(stream);
  // Derived data such as the bounds, plan fill and taper grid is not written; Load marks the
  // region dirty so that it is computed again.
  stream.WriteInt("Version", kVersion);
  areaMaterial.Save(stream);
  stream.WriteFloat("TopologyHeight", topologyHeight);
  stream.WriteFloat("TopologyTaper", topologyTaper);
  stream.WriteUInt("RenderPriority", renderPriority);
  stream.WriteUInt("UpdatePriority", updatePriority);
  shape.SaveCurves(stream);
  borderMaterial.Save(stream);
  stream.WriteInt("AddBorder", addBorder ? 1 : 0);
  stream.WriteFloat("BorderWidth", borderWidth);
  stream.WriteFloat("BorderInset", borderInset);
  stream.WriteInt("AddGrass", addGrass ? 1 : 0);
  stream.WriteInt("GrassWidth", grassWidth);
  stream.WriteInt("GrassHeight", grassHeight);
  stream.WriteInt("EdgeStyle", edgeStyle);
}

void Region::Load(PersistStream& stream) {
  Object::Load(stream);
  // Missing keys take the values old files were written with, not the constructor's.
  int32_t version = 0;
  // A file without this key keeps version 0 and so counts as an old one below.
  stream.ReadInt("Version", version);
  areaMaterial.Load(stream);
  topologyHeight = 0.0f;
  topologyTaper = 0.0f;
  stream.ReadFloat("TopologyHeight", topologyHeight);
  stream.ReadFloat("TopologyTaper", topologyTaper);
  stream.ReadUInt("RenderPriority", renderPriority);
  stream.ReadUInt("UpdatePriority", updatePriority);
  shape.LoadCurves(stream);
  borderMaterial.Load(stream);
  int32_t value = 0;
  addBorder = stream.ReadInt("AddBorder", value) && value > 0;
  borderWidth = 0.0f;
  borderInset = 0.0f;
  stream.ReadFloat("BorderWidth", borderWidth);
  stream.ReadFloat("BorderInset", borderInset);
  value = 0;
  addGrass = stream.ReadInt("AddGrass", value) && value > 0;
  grassWidth = 0;
  grassHeight = 0;
  stream.ReadInt("GrassWidth", grassWidth);
  stream.ReadInt("GrassHeight", grassHeight);
  std::string ignored;
  // Save does not write this key; a value found in a file is read and dropped.
  stream.ReadString("GrassSpec", ignored);
  edgeStyle = 1;
  stream.ReadInt("EdgeStyle", edgeStyle, static_cast<uint32_t>(kLastVersionWithLowGrass));
  // Must follow the read of GrassHeight. A version 304 file with height 1 loads as 2, and one
  // without the key goes from 0 to 1.
  if (version <= kLastVersionWithLowGrass) ++grassHeight;
  // Keeps the low 24 bits from the file and puts the region's class in place of the top byte, so
  // of a stored 0x12000005 only the 5 remains.
  renderPriority = (renderPriority & 0x00FFFFFFu) | kRenderClass;
  updatePriority = (updatePriority & 0x00FFFFFFu) | kUpdateClass;
  MarkDirty(kDirtyFull);
}

// The creator is built on the first call and shared by later ones.
ControlCreator& GetCreatorRegion() {
  static KindCreator<Region> creator("Region");
  return creator;
}

}  // namespace caldrix
