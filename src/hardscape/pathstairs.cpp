/*
 * Keeps the settings of a flight of stairs laid along a path curve, turns them into property rows
 * and saved keys, and has PathStairsBuilder make the steps from them. A property edit, a shape
 * edit or a load changes fields and marks the flight dirty; Update then refreshes the polylines,
 * runs the builder, puts the materials on the meshes and renews the bounds and plan lines. The
 * terrain cut is a pass of its own: ComputeCellRect drops the old cuts, PrepareGrading works out
 * new ones once, and ApplyGrading hands them to the terrain grid. Path and outline share one
 * placement matrix. BaseHeight, taken from the ground or from the elevation alone, sets the height
 * of both polylines and of the plan drawing.
 */
#include "hardscape/pathstairs.h"

#include <algorithm>
#include <cmath>

#include "decks/postlists.h"
#include "decks/railingstyle.h"
#include "decks/railprofiles.h"
#include "decks/stylefiles.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/clamp.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylineoffset.h"
#include "foundation/polylines/resample.h"
#include "foundation/surfaceheight.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "hardscape/pathstairsbuilder.h"
#include "hardscape/pathstairspage.h"
#include "materials/material.h"
#include "materials/materialeditlist.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/fieldrows.h"
#include "objects/kindcreator.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/storedvalues.h"
#include "outline/shapeeditsettings.h"
#include "outline/shapesubobjectinfo.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/planshadows.h"
#include "terrain/graderequest.h"
#include "terrain/modifiergrids.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

// String table ids for the rows, titles and material list entries. The signed ones further down
// are handed to the material list as ids, not looked up here.
constexpr uint32_t kStairsAddTitleText = 6438;
constexpr uint32_t kStairsEditTitleText = 6445;
constexpr uint32_t kStairsMaterialText = 6227;
constexpr uint32_t kStairsOptionsText = 6229;
constexpr uint32_t kStairsRiseText = 10648;
constexpr uint32_t kStairsRunText = 6366;
constexpr uint32_t kStairsWidthText = 6425;
constexpr uint32_t kStairsElevationText = 6289;
constexpr uint32_t kStairsCutTerrainText = 6276;
constexpr uint32_t kStairsSwitchSidesText = 6395;
constexpr uint32_t kStairsReverseDirText = 10662;
constexpr uint32_t kStairsEditPointsText = 6286;
constexpr uint32_t kStairsCurveTypeText = 6121;
constexpr uint32_t kStairsOutlineGroupText = 10652;
constexpr uint32_t kStairsUseProfileText = 10654;
constexpr uint32_t kStairsEditOutlineText = 10653;
constexpr uint32_t kStairsResetOutlineText = 10655;
constexpr uint32_t kStairsTreadText = 8577;
constexpr uint32_t kStairsTreadSlotText = 8383;
constexpr uint32_t kStairsUseDefaultText = 9657;
constexpr uint32_t kStairsTypeText = 6504;
constexpr uint32_t kStairsTreadTypesText = 9658;
constexpr uint32_t kStairsTreadHeightText = 10651;
constexpr uint32_t kStairsOverhangText = 9234;
constexpr uint32_t kStairsRiserText = 8578;
constexpr uint32_t kStairsRiserSlotText = 8384;
constexpr uint32_t kStairsAddRisersText = 10635;
constexpr uint32_t kStairsBordersText = 10664;
constexpr uint32_t kStairsBorderSlotText = 10665;
constexpr uint32_t kStairsAddBorderText = 9179;
constexpr uint32_t kStairsBorderWidthText = 9181;
constexpr uint32_t kStairsRailingText = 10657;
constexpr uint32_t kStairsStyleText = 8313;
constexpr uint32_t kStairsDialogTitleText = 10663;
constexpr uint32_t kStairsInfoText = 1928;
constexpr uint32_t kStairsStepCountText = 6507;
constexpr int32_t kStairsListGroupText = 6064;
constexpr int32_t kStairsListItemText = 10643;
constexpr int32_t kStairsStepsUnit = 6105;

constexpr const char* kStairsLibrary =
    "#material,data\\deck_fence\\,data\\region\\,data\\retwall\\,data\\washes\\,data\\hatch\\";
constexpr const char* kStairsMainTexture = "data\\region\\concrete37.jpg";
constexpr const char* kStairsTreadTexture = "data\\region\\concrete38.jpg";
constexpr const char* kStairsRiserTexture = "data\\region\\concrete37.jpg";
constexpr const char* kStairsBorderTexture = "data\\region\\concrete31.jpg";
constexpr int32_t kStairsMaterialRowFlags = ViewMaterial::kCustomViewFlag |
                                            ViewMaterial::kOfferTransparency |
                                            ViewMaterial::kOfferLineStyle;
constexpr int32_t kStairsLengthUnit = 1;
constexpr uint32_t kStairsObjectFlags = 0x905006u;
// TranslateFrom passes this step and kMaxElevation along as the limits of a move.
constexpr float kStairsElevationSnap = 6.0f;
// Edge length of the cube that Update puts at the start of a path that yields no steps.
constexpr float kStairsPlaceholderSize = 12.0f;
// Outline points closer than this count as one in the crossing test.
constexpr float kStairsOutlineMergeDistance = 0.1f;

// Goes up by one with each flight constructed and never comes down, so both models of a flight get
// a name that no earlier flight has used.
int g_pathStairsModels = 0;

// The property panel's model chooser.
constexpr int32_t kStairsModelRowType = 6;

Prop StairsGroupRow(int32_t id, uint32_t caption, bool open) {
  return Prop(id, GetResString(caption), Prop::kGroup, open ? "1" : "0", "PathStairs");
}

// The limits of the value and the span of the slider are given apart, because they can differ: the
// Run row allows values up to kMaxRun while its slider ends at 72.
Prop StairsNumberRow(int32_t id, float value, int32_t decimals, float low, float high,
                     uint32_t caption, float sliderLow, float sliderHigh) {
  return Prop::MakeFloat(id, kStairsLengthUnit, value, decimals, low, high, GetResString(caption),
                         sliderLow, sliderHigh);
}

// A list box takes its caption and its choices in one text, the caption first and a comma between,
// so the order of the two strings matters.
Prop StairsTreadTypeRow(int32_t value) {
  return Prop::MakeInt(PathStairs::kTreadTypeRow, value, Prop::kListBox,
                       GetResString(kStairsTypeText) + "," + GetResString(kStairsTreadTypesText));
}

// The material chooser's kinds and the option rows of the slots: the 3D slots offer the offset
// and surface rows, the plan look only the offset.
constexpr int32_t kStairsSlotChooser = 2;
constexpr int32_t kStairsPlanChooser = 3;
constexpr int32_t kStairsSlotOptions = ObjectMaterial::kOffsetRows | ObjectMaterial::kSurfaceRows;
constexpr int32_t kStairsPlanOptions = ObjectMaterial::kOffsetRows;

// Prepares one material slot. The rows of a slot are numbered from baseId, so the bases of two
// slots must lie far enough apart for their rows not to meet. The plan flag picks the chooser and
// the smaller set of option rows.
void StairsSetUpSlot(ObjectMaterial& slot, int32_t baseId, std::string caption, const char* texture,
                     bool plan = false) {
  slot.basePropId = baseId;
  slot.chooserKind = plan ? kStairsPlanChooser : kStairsSlotChooser;
  slot.optionBits = plan ? kStairsPlanOptions : kStairsSlotOptions;
  slot.ownerTypeId = PathStairs::TypeId;
  slot.libraryFolders = kStairsLibrary;
  slot.caption = std::move(caption);
  slot.chooserText = GetResString(kStairsDialogTitleText);
  slot.SetTexture(GetTexture(texture, 0), true);
  slot.UpdateUVTransform();
}

// These tables tie row ids to fields, and SetProp and GetProp work through them before their own
// switch. A plain field needs an entry here and a row in GetProps or AppendRailingRows, and the
// bare numbers must agree with the ids used there.
constexpr BoolFieldRow<PathStairs> kStairsBoolRows[] = {
    {PathStairs::kCutTerrainRow, &PathStairs::CutTerrain},
    {PathStairs::kSwitchSidesRow, &PathStairs::SwitchSides},
    {PathStairs::kReverseDirRow, &PathStairs::ReverseDir},
    {PathStairs::kUseProfileRow, &PathStairs::UseProfile},
    {PathStairs::kTreadDefaultRow, &PathStairs::TreadUseDefault},
    {PathStairs::kAddRisersRow, &PathStairs::AddRisers},
    {PathStairs::kRiserDefaultRow, &PathStairs::RiserUseDefault},
    {PathStairs::kAddBorderRow, &PathStairs::AddBorder},
    {PathStairs::kBorderDefaultRow, &PathStairs::BorderUseDefault},
    {101, &PathStairs::LeftRailing},
    {102, &PathStairs::RightRailing},
    {109, &PathStairs::UpperPost},
    {110, &PathStairs::LowerPost},
    {112, &PathStairs::AddTopRail},
    {117, &PathStairs::AddBottomRail},
    {122, &PathStairs::DefaultBalusters}};

