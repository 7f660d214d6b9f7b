/*
 * Turns a paved region with flagged outline edges into a road with sidewalks, and keeps its curb
 * ramps fitted to the result. An update refreshes the area, empties the cached edge outline, marks
 * the ramps dirty, then throws away the old sidewalks and builds new ones from the runs of flagged
 * edges. The ramp manager reads the road's live settings and asks for the edge outline on demand,
 * which rebuilds it. Drawing, picking and model collection pass through to the generated
 * sidewalks, but a pick reports the road as the object hit.
 */
#include "roads/road.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/curves/curve.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "persist/persiststream.h"
#include "render/textures/texture.h"
#include "roads/curbramp.h"
#include "roads/sidewalk.h"
#include "roads/sidewalkpieces.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

// Object flag bits a road adds to the Object defaults.
constexpr uint32_t kRoadFlags = 0x800u | 0x1000u;
// The materials-list line: "Road", "Road Surface", an area.
constexpr int32_t kRoadListGroupText = 7238;
constexpr int32_t kRoadListSurfaceText = 8200;
constexpr int32_t kRoadListAreaUnit = 9;

void SetUpRoadMaterial(ViewMaterial& material, int32_t baseId, const char* folders,
                       int32_t chooserText, const char* texture) {
  // The perspective and plan looks get their own offsets from `baseId`, so one base row gives each
  // view separate property ids.
  material.basePropId = baseId;
  material.perspective.basePropId = baseId + ViewMaterial::kPerspectiveBase;
  material.plan.basePropId = baseId + ViewMaterial::kPlanBase;
  for (ObjectMaterial* look : {&material.perspective, &material.plan}) {
    look->ownerTypeId = Road::TypeId;
    look->libraryFolders = folders;
    look->caption = GetResString(Road::kMaterialText);
    look->chooserText = GetResString(static_cast<uint32_t>(chooserText));
    look->SetTexture(GetTexture(texture, 0), true);
    look->UpdateUVTransform();
  }
}

bool BoxValid(const Box3& box) {
  // Equal limits pass, so a flat box or a single point counts as valid; a NaN limit fails its
  // comparison.
  return box.minX <= box.maxX && box.minY <= box.maxY && box.minZ <= box.maxZ;
}

}  // namespace

// ---- RoadRampMgr ------------------------------------------------------------------------------

void RoadRampMgr::SetHost(Object* owner) {
  host = owner;
  // An owner that is not a Road leaves `road_` null. The manager then reports zero width and
  // height, ignores picks and has no outline.
  road_ = dynamic_cast<Road*>(owner);
}

float RoadRampMgr::GetWidth() {
  if (!road_) return 0.0f;
  // The initial settings give 60 + 12 = 72; with curb type 0 the curb adds nothing and the width
  // is 60.
  return road_->sidewalkWidth + (road_->curbType != 0 ? road_->curbWidth : 0.0f);
}

float RoadRampMgr::GetHeight() { return road_ ? road_->sidewalkHeight : 0.0f; }

void RoadRampMgr::PickHostSurface(PickRecord& pick) {
  if (road_) road_->PickSidewalks(pick);
}

bool RoadRampMgr::GetOutline(Shape*& shape, std::vector<Point3>& points,
                             std::vector<PolylineVertexInfo>& sources) {
  shape = nullptr;
  points.clear();
  sources.clear();
  if (!road_) return false;
  shape = &road_->shape;
  const Polyline& edge = road_->EdgePolyline();
  // `edge` refers to the road's own polyline, so the copies below see what BuildEdgePolyline has
  // just made. Two points are enough for an open line, but a closed one needs three.
  if (road_->GetDirtyBits() != 0 || edge.points.size() < (edge.closed ? 3u : 2u))
    road_->BuildEdgePolyline();
  points = edge.points;
  sources = edge.vertexInfo;
  // BuildEdgePolyline leaves the vertex info empty when its count does not match the points.
  // Resizing fills in default entries, so callers can index both lists alike. True is returned
  // even if the outline came out empty.
  sources.resize(points.size());
  return true;
}