// The limits repeat the ones given to the rows in GetProps and AppendRailingRows. Change them in
// both places, or the panel and the stored field will disagree about what is allowed.
constexpr FloatFieldRow<PathStairs> kStairsFloatRows[] = {
    {PathStairs::kRiseRow, &PathStairs::Rise, PathStairs::kMinRise, PathStairs::kMaxRise},
    {PathStairs::kRunRow, &PathStairs::Run, PathStairs::kMinRun, PathStairs::kMaxRun},
    {PathStairs::kWidthRow, &PathStairs::Width, PathStairs::kMinWidth, PathStairs::kMaxWidth},
    {PathStairs::kElevationRow, &PathStairs::Elevation, -PathStairs::kMaxElevation,
     PathStairs::kMaxElevation},
    {PathStairs::kTreadHeightRow, &PathStairs::TreadHeight, 0.5f, 8.0f},
    {PathStairs::kTreadOverhangRow, &PathStairs::TreadOverhang, 0.0f, 8.0f},
    {PathStairs::kBorderWidthRow, &PathStairs::BorderWidth, 0.25f, 24.0f},
    {99, &PathStairs::ExtendTopRail, 0.0f, 12.0f},
    {100, &PathStairs::ExtendBottomRail, 0.0f, 12.0f},
    {106, &PathStairs::RailPostSize, 1.0f, 5.5f},
    {115, &PathStairs::TopRailHeight, 8.0f, 120.0f},
    {120, &PathStairs::BottomRailOffset, 0.0f, 12.0f},
    {124, &PathStairs::BalusterWidth, 0.25f, 24.0f},
    {125, &PathStairs::BalusterSpacing, 1.5f, 24.0f}};

// Whole-number choices carry no limits in this table. Load caps a saved TreadType itself.
constexpr IntFieldRow<PathStairs> kStairsIntRows[] = {
    {PathStairs::kTreadTypeRow, &PathStairs::TreadType},
    {107, &PathStairs::CapStyle},
    {108, &PathStairs::PostTrimStyle},
    {114, &PathStairs::TopRailIndex},
    {119, &PathStairs::BottomRailIndex}};
constexpr TextFieldRow<PathStairs> kStairsTextureRows[] = {{105, &PathStairs::RailPostTexture},
                                                           {113, &PathStairs::TopRailTexture},
                                                           {118, &PathStairs::BottomRailTexture}};
constexpr FieldRows<PathStairs> kStairsFieldRows{kStairsBoolRows, kStairsFloatRows, kStairsIntRows,
                                                 kStairsTextureRows};

}  // namespace

// The creator is a local static: it is built on the first call, and later calls return that same
// object.
ControlCreator& GetCreatorPathStairs() {
  static KindCreator<PathStairs> creator("PathStairs");
  return creator;
}

// Sets up a flight with empty models, default slots and the standard baluster, but without a path.
// InitFromPoints, TakeShape or Load supplies the path afterwards. The AddRef calls are paired with
// the Release calls in the destructor.
PathStairs::PathStairs(const ObjectRef& handle) : Object(handle) {
  flags |= kStairsObjectFlags;
  ++g_pathStairsModels;
  stairsModel_ = std::make_unique<Model>("pathstairs" + std::to_string(g_pathStairsModels));
  stairsModel_->AddRef();
  stairsModel_->ResetRoot();
  selModel_ = std::make_unique<Model>("selrailing" + std::to_string(g_pathStairsModels));
  selModel_->AddRef();
  selModel_->ResetRoot();
  // The perspective and plan looks are numbered from the base of the main material, each at its
  // own offset, so moving kMaterialRow moves the rows of both.
  material.basePropId = kMaterialRow;
  material.perspective.basePropId = kMaterialRow + ViewMaterial::kPerspectiveBase;
  material.plan.basePropId = kMaterialRow + ViewMaterial::kPlanBase;
  // Both looks start with the same caption and texture; only the plan look gets the plan chooser
  // and options, picked by comparing addresses.
  for (ObjectMaterial* look : {&material.perspective, &material.plan}) {
    StairsSetUpSlot(*look, look->basePropId, GetResString(kStairsMaterialText), kStairsMainTexture,
                    look == &material.plan);
  }
  StairsSetUpSlot(treadMaterial, kTreadMaterialRow, GetResString(kStairsTreadSlotText),
                  kStairsTreadTexture);
  StairsSetUpSlot(riserMaterial, kRiserMaterialRow, GetResString(kStairsRiserSlotText),
                  kStairsRiserTexture);
  StairsSetUpSlot(borderMaterial, kBorderMaterialRow, GetResString(kStairsBorderSlotText),
                  kStairsBorderTexture);
  SetUpShapes();
  // The namespace is spelled out because the member RailingStyle, a file path, hides the type of
  // that name inside the class. ReadRailing needs the same spelling.
  TakeBalusterModel(caldrix::RailingStyle::kBaluster);
}

PathStairs::~PathStairs() {
  stairsModel_->Release();
  selModel_->Release();
}

// Sets the rules of both shapes. It runs again after TakeShape, ResetOutline and Load have
// replaced a shape's contents, so that the rules hold whatever came in. The outline needs three
// points, as fewer enclose no area.
void PathStairs::SetUpShapes() {
  PathShape.allowHoles = false;
  OutlineShape.allowHoles = false;
  OutlineShape.minPoints = 3;
}

// Two kinds of repair: the first four sizes are brought into the ranges of their rows, while the
// last three are replaced only when they are not finite. A TreadHeight of infinity becomes 2, but
// a finite 50 passes unchanged.
void PathStairs::ClampSizes() {
  Rise = ClampNumber(Rise, kMinRise, kMaxRise);
  Run = ClampNumber(Run, kMinRun, kMaxRun);
  Width = ClampNumber(Width, kMinWidth, kMaxWidth);
  Elevation = ClampNumber(Elevation, -kMaxElevation, kMaxElevation);
  if (!std::isfinite(TreadHeight)) TreadHeight = 2.0f;
  if (!std::isfinite(TreadOverhang)) TreadOverhang = 0.0f;
  if (!std::isfinite(BorderWidth)) BorderWidth = 0.0f;
}

// ---- Creation -----------------------------------------------------------------------------

void PathStairs::ApplyTemplateValues(const std::vector<Prop>& values) {
  // A row that is not in the list gives an empty text rather than an error, so every field below
  // is assigned even from a partial list, and no earlier value survives.
  auto text = [&values](int32_t id) {
    const int index = FindPropIndex(values, id);
    return index < 0 ? std::string() : values[static_cast<size_t>(index)].value;
  };
  // Any whole number above 0 counts as set.
  auto flag = [&text](int32_t id) { return RowValueWhole(text(id)) > 0; };
  Rise = RowValueNumber(text(kRiseRow));
  Run = RowValueNumber(text(kRunRow));
  Width = RowValueNumber(text(kWidthRow));
  Elevation = RowValueNumber(text(kElevationRow));
  TreadUseDefault = flag(kTreadDefaultRow);
  RiserUseDefault = flag(kRiserDefaultRow);
  BorderUseDefault = flag(kBorderDefaultRow);
  BorderWidth = RowValueNumber(text(kBorderWidthRow));
  TreadHeight = RowValueNumber(text(kTreadHeightRow));
  TreadOverhang = RowValueNumber(text(kTreadOverhangRow));
  TreadType = RowValueWhole(text(kTreadTypeRow));
  // The row holds a style name, while the member holds a file path. An empty name must stay empty,
  // since joining it to the folder would make a path and the callers would then try to load it.
  const std::string style = text(kRailingStyleRow);
  RailingStyle = style.empty() ? std::string() : StyleFilePath(kRailingStyleFolder, style);
  AddBorder = flag(kAddBorderRow);
  CutTerrain = flag(kCutTerrainRow);
  // BuildPropTemplate itself adds no row for switching sides or reversing direction, so with its
  // rows the lookups for these two find the empty text.
  SwitchSides = flag(kSwitchSidesRow);
  ReverseDir = flag(kReverseDirRow);
  AddRisers = flag(kAddRisersRow);
  // Comes last, because the row texts can hold numbers outside the allowed ranges.
  ClampSizes();
}

// Makes a new flight from the points drawn with the creation tool. The template values come first
// because ResetOutline needs Width and the style load needs the RailingStyle path; the path must
// be in place before the outline is derived from it.
void PathStairs::InitFromPoints(const std::vector<Point3>& points,
                                const std::vector<int32_t>& types) {
  const std::vector<Prop>& values = GetPropTemplate(TypeId);
  ApplyTemplateValues(values);
  material.ApplyPropValues(values);
  treadMaterial.ApplyPropValues(values);
  // With the identity matrix, the local positions of the points are their world positions.
  PathShape.SetFromPoints(Matrix::Identity, points, types, false);
  PathShape.UpdatePolyline(0, 0.0f);
  if (!RailingStyle.empty()) LoadRailingStyle();
  ResetOutline();
  MarkDirty(kDirtyFull);
}

// Takes over an existing shape as the path of this flight. With an empty value list the flight
// keeps the settings it has; otherwise they are replaced before the outline is laid, since its
// breadth follows Width.
void PathStairs::TakeShape(const Shape& shape, int32_t /*sourceTypeId*/,
                           const std::vector<Prop>& values) {
  PathShape.CopyFrom(shape, 0);
  // Repeated after the copy, so that the flight's own rules hold whatever the source shape
  // allowed.
  SetUpShapes();
  PathShape.RemoveHoles();
  if (!PathShape.curves.empty()) {
    // A closed outline taken as a path still ends where it started.
    PathShape.curves[0]->SetClosed(false, true);
  }
  if (!values.empty()) {
    material.ApplyPropValues(values);
    ApplyTemplateValues(values);
    if (!RailingStyle.empty()) LoadRailingStyle();
  }
  PathShape.UpdatePolyline(0, 0.0f);
  ResetOutline();
  MarkDirty(kDirtyFull);
}

// ---- Outline, base height, terrain cut --------------------------------------------------------

void PathStairs::ResetOutline() {
  // Lays the default outline as a closed band around the flight: along the path, then back along a
  // copy of it offset by Width. A straight path 120 long with Width 36 gives a band of 120 by 36,
  // which the last offset grows to 144 by 60. With fewer than two path points, or when the side
  // offset fails, the present outline stays.
  if (PathShape.curves.empty() || PathShape.curves[0]->points.size() < 2) return;
  Curve path = *PathShape.curves[0];
  path.SetClosed(false, false);
  CurvePointList points = path.points;
  // The two path ends become corners of the band, so they get point type 0. The list is written
  // back to path before the side is copied from it, so the far side's ends have it too.
  points.front().type = 0;
  points.back().type = 0;
  path.points = points;
  Curve side = path;
  if (!side.Offset(-Width, true)) return;
  // The far side is walked backwards so that the loop does not cross itself: from path A, B and
  // side A', B' comes A, B, B', A'.
  side.points.Reverse();
  for (const CurvePoint& p : side.points) points.push_back(p);
  Curve band = path;
  band.points = points;
  band.closed = true;
  // The direction is settled before the band grows, because the sign of an offset is relative to
  // the direction of travel. Without this, the same 12 could shrink the band of a path drawn the
  // other way.
  band.SetWinding(1);
  // The side was copied from the path and brought its point ids along. Numbering afresh from 1000
  // tells the band's points from one another and from the path's, which matters because undo
  // records name points and are offered to both shapes.
  band.RenumberIds(1000);
  // The band grows by a foot, so that the outline clears the flight's sides.
  band.Offset(12.0f, true);
  OutlineShape.SetFromCurve(PathShape.matrix, band, true, 1);
  SetUpShapes();
}

// Brings both polylines up to date with the curves and BaseHeight and tests the outline for
// crossings. Update and ComputeCellRect both start with it, before any bounds are taken or steps
// are built.
void PathStairs::PrepareShapes() {
  OutlineInvalid = false;
  // A flight that cuts the terrain has its base height taken in PrepareGrading instead. Reading
  // the ground again here could find ground that the flight has already lowered, and the flight
  // would sink with each update.
  if (!CutTerrain) ComputeBaseHeight();
  PathShape.RemoveHoles();
  // A path is kept open whatever edit came before, because the steps run from one end to the
  // other.
  if (!PathShape.curves.empty()) PathShape.curves[0]->SetClosed(false, false);
  PathShape.UpdatePolyline(0, BaseHeight);
  if (UseProfile) {
    OutlineShape.UpdatePolyline(0, BaseHeight);
    std::vector<Point2> ground;
    // The crossing test works in plan, on x and z. A point is compared with the last one kept, not
    // with its direct neighbour: of points at x 0, 0.05 and 0.12 on one line, the second is
    // dropped and the third is kept, being 0.12 from the first.
    for (const Point3& p : OutlineShape.outline.points) {
      const Point2 q{p.x, p.z};
      if (!ground.empty() &&
          std::hypot(q.x - ground.back().x, q.y - ground.back().y) < kStairsOutlineMergeDistance)
        continue;
      ground.push_back(q);
    }
    // Fewer than three distinct points enclose nothing and count as invalid too. Draw shows the
    // result by the colour of the edit markers.
    if (ground.size() < 3 || IsPolylineSelfIntersecting(ground, true)) OutlineInvalid = true;
  }
}

// BaseHeight is the elevation plus the ground height under the first path point, or the elevation
// alone when it is absolute, the path is empty or no surface is found. The value returned is
// PlanHeight, not BaseHeight: elevation 36 over ground at 10 gives a BaseHeight of 46 and returns
// 47.
float PathStairs::ComputeBaseHeight() {
  BaseHeight = Elevation;
  if (!IsAbsoluteHeight() && !PathShape.curves.empty() && !PathShape.curves[0]->points.empty()) {
    // The curve stores local positions while the surface is asked in world coordinates, so a copy
    // of the point goes through the shape's matrix first.
    Point3 first = PathShape.curves[0]->points.front().position;
    PathShape.matrix.TransformPoints(&first, 1);
    float ground = 0.0f;
    if (const SurfaceHeightSource* surface = GetSurfaceHeightSource();
        surface && surface->PickSurfaceHeight(first.x, first.z, 0x10000u, &ground))
      BaseHeight += ground;
  }
  PlanHeight = BaseHeight + 1.0f;
  return PlanHeight;
}

// Stores one area to be cut to cutHeight, widened by the border when there is one, together with a
// mask of the grid cells it covers. Nothing is changed in the terrain yet; ApplyGrading does that.
// Without a current terrain the record keeps an empty mask, which ApplyGrading skips.
void PathStairs::AddTerrainCut(const std::vector<Point2>& polygon, float cutHeight) {
  TerrainCutRecord record;
  record.cutHeight = cutHeight;
  record.polygon = polygon;
  if (AddBorder && polygon.size() >= 3 && BorderWidth > 0.0f) {
    std::vector<Point3> points;
    // Sums to twice the signed area of the polygon. Only the sign is used, to learn the winding.
    // The sum is kept in double because products of large world coordinates nearly cancel each
    // other.
    double area = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Point2& a = polygon[i];
      // The index wraps round, so that the edge from the last point back to the first is counted.
      const Point2& b = polygon[(i + 1) % polygon.size()];
      area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
      points.push_back({a.x, cutHeight, a.y});
    }
    // The offset grows to the left of travel: outward for a polygon winding that way in plan.
    PolylineOffset offset(32.0);
    // The square (0,0), (10,0), (10,10), (0,10) sums to +200 and takes -BorderWidth; the same
    // points in reverse order sum to -200 and take +BorderWidth. Both squares grow outward.
    offset.Compute(points, area < 0.0 ? BorderWidth : -BorderWidth, true);
    std::vector<Point3> grown;
    offset.GetOffsetPoints(grown);
    // The polygon is replaced even when the offset yields no points. The record then has no area,
    // and the block below leaves its mask empty.
    record.polygon.clear();
    for (const Point3& p : grown) record.polygon.push_back({p.x, p.z});
  }
  Terrain* terrain = Terrain::Current();
  if (terrain && !record.polygon.empty()) {
    Box2 bounds;
    // Seeding the box with the first point spares any reliance on what a new Box2 holds. Its y is
    // the world's z here, as in the polygon.
    bounds.minX = bounds.maxX = record.polygon[0].x;
    bounds.minY = bounds.maxY = record.polygon[0].y;
    for (const Point2& p : record.polygon) {
      bounds.minX = std::min(bounds.minX, p.x);
      bounds.maxX = std::max(bounds.maxX, p.x);
      bounds.minY = std::min(bounds.minY, p.y);
      bounds.maxY = std::max(bounds.maxY, p.y);
    }
    const TerrainGrid& grid = terrain->Grid();
    // The mask is laid out for exactly this cell rectangle, and ApplyGrading passes the
    // rectangle's width and depth along with it. The two must stay together.
    record.cells = grid.WorldRectToCellRect(bounds);
    record.inside =
        RasterizeOutlineMask(record.cells, record.polygon, grid.CellSizeX(), grid.CellSizeZ());
  }
  terrainCuts_.push_back(std::move(record));
}