// ---- Edge outline -----------------------------------------------------------------------------

void MergeCloseVertices(std::vector<Point3>& points, std::vector<PolylineVertexInfo>& sources) {
  // With lists of different lengths no vertex counts as a control point, so any close one may go
  // and `sources` is left alone.
  const bool paired = sources.size() == points.size();
  const auto onControl = [&](size_t i) { return paired && sources[i].t == 0.0f; };
  const auto close = [&](size_t a, size_t b) {
    const Point3 d = points[b] - points[a];
    // Compares the squared distance, which needs no root; vertices exactly 1 apart both stay.
    return d.x * d.x + d.y * d.y + d.z * d.z < 1.0f;
  };
  const auto erase = [&](size_t i) {
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    if (paired) sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
  };
  // After an erase `i` stays put, so the kept vertex is measured against its new neighbour. With
  // free vertices at 0, 0.6, 1.2 and 5 along a line, 0.6 goes, and 1.2 then stays because it is
  // 1.2 from 0.
  for (size_t i = 0; i + 1 < points.size() && points.size() >= 3;) {
    const size_t j = i + 1;
    if (!onControl(j) && close(i, j)) {
      erase(j);
    } else if (onControl(j) && !onControl(i) && close(i, j)) {
      erase(i);
    } else {
      ++i;
    }
  }
  if (points.size() > 2 && !onControl(points.size() - 1) && close(points.size() - 1, 0))
    erase(points.size() - 1);
}

// ---- Runs -------------------------------------------------------------------------------------

std::vector<SidewalkRunPoints> FindSidewalkRuns(const std::vector<bool>& flags) {
  std::vector<SidewalkRunPoints> runs;
  const auto n = static_cast<int32_t>(flags.size());
  int32_t k = 0;
  while (k < n && flags[static_cast<size_t>(k)]) ++k;
  if (n == 0) return runs;
  // `k` reached the end without meeting an unflagged edge, so there is no gap to start from and
  // the whole ring is one run.
  if (k == n) {
    SidewalkRunPoints all;
    for (int32_t i = 0; i < n; ++i) all.push_back(i);
    runs.push_back(std::move(all));
    return runs;
  }
  // Walk once round from just after the first unflagged point; each run ends on the point
  // that starts an unflagged edge.
  int32_t a = (k + 1) % n;
  // Flags {1,0,1,0} give k = 1 and a start at 2: the first run is {2,3}, edge 3 is skipped, and
  // the second run {0,1} ends on k, which stops the walk. Starting past a gap keeps a run that
  // crosses index 0 in one piece.
  for (int32_t steps = 0; steps < n;) {
    if (!flags[static_cast<size_t>(a)]) {
      a = (a + 1) % n;
      ++steps;
      continue;
    }
    SidewalkRunPoints run;
    int32_t i = a;
    while (true) {
      run.push_back(i);
      if (i == k || !flags[static_cast<size_t>(i)]) break;
      i = (i + 1) % n;
      ++steps;
    }
    runs.push_back(std::move(run));
    a = i;
    if (a == k) break;
  }
  return runs;
}

// ---- Road -------------------------------------------------------------------------------------

Road::Road(const ObjectRef& handle) : RampedOutline(handle) {
  flags |= kRoadFlags;
  edgeStyle = 2;
  addBorder = false;
  addGrass = false;
  topologyHeight = 0.0f;
  shape.allowHoles = true;
  SetUpRoadMaterial(areaMaterial, kAreaMaterialProp, kSurfaceFolders, Road::kSurfaceChooserText,
                    kSurfaceTexture);
  SetUpRoadMaterial(slabMaterial, kSlabMaterialRow, Sidewalk::kSlabFolders, Road::kSlabChooserText,
                    Sidewalk::kSlabTexture);
  SetUpRoadMaterial(curbMaterial, kCurbMaterialRow, Sidewalk::kCurbFolders, Road::kCurbChooserText,
                    Sidewalk::kCurbTexture);
  // The manager finds the road with a dynamic_cast, which works from this constructor body because
  // the object is already a Road here; during a base constructor it would yield null.
  rampMgr.SetHost(this);
}