// Begins a new terrain pass: the old cuts go, and clearing cutsComputed_ lets PrepareGrading work
// once more. It must therefore run before PrepareGrading.
void PathStairs::ComputeCellRect() {
  terrainCuts_.clear();
  cutsComputed_ = false;
  PrepareShapes();
  UpdateBounds();
  if (!StairsBounds.IsEmpty()) {
    // The path is only one edge of the flight: the steps lie up to Width to one side and the
    // border lies beyond them. Growing all four sides covers either choice of side; Width 36 with
    // a border of 3 adds 39 each way. An empty box is left as it is.
    const float grow = BorderWidth + Width;
    StairsBounds.minX -= grow;
    StairsBounds.maxX += grow;
    StairsBounds.minZ -= grow;
    StairsBounds.maxZ += grow;
  }
}

// Works out the cuts once per pass, however often it is called, until ComputeCellRect clears the
// flag. Without the flag a second call would append the same cuts again and could read ground that
// is already lowered.
void PathStairs::PrepareGrading(const CellRect& /*work*/) {
  if (!CutTerrain || cutsComputed_) return;
  cutsComputed_ = true;
  // The base height is taken from the ground before this flight cuts it.
  ComputeBaseHeight();
  // The polyline was last built at the earlier BaseHeight, so it has to follow the new one before
  // the builder reads it.
  PathShape.UpdatePolyline(0, BaseHeight);
  PathStairsBuilder builder(*this);
  builder.BuildTerrainCuts();
}

// Hands the stored cuts to the grid in the order they were added. The request points into the
// record's mask, so terrainCuts_ must not change while the grid works on it.
void PathStairs::ApplyGrading(const CellRect& /*work*/) {
  Terrain* terrain = Terrain::Current();
  if (!CutTerrain || !terrain) return;
  TerrainGrid& grid = terrain->Grid();
  for (const TerrainCutRecord& cut : terrainCuts_) {
    if (cut.cells.IsEmpty() || cut.inside.empty()) continue;
    GradeRequest request;
    request.mode = GradeMode::kCutToValue;
    request.mask = cut.inside.data();
    request.value = cut.cutHeight;
    request.width = cut.cells.Width();
    request.height = cut.cells.Depth();
    request.rect = cut.cells;
    grid.ApplyGrading(cut.polygon, {cut.polygon}, request);
  }
}

// ---- Railing style --------------------------------------------------------------------------

void PathStairs::WriteRailing(PersistStream& stream) const {
  // Save, SaveRailingStyleFile and the undo data of the style row all write the railing through
  // here. A change of the record therefore reaches saved designs, style files and undo alike.
  RailingRecordOf(*this, *this, 96.0f).Write(stream);
}

void PathStairs::ReadRailing(PersistStream& stream) {
  // Reads the record WriteRailing writes. The model is set last, after the record's other values
  // are in place, because TakeBalusterModel measures a model only while BalusterWidth is 0.
  caldrix::RailingStyle record;
  record.Read(stream);
  TakeRailingRecord(record, *this, *this, ClampNumber);
  SetBalusterModel(record.BalusterModel);
  MarkDirty(kDirtyFull);
}

// ---- Baluster model --------------------------------------------------------------------------

void PathStairs::SetBalusterModel(std::string_view path) {
  // Also asks for a rebuild, which the constructor does without by calling TakeBalusterModel
  // directly.
  TakeBalusterModel(path);
  MarkDirty(kDirtyFull);
}

void PathStairs::TakeBalusterModel(std::string_view path) {
  // Loads the model and makes it the flight's baluster. When the model cannot be had or has no
  // root, the instance is dropped, but the path stays in BalusterModel and is still shown and
  // saved.
  BalusterModel = MakeRelativeDataPath(path);
  Model* instance = BalusterModel.empty() ? nullptr : GetModelInstance(BalusterModel);
  if (instance && instance->Root()) {
    baluster_.Set(instance);
    std::vector<Mesh*> meshes;
    // Every place here that collects baluster meshes uses this same filter, so that the lists it
    // gives can be matched with one another.
    instance->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
    // Brings the stored materials to the meshes of the new instance. SetCustomMaterials, Load and
    // the undo in SetProp rely on it: they change balusterMaterials first and then set the model
    // again.
    balusterMaterials.Rebuild(meshes, instance->GetSourcePath(), {});
    const Box3& box = instance->GetBounds();
    // A width of 0 means not yet chosen and is measured from the model's x extent, within the
    // limits of the width row: a box from -0.75 to 0.75 gives 1.5, and one 30 wide gives 24. A
    // width chosen earlier stays when the model changes.
    if (BalusterWidth == 0.0f && !box.IsEmpty())
      BalusterWidth = ClampNumber(box.maxX - box.minX, 0.25f, 24.0f);
  } else {
    baluster_.Reset();
  }
  // A width still 0 (no model to measure) would lay no balusters.
  if (BalusterWidth == 0.0f) BalusterWidth = 1.5f;
}

// Null stands for plain balusters, either because the user asked for them or because no model is
// loaded. A caller has to handle null in both cases.
Model* PathStairs::GetBalusterInstance() const {
  return DefaultBalusters ? nullptr : baluster_.get();
}

// Setting the same model again is what carries the assigned materials to its meshes and marks the
// flight for a rebuild.
void PathStairs::SetCustomMaterials(const MaterialEditList& edits) {
  balusterMaterials.Assign(edits);
  SetBalusterModel(BalusterModel);
}

// Pairs the meshes of the cached library model with those of the placed baluster, so that the list
// can set the original materials beside the present ones. The list is never null, though it is
// empty of pairs when either model is missing, and the caller has to delete it.
MaterialEditList* PathStairs::GetCustomMaterialEdits() {
  auto* edits = new MaterialEditList;
  edits->owner = this;
  Model* library = GetCachedModel(BalusterModel);
  if (!library || !library->Root() || !baluster_ || !baluster_->Root()) return edits;
  std::vector<Mesh*> libraryMeshes;
  std::vector<Mesh*> placed;
  library->Root()->CollectMeshes(libraryMeshes, true, PartFilter::kVisibleOrLod);
  baluster_->Root()->CollectMeshes(placed, true, PartFilter::kVisibleOrLod);
  BuildMaterialEditList(libraryMeshes, placed, *edits);
  return edits;
}

// The result tells whether the style file could be read. The RailingStyle path stays as it is
// either way.
bool PathStairs::LoadRailingStyle() {
  return ReadStyleFile(RailingStyle, [this](PersistStream& stream) { ReadRailing(stream); });
}

// The flight takes the new file as its style only once the file is written, so a failed save
// leaves the earlier style in place.
bool PathStairs::SaveRailingStyleFile(std::string_view path) {
  if (!WriteStyleFile(path, [this](PersistStream& stream) { WriteRailing(stream); })) return false;
  RailingStyle = std::string(path);
  return true;
}

// ---- Properties -----------------------------------------------------------------------------

void PathStairs::BuildPropTemplate() {
  // One list serves the whole type and is filled once; later calls return at once and leave its
  // values alone. InitFromPoints reads a new flight's settings from this list, so the numbers
  // below are the defaults.
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kStairsAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(StairsGroupRow(kMaterialGroupRow, kStairsMaterialText, true));
  ViewMaterial::GetProps(kMaterialRow, kStairsMainTexture, kStairsLibrary,
                         GetResString(kStairsDialogTitleText), GetResString(kStairsMaterialText),
                         props, TypeId, nullptr, nullptr, kStairsMaterialRowFlags);
  props.push_back(StairsGroupRow(kOptionsGroupRow, kStairsOptionsText, true));
  props.push_back(
      StairsNumberRow(kRiseRow, 7.0f, 1, kMinRise, kMaxRise, kStairsRiseText, kMinRise, kMaxRise));
  props.push_back(
      StairsNumberRow(kRunRow, 11.0f, 1, kMinRun, kMaxRun, kStairsRunText, kMinRun, 72.0f));
  props.push_back(
      StairsNumberRow(kWidthRow, 36.0f, 0, kMinWidth, kMaxWidth, kStairsWidthText, 12.0f, 360.0f));
  props.push_back(StairsNumberRow(kElevationRow, 36.0f, 2, -kMaxElevation, kMaxElevation,
                                  kStairsElevationText, 0.0f, 360.0f));
  props.push_back(Prop::MakeCheck(kCutTerrainRow, 1, GetResString(kStairsCutTerrainText), "0"));
  props.push_back(Prop(kEditPointsRow, GetResString(kStairsEditPointsText), Prop::kToggle));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(
      Prop::MakeInt(kPointTypeRow, 1, Prop::kCurveType, GetResString(kStairsCurveTypeText)));
  props.push_back(StairsGroupRow(kTreadGroupRow, kStairsTreadText, false));
  // Treads start with a material of their own, while risers and borders start with the main one.
  props.push_back(Prop::MakeCheck(kTreadDefaultRow, 0, GetResString(kStairsUseDefaultText), "0"));
  AddMaterialProp(kTreadMaterialRow, kStairsTreadTexture, kStairsLibrary,
                  GetResString(kStairsTreadSlotText), GetResString(kStairsDialogTitleText), props,
                  TypeId, 2);
  props.push_back(Prop(kTreadDividerRow, "", Prop::kDivider));
  props.push_back(StairsTreadTypeRow(0));
  props.push_back(
      StairsNumberRow(kTreadHeightRow, 2.0f, 2, 0.5f, 8.0f, kStairsTreadHeightText, 0.5f, 8.0f));
  props.push_back(
      StairsNumberRow(kTreadOverhangRow, 0.0f, 2, 0.0f, 8.0f, kStairsOverhangText, 0.0f, 8.0f));
  props.push_back(StairsGroupRow(kRiserGroupRow, kStairsMaterialText, false));
  props.push_back(Prop::MakeCheck(kAddRisersRow, 1, GetResString(kStairsAddRisersText), "0"));
  props.push_back(Prop::MakeCheck(kRiserDefaultRow, 1, GetResString(kStairsUseDefaultText), "0"));
  AddMaterialProp(kRiserMaterialRow, kStairsRiserTexture, kStairsLibrary,
                  GetResString(kStairsRiserSlotText), GetResString(kStairsDialogTitleText), props,
                  TypeId, 2);
  props.push_back(StairsGroupRow(kBorderGroupRow, kStairsMaterialText, false));
  props.push_back(Prop::MakeCheck(kAddBorderRow, 0, GetResString(kStairsAddBorderText), "0"));
  props.push_back(Prop::MakeCheck(kBorderDefaultRow, 1, GetResString(kStairsUseDefaultText), "0"));
  AddMaterialProp(kBorderMaterialRow, kStairsBorderTexture, kStairsLibrary,
                  GetResString(kStairsBorderSlotText), GetResString(kStairsDialogTitleText), props,
                  TypeId, 2);
  props.push_back(Prop(kBorderDividerRow, "", Prop::kDivider));
  props.push_back(StairsNumberRow(kBorderWidthRow, 3.0f, 2, 0.25f, 24.0f, kStairsBorderWidthText,
                                  0.25f, 24.0f));
  props.push_back(StairsGroupRow(kRailingGroupRow, kStairsRailingText, false));
  // A new flight starts with this style, so InitFromPoints loads its file.
  props.push_back(StyleFileRow(kRailingStyleRow, kStairsStyleText, kRailingStyleFolder,
                               std::string(kDefaultRailingStyle)));
  // The list is registered once all its rows are in it.
  RegisterPropTemplate(TypeId, &props);
}

void PathStairs::GetProps(std::vector<Prop>& props) {
  // The list can come in with rows already in it, and then it keeps the title it has.
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kStairsEditTitleText, kNameText), Prop::kTitle));
  PutProp(props, StairsGroupRow(kMaterialGroupRow, kStairsMaterialText, true));
  material.ListProps(props);
  PutProp(props, StairsGroupRow(kOptionsGroupRow, kStairsOptionsText, true));
  PutProp(props, StairsNumberRow(kRiseRow, Rise, 2, kMinRise, kMaxRise, kStairsRiseText, kMinRise,
                                 kMaxRise));
  PutProp(props,
          StairsNumberRow(kRunRow, Run, 2, kMinRun, kMaxRun, kStairsRunText, kMinRun, 72.0f));
  PutProp(props, StairsNumberRow(kWidthRow, Width, 2, kMinWidth, kMaxWidth, kStairsWidthText, 12.0f,
                                 360.0f));
  PutProp(props, StairsNumberRow(kElevationRow, Elevation, 2, -kMaxElevation, kMaxElevation,
                                 kStairsElevationText, 0.0f, 360.0f));
  PutProp(props, CaptionedCheckRow(kCutTerrainRow, CutTerrain, kStairsCutTerrainText));
  PutProp(props, CaptionedCheckRow(kSwitchSidesRow, SwitchSides, kStairsSwitchSidesText));
  PutProp(props, CaptionedCheckRow(kReverseDirRow, ReverseDir, kStairsReverseDirText));
  PutProp(props, Prop(kEditPointsRow, GetResString(kStairsEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(kPointTypeRow, PathShape.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kStairsCurveTypeText), "1"));
  PutProp(props, StairsGroupRow(kOutlineGroupRow, kStairsOutlineGroupText, false));
  PutProp(props, CaptionedCheckRow(kUseProfileRow, UseProfile, kStairsUseProfileText));
  PutProp(props, Prop(kEditOutlineRow, "#" + std::to_string(kStairsEditOutlineText), Prop::kToggle,
                      "0,2"));
  PutProp(props, Prop(kResetOutlineRow, "#" + std::to_string(kStairsResetOutlineText),
                      Prop::kButton, "1,2"));
  PutProp(props, Prop::MakeInt(kOutlinePointTypeRow, OutlineShape.GetCommonPointType(),
                               Prop::kCurveType, GetResString(kStairsCurveTypeText), "0,0"));
  PutProp(props, StairsGroupRow(kTreadGroupRow, kStairsTreadText, false));
  PutProp(props, CaptionedCheckRow(kTreadDefaultRow, TreadUseDefault, kStairsUseDefaultText));
  treadMaterial.GetProps(props);
  PutProp(props, Prop(kTreadDividerRow, "", Prop::kDivider));
  PutProp(props, StairsTreadTypeRow(TreadType));
  PutProp(props, StairsNumberRow(kTreadHeightRow, TreadHeight, 2, 0.5f, 8.0f,
                                 kStairsTreadHeightText, 0.5f, 8.0f));
  PutProp(props, StairsNumberRow(kTreadOverhangRow, TreadOverhang, 2, 0.0f, 8.0f,
                                 kStairsOverhangText, 0.0f, 8.0f));
  PutProp(props, StairsGroupRow(kRiserGroupRow, kStairsRiserText, false));
  PutProp(props, CaptionedCheckRow(kAddRisersRow, AddRisers, kStairsAddRisersText));
  PutProp(props, CaptionedCheckRow(kRiserDefaultRow, RiserUseDefault, kStairsUseDefaultText));
  riserMaterial.GetProps(props);
  PutProp(props, StairsGroupRow(kBorderGroupRow, kStairsBordersText, false));
  PutProp(props, CaptionedCheckRow(kAddBorderRow, AddBorder, kStairsAddBorderText));
  PutProp(props, CaptionedCheckRow(kBorderDefaultRow, BorderUseDefault, kStairsUseDefaultText));
  borderMaterial.GetProps(props);
  PutProp(props, Prop(kBorderDividerRow, "", Prop::kDivider));
  PutProp(props, StairsNumberRow(kBorderWidthRow, BorderWidth, 2, 0.25f, 24.0f,
                                 kStairsBorderWidthText, 0.25f, 24.0f));
  PutProp(props, StairsGroupRow(kRailingGroupRow, kStairsRailingText, true));
  PutProp(props,
          StyleFileRow(kRailingStyleRow, kStairsStyleText, kRailingStyleFolder, RailingStyle));
  AppendRailingRows(props);
  PutProp(props, StairsGroupRow(kInfoGroupRow, kStairsInfoText, false));
  // For show only: SetProp has no case for this row. The count is the one known when the rows are
  // listed, so it follows a change only after the rows are listed again.
  PutProp(props, Prop(kStepCountRow, std::to_string(StepCount), Prop::kStatic,
                      GetResString(kStairsStepCountText)));
}