Road::~Road() { ClearSidewalks(); }

void Road::TakeValues(const std::vector<Prop>& values) {
  // Every setting below is overwritten, so the initial values in the class do not survive this
  // call. The joint line style is not among them and keeps its value. The casts to int cut off any
  // fraction.
  addSidewalk = GetPropValueFloat(values, kAddSidewalkRow, 0.0f) > 0.0f;
  sidewalkWidth = GetPropValueFloat(values, kWidthRow, 0.0f);
  sidewalkHeight = GetPropValueFloat(values, kHeightRow, 0.0f);
  slabLength = GetPropValueFloat(values, kSlabLengthRow, 0.0f);
  curbWidth = GetPropValueFloat(values, kCurbWidthRow, 0.0f);
  jointType = static_cast<int32_t>(GetPropValueFloat(values, kJointTypeRow, 0.0f));
  curbType = static_cast<int32_t>(GetPropValueFloat(values, kCurbTypeRow, 0.0f));
  edgeStyle = static_cast<int32_t>(GetPropValueFloat(values, kEdgeStyleProp, 0.0f));
  areaMaterial.ApplyPropValues(values);
  slabMaterial.ApplyPropValues(values);
  curbMaterial.ApplyPropValues(values);
  topologyHeight = 0.0f;
  addBorder = false;
  addGrass = false;
}

void Road::InitFromOutline(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                           const std::vector<Prop>& values) {
  shape.SetFromPoints(Matrix::Identity, points, types, true);
  // Switches the flag on for every point first; the end caps are cleared afterwards, as the other
  // order would turn them on again.
  shape.SetPointData(kSidewalkSlot, 1.0f, true);
  TakeValues(values);
  // The outline runs out along one side of the centre line and back along the other: the
  // edges leaving points n/2 - 1 and n - 1 are the end caps, which get no sidewalk.
  if (!shape.curves.empty()) {
    auto& curvePoints = shape.curves[0]->points;
    const size_t n = curvePoints.size();
    // With one point, n / 2 - 1 would wrap round to a huge index. For an outline of 8 points the
    // cleared entries are 3 and 7.
    if (n >= 3) {
      curvePoints[n / 2 - 1].data[kSidewalkSlot] = 0.0f;
      curvePoints[n - 1].data[kSidewalkSlot] = 0.0f;
    }
  }
  MarkDirty(kDirtyFull);
}

void Road::TakeShape(const Shape& source, int32_t sourceTypeId, const std::vector<Prop>& values) {
  // The region keeps the point data of its own kind: another road's flags stay.
  Region::TakeShape(source, sourceTypeId == TypeId ? Region::TypeId : sourceTypeId, {});
  if (sourceTypeId != TypeId) shape.SetPointData(kSidewalkSlot, 1.0f, true);
  // An empty list means "keep the present settings"; reading it would overwrite them all.
  if (!values.empty()) TakeValues(values);
  topologyHeight = 0.0f;
  MarkDirty(kDirtyFull);
}

// ---- Persistence ------------------------------------------------------------------------------

void Road::Save(PersistStream& stream) {
  // Load reads the same items in the same order, with the Region's part last; change the two
  // together.
  slabMaterial.Save(stream);
  curbMaterial.Save(stream);
  stream.WriteInt("AddSidewalk", addSidewalk ? 1 : 0);
  stream.WriteText("JointLineStyle", LineStyleToText(jointLineStyle));
  stream.WriteFloat("SidewalkWidth", sidewalkWidth);
  stream.WriteFloat("SidewalkHeight", sidewalkHeight);
  SaveSlabCurbKeys(stream, {slabLength, jointType, curbType, curbWidth});
  Region::Save(stream);
}