// Offers the value to the main material, then to the three slots, then to the field tables, and
// last to the switch for rows that need more than an assignment. The first taker ends the search,
// so a row id must belong to one of them alone. An id nobody knows changes nothing and does not
// mark the flight dirty.
void PathStairs::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (material.SetProp(id, value, extra) ||
      SetSlotProp({&treadMaterial, &riserMaterial, &borderMaterial}, id, value, extra)) {
    ApplyMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  if (kStairsFieldRows.Set(*this, id, value)) {
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kPointTypeRow:
      // A false result means that no point was changed, so no rebuild is asked for.
      if (!PathShape.SetPointTypeFromText(value, extra)) return;
      break;
    case kOutlinePointTypeRow:
      if (!OutlineShape.SetPointTypeFromText(value, extra)) return;
      break;
    case kBalusterModelRow: {
      // An undo brings back the materials and the width the flight had with that model; a new
      // model comes in at its own width.
      BalusterWidth = 0.0f;
      if (extra) {
        // Reads what GetProp stored for this row, the materials from the buffers and the width
        // from float 1; keep the two in step. Both must be back before SetBalusterModel, which
        // rebuilds the materials and would measure the model if the width were still 0.
        balusterMaterials.ReadFromStream(extra->buffers);
        if (std::optional<float> width = extra->GetFloat(1)) BalusterWidth = *width;
      }
      SetBalusterModel(value);
      return;
    }
    case kRailingStyleRow:
      // The row sends a bare style name, which gets its folder here unless it is empty. Of the two
      // callbacks, one takes the railing from a stream and the other loads it from the style file.
      // A false result means there is nothing to rebuild.
      if (!SetRailingStyleRow(
              value.empty() ? value : StyleFilePath(kRailingStyleFolder, value), RailingStyle,
              extra, [this](PersistStream& stream) { ReadRailing(stream); },
              [this] { return LoadRailingStyle(); }))
        return;
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

// Asks in the same order as SetProp. With extra given, it also stores what SetProp needs to bring
// the old state back on undo; an id nobody knows leaves value untouched.
void PathStairs::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (material.GetProp(id, value, extra) ||
      GetSlotProp({&treadMaterial, &riserMaterial, &borderMaterial}, id, value, extra) ||
      kStairsFieldRows.Get(*this, id, value))
    return;
  // The point type calls take their extra by reference, so callers that pass none are served with
  // this throwaway one.
  PropExtra scratch;
  switch (id) {
    case kPointTypeRow:
      PathShape.GetPointTypeText(value, extra ? *extra : scratch);
      break;
    case kOutlinePointTypeRow:
      OutlineShape.GetPointTypeText(value, extra ? *extra : scratch);
      break;
    case kBalusterModelRow:
      value = BalusterModel;
      if (extra) {
        // The width goes along because changing the model resets it: without it, an undo would
        // measure the old model and lose a width the user had typed.
        balusterMaterials.WriteToUndoBuffer(extra->buffers);
        extra->SetFloat(BalusterWidth, 1);
      }
      break;
    case kRailingStyleRow:
      GetRailingStyleRow(
          RailingStyle, [this](PersistStream& stream) { WriteRailing(stream); }, value, extra);
      break;
    default:
      break;
  }
}

// The ids from 99 to 125 are shared with the field tables at the top; a row whose id is in neither
// the tables nor the switches can be shown but not edited.
void PathStairs::AppendRailingRows(std::vector<Prop>& props) {
  constexpr std::string_view kFolders = "#material,data\\deck_fence\\";
  // This local is a caption text and hides the member material for the rest of the method.
  const std::string material = GetResString(6321);
  const std::string railing = GetResString(9656);
  PutProp(props, StairsNumberRow(99, ExtendTopRail, 1, 0.0f, 12.0f, 10660, 0.0f, 12.0f));
  PutProp(props, StairsNumberRow(100, ExtendBottomRail, 1, 0.0f, 12.0f, 10661, 0.0f, 12.0f));
  PutProp(props, CaptionedCheckRow(101, LeftRailing, 6309));
  PutProp(props, CaptionedCheckRow(102, RightRailing, 6356));
  PutProp(props, Prop(kSaveStyleRow, GetResString(6368), Prop::kButton, "1,2"));
  PutProp(props, StairsGroupRow(104, 8365, false));
  AddMaterialProp(105, RailPostTexture, kFolders, material, railing, props, TypeId, 1);
  PutProp(props, PostCapRow(107, CapStyle));
  PutProp(props, PostTrimRow(108, PostTrimStyle));
  PutProp(props, StairsNumberRow(106, RailPostSize, 1, 1.0f, 5.5f, 8405, 1.0f, 5.5f));
  PutProp(props, CaptionedCheckRow(109, UpperPost, 10658));
  PutProp(props, CaptionedCheckRow(110, LowerPost, 10659));
  PutProp(props, StairsGroupRow(111, 8361, false));
  PutProp(props, CaptionedCheckRow(112, AddTopRail, 10750));
  AddMaterialProp(113, TopRailTexture, kFolders, material, railing, props, TypeId, 1);
  // The stored index counts within the profile list given to the row, top or bottom, so an index
  // means nothing without knowing which list it belongs to.
  PutProp(props, RailProfileRow(114, RailProfileList::GetTop(), TopRailIndex));
  PutProp(props, StairsNumberRow(115, TopRailHeight, 1, 8.0f, 120.0f, 6303, 8.0f, 120.0f));
  PutProp(props, StairsGroupRow(116, 8362, false));
  PutProp(props, CaptionedCheckRow(117, AddBottomRail, 10751));
  AddMaterialProp(118, BottomRailTexture, kFolders, material, railing, props, TypeId, 1);
  PutProp(props, RailProfileRow(119, RailProfileList::GetBottom(), BottomRailIndex));
  PutProp(props, StairsNumberRow(120, BottomRailOffset, 1, 0.0f, 12.0f, 7235, 0.0f, 12.0f));
  PutProp(props, StairsGroupRow(121, 8360, false));
  PutProp(props, CaptionedCheckRow(kDefaultBalustersRow, DefaultBalusters, 8375));
  PutProp(props, Prop(kBalusterModelRow, BalusterModel, kStairsModelRowType, GetResString(6329),
                      std::string(kBalusterFolder), GetResString(8376), TypeId,
                      kBalusterMaterialsCommand));
  PutProp(props, StairsNumberRow(124, BalusterWidth, 2, 0.25f, 24.0f, 6425, 0.25f, 24.0f));
  PutProp(props, StairsNumberRow(125, BalusterSpacing, 1, 1.5f, 24.0f, 7096, 1.5f, 24.0f));
}

// The new panel belongs to the caller.
PropDlg* PathStairs::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PathStairsPropDlg(selection);
}

// ---- Persistence ----------------------------------------------------------------------------

void PathStairs::Save(PersistStream& stream) {
  // Load takes the parts in this same order, so a change here needs its match there. The key names
  // are part of the saved format: a renamed key is not found in designs saved earlier.
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteFloat("Rise", Rise);
  stream.WriteFloat("Run", Run);
  stream.WriteFloat("Width", Width);
  stream.WriteFloat("Elevation", Elevation);
  stream.WriteInt("TreadUseDefault", TreadUseDefault ? 1 : 0);
  stream.WriteInt("RiserUseDefault", RiserUseDefault ? 1 : 0);
  stream.WriteInt("BorderUseDefault", BorderUseDefault ? 1 : 0);
  stream.WriteInt("AddBorder", AddBorder ? 1 : 0);
  stream.WriteFloat("BorderWidth", BorderWidth);
  stream.WriteInt("CutTerrain", CutTerrain ? 1 : 0);
  stream.WriteInt("SwitchSides", SwitchSides ? 1 : 0);
  stream.WriteInt("ReverseDir", ReverseDir ? 1 : 0);
  stream.WriteInt("AddRisers", AddRisers ? 1 : 0);
  stream.WriteUInt("TreadType", static_cast<uint32_t>(TreadType));
  stream.WriteFloat("TreadHeight", TreadHeight);
  stream.WriteFloat("TreadOverhang", TreadOverhang);
  stream.WriteInt("UseProfile", UseProfile ? 1 : 0);
  stream.WriteInt("LeftRailing", LeftRailing ? 1 : 0);
  stream.WriteInt("RightRailing", RightRailing ? 1 : 0);
  stream.WriteInt("UpperPost", UpperPost ? 1 : 0);
  stream.WriteInt("LowerPost", LowerPost ? 1 : 0);
  stream.WriteFloat("ExtendTopRail", ExtendTopRail);
  stream.WriteFloat("ExtendBottomRail", ExtendBottomRail);
  material.Save(stream);
  treadMaterial.Save(stream);
  riserMaterial.Save(stream);
  borderMaterial.Save(stream);
  PathShape.SaveCurves(stream);
  OutlineShape.SaveCurves(stream);
  WriteRailing(stream);
  // The baluster materials are written only when at least one was changed. The key in front of
  // them tells Load whether they follow.
  if (balusterMaterials.CountChanged() > 0) {
    stream.WriteInt("BalCustMats", 1);
    balusterMaterials.Save(stream);
  }
}