void Road::Load(PersistStream& stream) {
  slabMaterial.Load(stream);
  curbMaterial.Load(stream);
  int32_t flag = 0;
  // A missing key means no sidewalk, although a newly constructed road starts with the setting on.
  addSidewalk = stream.ReadInt("AddSidewalk", flag) && flag > 0;
  LoadJointLineStyle(stream, jointLineStyle);
  const auto number = [&stream](const char* key) {
    float value = 0.0f;
    // A missing, infinite or NaN number becomes 0, not the initial 60 or 6, so no bad value gets
    // into the sidewalk geometry.
    return stream.ReadFloat(key, value) && std::isfinite(value) ? value : 0.0f;
  };
  sidewalkWidth = number("SidewalkWidth");
  sidewalkHeight = number("SidewalkHeight");
  LoadSlabCurbKeys(stream, {slabLength, jointType, curbType, curbWidth}, true);
  Region::Load(stream);
  // Comes after Region::Load so that no height set there remains.
  topologyHeight = 0.0f;
  MarkDirty(kDirtyFull);
}

// ---- Update -----------------------------------------------------------------------------------

void Road::Update() {
  topologyHeight = 0.0f;
  Region::Update();
  // The ramps ask for the edge outline again when they need it.
  edgeOutline_.Clear();
  rampMgr.MarkRampsDirty();
  // While a slider is dragged the old sidewalks stay until the change ends.
  if (IsInChange()) return;
  BuildSidewalks();
  // Has to follow BuildSidewalks, since the whole box takes in the boxes of the new sidewalks.
  UpdateBounds();
}

void Road::BuildEdgePolyline() {
  // Cleared before the checks, so a road without a first curve ends with an empty outline and not
  // a stale one.
  edgeOutline_.Clear();
  if (shape.curves.empty() || !shape.curves[0]) return;
  // Works on a copy: the transform into world position must not move the shape's own points.
  Curve curve = *shape.curves[0];
  curve.Transform(shape.matrix);
  shape.AssignSubObjectIds(curve, 0);
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> sources;
  curve.Tessellate(points, true, &sources);
  MergeCloseVertices(points, sources);
  edgeOutline_.closed = curve.closed;
  edgeOutline_.points = std::move(points);
  if (sources.size() == edgeOutline_.points.size()) edgeOutline_.vertexInfo = std::move(sources);
}

void Road::ClearSidewalks() {
  // The objects are queued in the table instead of being deleted on the spot. Emptying both lists
  // afterwards keeps a later rebuild or the destructor from queueing the same ones twice.
  ObjectTable* table = GetObjectTable();
  for (Sidewalk* sidewalk : sidewalks_)
    if (table) table->QueueDelete(sidewalk);
  for (CurbRamp* ramp : rampCopies_)
    if (table) table->QueueDelete(ramp);
  sidewalks_.clear();
  rampCopies_.clear();
}

namespace {

// An open run that starts or ends on a point of a three-point arc keeps the part of the arc
// inside it: the arc's neighbour outside the run is borrowed while the end segment is split,
// then dropped, and the run's end becomes a corner.
void KeepArcEnds(Curve& part, const Curve& curve, int32_t before, int32_t after) {
  const auto& all = curve.points;
  if (part.points.size() < 2) return;
  if (part.points.front().type == CurvePoint::kArc) {
    part.points.insert(part.points.begin(), all[static_cast<size_t>(before)]);
    // Lifts the id counter past the borrowed point, so a point created by the split cannot take
    // its id: with a borrowed id of 9 the counter becomes at least 10.
    part.nextId = std::max(part.nextId, part.points.front().id + 1);
    part.SplitSegment(1, 0.01f, -1, false, nullptr, nullptr);
    part.points.erase(part.points.begin());
    part.points.front().type = CurvePoint::kCorner;
  }
  if (part.points.back().type == CurvePoint::kArc) {
    part.points.push_back(all[static_cast<size_t>(after)]);
    part.nextId = std::max(part.nextId, part.points.back().id + 1);
    // Picks the segment that ends on the arc point. A run of 5 points has 6 with the borrowed one,
    // so the index is 3, the segment from point 3 to the arc point at 4.
    part.SplitSegment(static_cast<int>(part.points.size()) - 3, 0.5f, -1, false, nullptr, nullptr);
    part.points.pop_back();
    part.points.back().type = CurvePoint::kCorner;
  }
}

}  // namespace

void Road::AddSidewalk(const Curve& curve, const SidewalkRunPoints& run, bool closed) {
  auto* sidewalk = NewObjectOf<Sidewalk>();
  if (!sidewalk) return;
  Curve part;
  part.closed = closed;
  // Starting one below the first id makes the counter come out as kFirstId for an empty run; ids
  // 4, 9 and 6 give 10.
  int32_t highest = Curve::kFirstId - 1;
  for (int32_t index : run) {
    const CurvePoint& point = curve.points[static_cast<size_t>(index)];
    part.points.push_back(point);
    highest = std::max(highest, point.id);
  }
  part.nextId = highest + 1;
  if (!closed && !run.empty()) {
    const auto n = static_cast<int32_t>(curve.points.size());
    // The neighbours wrap round the ring. Adding n first keeps the remainder from going negative:
    // with 8 points, a run starting at 0 has 7 before it, and one ending at 7 has 0 after it.
    KeepArcEnds(part, curve, (run.front() + n - 1) % n, (run.back() + 1) % n);
  }
  sidewalk->SetupFromRoad(part, closed, slabMaterial, curbMaterial, sidewalkWidth, sidewalkHeight,
                          slabLength, jointType, jointLineStyle, curbType, curbWidth,
                          topologyHeight);
  sidewalks_.push_back(sidewalk);
}

void Road::BuildSidewalks() {
  // Done before the setting is looked at, so turning sidewalks off also removes the existing ones.
  ClearSidewalks();
  if (!addSidewalk) return;
  for (size_t c = 0; c < shape.curves.size(); ++c) {
    const Curve& source = *shape.curves[c];
    if (!source.closed || source.points.size() < 2) continue;
    Curve curve = source;
    curve.Transform(shape.matrix);
    std::vector<bool> flags;
    for (const CurvePoint& point : curve.points) flags.push_back(EdgeHasSidewalk(point));
    const std::vector<SidewalkRunPoints> runs = FindSidewalkRuns(flags);
    // The size alone does not prove a full ring: flags {1,1,0,1} give the single run {3,0,1,2},
    // which holds all four points yet must stay open at edge 2. Hence the extra test of the flags.
    const bool all = runs.size() == 1 && runs[0].size() == flags.size() &&
                     std::all_of(flags.begin(), flags.end(), [](bool on) { return on; });
    for (const SidewalkRunPoints& run : runs)
      if (all || run.size() > 1) AddSidewalk(curve, run, all);
  }
  for (Sidewalk* sidewalk : sidewalks_) {
    // The sidewalk is updated once before the ramps are copied onto it and again after the change
    // ends, so the last update runs with the copies in place.
    sidewalk->BeginChange();
    sidewalk->Update();
    rampMgr.CopyRampsTo(sidewalk, rampCopies_);
    sidewalk->EndChange();
    sidewalk->Update();
  }
}