void PathStairs::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  // A missing key gives 0, not the value the flight had. ClampSizes below then brings the rise,
  // run, width and elevation into their ranges.
  auto number = [&stream](const char* key) {
    float value = 0.0f;
    return stream.ReadFloat(key, value) ? value : 0.0f;
  };
  Rise = number("Rise");
  Run = number("Run");
  Width = number("Width");
  Elevation = number("Elevation");
  TreadUseDefault = ReadKeyFlag(stream, "TreadUseDefault");
  RiserUseDefault = ReadKeyFlag(stream, "RiserUseDefault");
  BorderUseDefault = ReadKeyFlag(stream, "BorderUseDefault");
  AddBorder = ReadKeyFlag(stream, "AddBorder");
  BorderWidth = number("BorderWidth");
  CutTerrain = ReadKeyFlag(stream, "CutTerrain");
  SwitchSides = ReadKeyFlag(stream, "SwitchSides");
  ReverseDir = ReadKeyFlag(stream, "ReverseDir");
  AddRisers = ReadKeyFlag(stream, "AddRisers");
  uint32_t type = 0;
  // Capped at 3, so a saved 7 becomes 3. The value is read unsigned, as it was written, so a
  // negative type turns into a huge number and ends at 3 as well.
  if (stream.ReadUInt("TreadType", type)) TreadType = static_cast<int32_t>(std::min(type, 3u));
  // Unlike the sizes above, these two and UseProfile get no 0 in place of a missing key.
  stream.ReadFloat("TreadHeight", TreadHeight);
  stream.ReadFloat("TreadOverhang", TreadOverhang);
  int32_t useProfile = 0;
  if (stream.ReadInt("UseProfile", useProfile)) UseProfile = useProfile > 0;
  LeftRailing = ReadKeyFlag(stream, "LeftRailing");
  RightRailing = ReadKeyFlag(stream, "RightRailing");
  UpperPost = ReadKeyFlag(stream, "UpperPost");
  LowerPost = ReadKeyFlag(stream, "LowerPost");
  ExtendTopRail = number("ExtendTopRail");
  ExtendBottomRail = number("ExtendBottomRail");
  // A Run of 0 (or any size outside its row) would lay no sound flight.
  ClampSizes();
  material.Load(stream);
  treadMaterial.Load(stream);
  riserMaterial.Load(stream);
  borderMaterial.Load(stream);
  // The old curves go first, so that the flight ends up with the saved ones alone.
  PathShape.curves.Clear();
  PathShape.LoadCurves(stream);
  OutlineShape.curves.Clear();
  OutlineShape.LoadCurves(stream);
  // The outline takes the path's placement, which keeps the two matrices equal.
  OutlineShape.matrix = PathShape.matrix;
  SetUpShapes();
  // This loads the baluster model as well, so it must come before the custom materials, which are
  // read against that model's meshes.
  ReadRailing(stream);
  int32_t custom = 0;
  if (stream.ReadInt("BalCustMats", custom) && custom > 0) {
    if (baluster_ && baluster_->Root()) {
      std::vector<Mesh*> meshes;
      baluster_->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
      balusterMaterials.Load(stream, meshes, baluster_->GetSourcePath(), false);
    }
    // Sets the model again so that the materials just read reach its meshes.
    SetBalusterModel(BalusterModel);
  }
  // The railing's values came with the saved flight and not from a style file, so no style name is
  // claimed for them.
  RailingStyle.clear();
  MarkDirty(kDirtyFull);
}

// ---- Update ---------------------------------------------------------------------------------

void PathStairs::Update() {
  // Rebuilds the flight after a change. The order matters: the builder needs fresh polylines, the
  // materials need the new meshes, and the bounds and plan lines are taken from the finished
  // result.
  PrepareShapes();
  // During a change only the polylines follow. Steps, bounds and plan lines stay as last built
  // until the change is over.
  if (IsInChange()) return;
  // Cleared before the build, so that plan lines of the former steps do not remain among the new
  // ones.
  PlanOutline.Clear();
  OutlineBand.Clear();
  PlanStepLines.clear();
  {
    // The block ends the builder's life before its results are read below.
    PathStairsBuilder builder(*this);
    builder.Build();
  }
  const Box3& box = stairsModel_->GetBounds();
  // Only a model without extent in both x and z counts as nothing; one that is 10 wide and 0 deep
  // is kept.
  if (box.IsEmpty() || (box.maxX - box.minX < 1e-5f && box.maxZ - box.minZ < 1e-5f)) {
    // A flight that yields nothing still shows where it is, so that it can be picked.
    const Point3 at =
        PathShape.outline.points.empty() ? Point3{} : PathShape.outline.points.front();
    // The cube stands on the path point and is centred on it in plan. A point at (100, 0, 50)
    // gives x 94 to 106, y 0 to 12 and z 44 to 56.
    MeshBuilder cube(true);
    Box3 block;
    block.AddPoint({at.x - kStairsPlaceholderSize / 2, at.y, at.z - kStairsPlaceholderSize / 2});
    block.AddPoint({at.x + kStairsPlaceholderSize / 2, at.y + kStairsPlaceholderSize,
                    at.z + kStairsPlaceholderSize / 2});
    cube.AddBox(block, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
    MeshList placeholder;
    cube.EmitMesh(placeholder,
                  std::make_shared<Material>(
                      Material::FromObjectMaterial(material.perspective, kMainKind, -1)),
                  true);
    stairsModel_->Root()->AppendMeshes(std::move(placeholder));
    // The cube was added straight to the root part, so the model has to be told before
    // UpdateBounds asks for its box.
    stairsModel_->MarkDirty();
  }
  ApplyMaterials();
  UpdateBounds();
  BuildPlanLines();
}

// BuildPlanLines and Draw both take the style from here, so the lines are drawn in the style they
// were built with.
LineStyle PathStairs::StepLineStyle() const {
  if (material.customView) return material.planLineStyle;
  return LineStyle{1, 0.1f, 1, 0, 0xFF404040u};
}

void PathStairs::BuildPlanLines() {
  std::vector<std::vector<Point3>> lines;
  for (const Polyline& line : PlanStepLines) lines.push_back(line.points);
  // One above PlanHeight, which itself is one above the base: a BaseHeight of 46 gives 47 and 48.
  // Draw passes the negative of the same sum as its depth, so change the two together.
  const float height = PlanHeight + 1.0f;
  planSteps_ = lines.empty() ? nullptr
                             : std::make_unique<WideLine>(StepLineStyle(), std::move(lines), false,
                                                          height, 0.0f, false, false);
  // Fewer than three points make no closed outline. Null means nothing to draw, and Draw tests for
  // it.
  planOutline_ = PlanOutline.points.size() < 3
                     ? nullptr
                     : std::make_unique<WideLine>(material.planLineStyle, PlanOutline, true, height,
                                                  0.0f, false);
}

// Puts the current slot materials on meshes already built, finding each mesh's role by the type
// number of its present material. The new material is made with the same number, so the next call
// finds the mesh again. SetProp can thus show a new texture without waiting for the rebuild.
void PathStairs::ApplyMaterials() {
  const ObjectMaterial& main = material.perspective;
  auto make = [](const ObjectMaterial& slot, int32_t kind) {
    return std::make_shared<Material>(Material::FromObjectMaterial(slot, kind, -1));
  };
  const MaterialRef mainRef = make(main, kMainKind);
  const MaterialRef tread = make(TreadUseDefault ? main : treadMaterial, kTreadKind);
  const MaterialRef rough = make(TreadUseDefault ? main : treadMaterial, kRoughTreadKind);
  const MaterialRef riser = make(RiserUseDefault ? main : riserMaterial, kRiserKind);
  const MaterialRef border = make(BorderUseDefault ? main : borderMaterial, kBorderKind);
  std::vector<Mesh*> meshes;
  // Hidden parts are included, so that they do not come back later with an old material.
  stairsModel_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    // The kind is read once, before any material is replaced. Meshes without a material, or with a
    // type not listed here, keep what they have.
    const int32_t kind = mesh->GetMaterial() ? mesh->GetMaterial()->type : -1;
    if (kind == kMainKind) mesh->SetMaterial(mainRef);
    if (kind == kTreadKind) mesh->SetMaterial(tread);
    if (kind == kRoughTreadKind) {
      // The rough cut keeps its bump texture, which the slot's textures would replace.
      auto own = std::make_shared<Material>(*rough);
      own->SetBumpTexture(RoughCutBumpMap());
      mesh->SetMaterial(own);
    }
    if (kind == kRiserKind) mesh->SetMaterial(riser);
    if (kind == kBorderKind) mesh->SetMaterial(border);
  }
}

// Joins the path, the outline when it is in use, and the model. The path alone gives a box even
// before any steps exist. When ComputeCellRect calls this, the model is still the one from the
// last build.
void PathStairs::UpdateBounds() {
  StairsBounds = Box3{};
  for (const Point3& p : PathShape.outline.points) StairsBounds.AddPoint(p);
  if (UseProfile) {
    const Box3& outline = OutlineShape.outline.GetBounds();
    if (!outline.IsEmpty()) {
      StairsBounds.AddPoint({outline.minX, outline.minY, outline.minZ});
      StairsBounds.AddPoint({outline.maxX, outline.maxY, outline.maxZ});
    }
  }
  const Box3& model = stairsModel_->GetBounds();
  if (!model.IsEmpty()) {
    StairsBounds.AddPoint({model.minX, model.minY, model.minZ});
    StairsBounds.AddPoint({model.maxX, model.maxY, model.maxZ});
  }
}

// ---- Shapes and placement -------------------------------------------------------------------

Shape* PathStairs::GetShapeOf(int32_t id) {
  // The sub-object id carries the number of its shape: 0 is the path, and any other number goes to
  // the outline. The point edits below find their shape this way.
  return SubObjectId::ShapeIndex(id) != 0 ? &OutlineShape : &PathShape;
}

Box2 PathStairs::GetSubObjectScreenRect(RenderPass& pass, int32_t id) {
  const ScreenView view = ScreenViewOf(pass);
  return GetShapeOf(id)->GetSubObjectScreenRect(view, id);
}

void PathStairs::ClearSubSelection() {
  PathShape.selection.clear();
  OutlineShape.selection.clear();
}

bool PathStairs::RestoreSubObject(ShapeSubObjectInfo& info) {
  // The flight is marked even when the shape does not accept the record and the result is false.
  MarkDirty(kDirtyFull);
  if (!GetShapeOf(info.id)->RestoreSubObject(info)) return false;
  MarkDirty(kDirtyFull);
  return true;
}

void PathStairs::ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                                ShapeSubObjectInfo& result, bool rotateHandles) {
  GetShapeOf(start.id)->MoveSubObject(move, start, result, rotateHandles);
  MarkDirty(kDirtyFull);
}

// The undo records name their points; each shape ignores the other's.
void PathStairs::UndoInsertShapePoint(const PropExtra& undo) {
  PathShape.UndoInsertPoint(undo);
  OutlineShape.UndoInsertPoint(undo);
  MarkDirty(kDirtyFull);
}

void PathStairs::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  PathShape.UndoDeletePoints(undo);
  OutlineShape.UndoDeletePoints(undo);
  MarkDirty(kDirtyFull);
}

// The matrix is not examined: the sides swap on every call, so a second call brings the setting
// back. Placements that are not mirrors go through SetXform, which leaves the sides alone.
void PathStairs::TransformShape(const Matrix& matrix) {
  // A mirror turns the flight's right into its left: the sides swap to keep its look.
  SwitchSides = !SwitchSides;
  OutlineShape.Transform(matrix);
  PathShape.Transform(matrix);
  MarkDirty(kDirtyFull);
}

// Both shapes get the same matrix, as ResetOutline and Load also arrange. Moving one alone would
// pull the outline off the flight.
void PathStairs::SetXform(const Matrix& xform) {
  PathShape.matrix = xform;
  OutlineShape.matrix = xform;
  MarkDirty(kDirtyFull);
}

Point3 PathStairs::GetPivot() {
  return BoxPivot(stairsModel_->GetBounds(), PathShape.matrix, Elevation);
}

void PathStairs::TranslateFrom(const Matrix& start, const Point3& startPosition,
                               const Point3& delta, bool vertical, bool snap) {
  // The placement is worked out from the one given as start, not from the present one, so repeated
  // calls during one drag do not add up.
  SetXform(MoveByElevation(start, startPosition.y, delta, vertical, snap,
                           {kMaxElevation, kStairsElevationSnap}, Elevation));
}

// ---- Drawing and picking --------------------------------------------------------------------

void PathStairs::Draw() {
  // There may be no current pass, hence the null tests. In plan a custom view replaces the model
  // by filled treads; in the other cases the model itself is drawn.
  const RenderPass* pass = CurrentPass();
  if (pass && pass->kind == kPassPlan && material.customView) {
    DrawTreadsInPlan();
  } else {
    stairsModel_->Draw(this);
  }
  // The plan lines are left out of the perspective and depth passes. The outline line needs the
  // custom view, while the step lines are drawn with or without it.
  if (pass && pass->kind != kPassPerspective && pass->kind != kPassDepthOnly) {
    const float depth = -(PlanHeight + 1.0f);
    if (material.customView && planOutline_) planOutline_->Draw(material.planLineStyle, depth);
    if (planSteps_) planSteps_->Draw(StepLineStyle(), depth);
  }
  if (!ShowsEditMarkers()) return;
  const uint32_t color = OutlineInvalid ? 0xFF0000FFu : 0u;
  // While the outline is edited, its markers are drawn alone. Otherwise the path is drawn, and the
  // outline with it when it is in use and the flight is selected.
  if (EditMode == kEditOutline) {
    DrawOutline(*this, OutlineShape, true, color);
    return;
  }
  if (UseProfile && IsSelected()) DrawOutline(*this, OutlineShape, false, color);
  DrawOutline(*this, PathShape, true, color);
}

void PathStairs::DrawSorted() { stairsModel_->DrawSorted(this); }

void PathStairs::QueuePlanShadows(PlanShadows& shadows) { CastPlanShadows(shadows); }

// Without a custom view the model's drawing is diverted into the sink, and the former sink is put
// back afterwards; otherwise later drawing would land in the shadows too. With a custom view only
// the treads are cast, to match what Draw shows in plan.
void PathStairs::CastPlanShadows(MeshDrawSink& sink) {
  if (!material.customView) {
    MeshDrawSink* previous = SetMeshDrawSink(&sink);
    stairsModel_->Draw(this);
    SetMeshDrawSink(previous);
    return;
  }
  for (const Mesh* mesh : TreadMeshes()) sink.AddObject(Matrix::Identity, *mesh);
}

// Picks the treads by material type, smooth and rough cut alike. The pointers belong to the stairs
// model and should not be kept past the next rebuild.
std::vector<const Mesh*> PathStairs::TreadMeshes() const {
  std::vector<Mesh*> meshes;
  stairsModel_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  std::vector<const Mesh*> treads;
  for (const Mesh* mesh : meshes) {
    const Material* look = mesh->GetMaterial().get();
    if (look && (look->type == kTreadKind || look->type == kRoughTreadKind)) treads.push_back(mesh);
  }
  return treads;
}

void PathStairs::DrawTreadsInPlan() {
  // Treads show their own material in plan only when they have one and the plan look still uses
  // the perspective look's texture. A different plan texture is a choice made for the plan, and it
  // wins over the tread material.
  const bool ownTreads =
      !TreadUseDefault && material.perspective.colorTex.get() == material.plan.colorTex.get();
  PlanMeshFill fill;
  if (!material.GetPlanFill(fill, ownTreads ? &treadMaterial : nullptr)) return;
  // The treads lie one unit from the plan lines in depth: with a PlanHeight of 47 they are drawn
  // at -47 and the lines at -48.
  for (const Mesh* mesh : TreadMeshes())
    DrawPlanMesh(*mesh, this, &fill, Matrix::Identity, -PlanHeight);
}

void PathStairs::QueueSnowBlocker() { stairsModel_->DrawSorted(this); }

Box2 PathStairs::GetPlanBounds(RenderPass& pass) { return stairsModel_->GetPlanBounds(pass); }

// Gathers hits from the shapes, the selection model and the steps into one record, so a single
// call can add several.
void PathStairs::Pick(PickRecord& pick) {
  // Plan picks of outlines find the flight by its path (and outline), also where no step
  // was built.
  const RenderPass* pass = pick.mode == 1 ? CurrentPass() : nullptr;
  if (pass) {
    const ScreenView view = ScreenViewOf(*pass);
    const int tolerance = static_cast<int>(GetShapeEditSettings().outlinePickTolerance2);
    for (Shape* shape : {&PathShape, &OutlineShape}) {
      // An outline that is not in use must not catch picks.
      if (shape == &OutlineShape && !UseProfile) continue;
      Point3 hit;
      int segment = -1;
      const float distance =
          shape->outline.PickNearest(pick.start, pick.end, &hit, &segment, tolerance, &view);
      // PickNearest reports a miss by kNoValue, so only a smaller distance counts as a hit.
      if (distance < Polyline::kNoValue) pick.AddHit(this, hit, {0, 1, 0}, distance, 0);
    }
  }
  if (pick.mode == 1 || pick.mode == 3) selModel_->Pick(pick, this);
  stairsModel_->Pick(pick, this);
}

void PathStairs::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  stairsModel_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void PathStairs::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name = material.perspective.TextureName();
}

void PathStairs::AddToMaterialList(MaterialList& list) {
  // The treads are listed under the texture they really show, the main one when they use the
  // default. The quantity is the number of steps, so a flight of 8 gives one entry of 8.
  const ObjectMaterial& tread = TreadUseDefault ? material.perspective : treadMaterial;
  list.AddMaterialListItem(*this, kStairsListGroupText, kStairsListItemText, tread.TextureName(),
                           static_cast<float>(StepCount), kStairsStepsUnit, 0.0f);
  // The railings, described by their rail profiles and balusters.
  constexpr int32_t kRailingItemText = 10667;
  // Written as a negation so that a length that is not a number leaves the railing out too, just
  // as 0 does.
  if (!(RailingLength > 0.0f)) return;
  std::string text;
  if (!RailingListDescription(TopRailIndex, BottomRailIndex, BalusterModel, text)) return;
  list.AddMaterialListText(*this, kStairsListGroupText, kRailingItemText, text, RailingLength,
                           kStairsLengthUnit, 0.0f);
}

}  // namespace caldrix