void Road::UpdateBounds() {
  Region::UpdateBounds();
  wholeBox_ = Box3{};
  for (const Point3& p : shape.outline.points) wholeBox_.AddPoint(p);
  // Without sidewalks, or with an invalid area box, the whole box stays at the plain outline.
  if (!addSidewalk || !BoxValid(bounds)) return;
  // The initial settings give 12 + 60 + 2 = 74 on every side. The curb width counts whatever the
  // curb type is. The growth is applied in place, so it relies on Region::UpdateBounds having set
  // the box afresh.
  const float d = curbWidth + sidewalkWidth + 2.0f;
  bounds.minX -= d;
  bounds.minY -= d;
  bounds.minZ -= d;
  bounds.maxX += d;
  bounds.maxY += d;
  bounds.maxZ += d;
  for (Sidewalk* sidewalk : sidewalks_) {
    const Box3 box = sidewalk->GetBox3();
    if (!BoxValid(box)) continue;
    wholeBox_.AddPoint({box.minX, box.minY, box.minZ});
    wholeBox_.AddPoint({box.maxX, box.maxY, box.maxZ});
  }
}

void Road::ComputeCellRect() {
  Region::ComputeCellRect();
  UpdateBounds();
}

// ---- Drawing and picks ------------------------------------------------------------------------

void Road::Draw() {
  Region::Draw();
  for (Sidewalk* sidewalk : sidewalks_) sidewalk->Draw();
}

// This and the next two methods call no Region version, so only the sidewalks contribute here.
void Road::DrawSorted() {
  for (Sidewalk* sidewalk : sidewalks_) sidewalk->DrawSorted();
}

void Road::QueuePlanShadows(PlanShadows& shadows) {
  for (Sidewalk* sidewalk : sidewalks_) sidewalk->QueuePlanShadows(shadows);
}

void Road::QueueGrassBlocker() {
  for (Sidewalk* sidewalk : sidewalks_) sidewalk->QueueGrassBlocker();
}

void Road::PickSidewalks(PickRecord& pick) {
  // The callback is held back because a sidewalk's hit would reach it before Pick has put the road
  // in as the hit object. It is restored afterwards for the caller.
  const PickRecord::HitCallback callback = pick.hitCallback;
  pick.hitCallback = nullptr;
  for (Sidewalk* sidewalk : sidewalks_) sidewalk->Pick(pick);
  pick.hitCallback = callback;
}

void Road::Pick(PickRecord& pick) {
  Region::Pick(pick);
  // Taken after the area's own pick, so a sidewalk wins only when it is strictly nearer: with the
  // area at 120, a sidewalk at 118 triggers the second report and one at 125 does not.
  const float before = pick.bestDistance;
  PickSidewalks(pick);
  // A click on a sidewalk selects the road.
  if (pick.bestDistance < before) {
    pick.hitObject = this;
    if (pick.hitCallback) pick.hitCallback(pick);
  }
}

void Road::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name = GetResString(kNameText);
}

// ---- Ramps and point edits --------------------------------------------------------------------

void Road::ListAttached(std::vector<Object*>& out, int32_t id) { rampMgr.CollectRamps(out, id); }

void Road::CollectModels(std::vector<Model*>& models) {
  for (Sidewalk* sidewalk : sidewalks_) sidewalk->CollectModels(models);
}

void Road::AddToMaterialList(MaterialList& list) {
  // The absolute value makes the listed area independent of the direction in which the outline was
  // drawn.
  const float area = std::fabs(GetPolygonAreaXZ(shape.outline.points));
  list.AddMaterialListItem(*this, kRoadListGroupText, kRoadListSurfaceText,
                           areaMaterial.perspective.TextureName(), area, kRoadListAreaUnit, 0.0f);
}

bool Road::RefreshTexture(std::string_view textureName) {
  // Each pair is asked on its own: both may show the same picture.
  const bool area =
      areaMaterial.RefreshTexture(textureName) || borderMaterial.RefreshTexture(textureName);
  const bool band =
      slabMaterial.RefreshTexture(textureName) || curbMaterial.RefreshTexture(textureName);
  if (area || band) MarkDirty(kDirtyFull);
  return area || band;
}

ControlCreator& GetCreatorRoad() {
  // Built on the first call and shared by later ones, so the reference handed out stays valid
  // while the program runs.
  static KindCreator<Road> creator("Road");
  return creator;
}

}  // namespace caldrix
