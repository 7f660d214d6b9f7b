/*
 * Sweeps a plan outline, stood upright, along a second curve, the path, whose points carry a
 * height and a scale in percent. Update copies the outline's matrix to the path, turns the path
 * into a rail and the outline's curves into sections about their plan centre, and gives both to
 * the mesh builder. Edits, loading and undo change the two shapes and mark the loft dirty for the
 * next build. Point editing reaches one shape at a time, found either through editTarget or
 * through the shape index inside a point's id.
 */
#include "solids/loft.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "mesh/meshbuilder.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "outline/shapesubobjectinfo.h"
#include "persist/persiststream.h"
#include "scene/scene.h"
#include "solids/loftpage.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kPathText = 9552;
constexpr uint32_t kPathClosedText = 6265;
constexpr uint32_t kPathCurveTypesText = 6121;
constexpr uint32_t kScaleText = 6588;
constexpr float kPathHeightLimit = 600.0f;
// A section point's id keeps the point's index in its low bits.
constexpr int32_t kPointIndexMask = 0xFFFF;

// Works only while the points still lie in plan: once stood up, a section's normal has no y part
// to test.
bool SectionFacesUp(const std::vector<Point3>& points) {
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  return plane.b > 0.0f;
}

// A plan point (x, z) as a point of the upright section about the plan centre (cx, cz).
void StandUp(std::vector<Point3>& points, float cx, float cz) {
  // Plan x becomes the sideways offset and plan z the height: about the centre (10, 20), the point
  // (13, 25) becomes (3, 5, 0).
  for (Point3& p : points) p = {p.x - cx, p.z - cz, 0.0f};
}

// The limits are the same ones the constructor gives the path, so the panel and the point data
// agree on the range.
Prop PathHeightRow(float value) {
  return Prop::MakeFloat(Loft::kPathHeightRow, GeomObj::kLengthUnit, value, 0, -kPathHeightLimit,
                         kPathHeightLimit, GetResString(GeomObj::kHeightText), -240.0f, 240.0f);
}

Prop PathScaleRow(float value) {
  return Prop::MakeFloat(Loft::kPathScaleRow, 0, value, 0, 1.0f, 500.0f, GetResString(kScaleText));
}

// The negated test also catches NaN. Anything below 1 counts as full size and is not raised to 1
// percent, so 0 gives 1.0, 50 gives 0.5 and 900 is held to 5.0.
float ScaleOf(float percent) {
  if (!(percent >= 1.0f)) percent = 100.0f;
  return std::min(percent, 500.0f) / 100.0f;
}

class CreatorLoft : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Loft(handle); }
  int32_t GetTypeId() const override { return Loft::TypeId; }
  const char* GetTypeName() const override { return "Loft"; }
  void BuildPropTemplate() override {
    if (!GetPropTemplate(Loft::TypeId).empty()) return;
    std::vector<Prop>& props = StartSolidTemplate(Loft::TypeId, Loft::kLabelText);
    // Update zeroes Angles on every build, so a loft has no use for rotation rows.
    for (int32_t id : {GeomObj::kRotateXRow, GeomObj::kRotateYRow, GeomObj::kRotateZRow})
      RemoveRowOf(props, id);
    // The material rows take the ids that the constructor also gives the object, so a value set in
    // the template and the loft's own row go by the same number.
    for (const auto& [from, to] : {std::pair{GeomObj::kMaterialGroupRow, Loft::kMaterialGroupRow},
                                   std::pair{GeomObj::kMaterialRow, Loft::kMaterialRow}}) {
      const int index = FindPropIndex(props, from);
      if (index >= 0) props[static_cast<size_t>(index)].id = to;
    }
    props.push_back(Prop::MakeCheck(Loft::kCapsRow, 1, GetResString(OutlineSolid::kCapsText), "0"));
    OutlineSolid::AppendTemplateEditingRows(props, Loft::kRows, 1);
    RegisterPropTemplate(Loft::TypeId, &props);
  }
};

}  // namespace

Loft::Loft(const ObjectRef& handle) : OutlineSolid(handle, TypeId, kLabelText, kRows) {
  materialGroupRow_ = kMaterialGroupRow;
  material.basePropId = kMaterialRow;
  path.heightSlot = kHeightSlot;
  path.minHeight = -kPathHeightLimit;
  path.maxHeight = kPathHeightLimit;
  path.dataModes[kScaleSlot] = 1;
}

// A loft without a path counts as open; the empty test also guards the access to curves[0].
bool Loft::IsPathClosed() const { return !path.curves.empty() && path.curves[0]->closed; }

void Loft::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& kinds,
                          bool closed) {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  AddCaps = TemplateNumber(props, kCapsRow) > 0.0f;
  outline.SetFromPoints(Matrix::Identity, points, kinds, closed);
  Place({0.0f, 0.0f, 0.0f}, props);
  // Comes last because the default path is measured from the outline set above.
  MakeDefaultPath();
}

// Lays a straight, open path from the outline's centre along +z, three times as long as the larger
// plan side: an outline of 20 by 10 gets a path of 60. Its points start at full scale and height
// 0.
void Loft::MakeDefaultPath() {
  // The bounds are those of the polyline, so it has to be brought up to date before they are read.
  outline.UpdatePolyline(0, 0.0f);
  const Box3& bounds = outline.outline.GetBounds();
  // An outline without extent gives neither a centre nor a length, so the path stays as it was.
  if (bounds.IsEmpty()) return;
  const Point3 c{(bounds.minX + bounds.maxX) / 2, (bounds.minY + bounds.maxY) / 2,
                 (bounds.minZ + bounds.maxZ) / 2};
  const float length = 3.0f * std::max(bounds.maxX - bounds.minX, bounds.maxZ - bounds.minZ);
  path.SetFromPoints(Matrix::Identity, {c, {c.x, c.y, c.z + length}}, {0, 0}, false);
  path.SetPointData(kScaleSlot, 100.0f, true);
  path.SetPointData(kHeightSlot, 0.0f, true);
  MarkDirty(kDirtyFull);
}

// Operation 3 accepts any loft as its first operand. Otherwise the section must be closed, and the
// ends must either meet, on a closed path, or be capped.
bool Loft::IsClosedSolid(int32_t operation, bool first) {
  if (operation == 3 && first) return true;
  return IsOutlineClosed() && (IsPathClosed() || AddCaps);
}

// ---- Persistence ----------------------------------------------------------------------

void Loft::Save(PersistStream& stream) {
  GeomObj::Save(stream);
  stream.WriteInt("AddCaps", AddCaps ? 1 : 0);
  // The outline goes before the path, the order in which Load reads them back; change both methods
  // together.
  outline.SaveCurves(stream);
  path.SaveCurves(stream);
}

void Loft::Load(PersistStream& stream) {
  GeomObj::Load(stream);
  int32_t flag = 0;
  // AddCaps keeps its present value when the stream yields none.
  if (stream.ReadInt("AddCaps", flag)) AddCaps = flag > 0;
  outline.LoadCurves(stream);
  path.LoadCurves(stream);
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------

void Loft::GetProps(std::vector<Prop>& props) {
  PutKindTitle(props);
  GeomObj::GetProps(props);
  RemoveRotationRows(props);
  PutProp(props, ClosedRow());
  PutProp(props, CapsRow());
  PutEditingRows(props, "Loft");
  // The path's rows go before the information group.
  std::vector<Prop> pathRows;
  pathRows.emplace_back(kPathGroupRow, GetResString(kPathText), Prop::kGroup, "0", "Loft");
  pathRows.push_back(
      Prop::MakeCheck(kPathClosedRow, IsPathClosed() ? 1 : 0, GetResString(kPathClosedText), "0"));
  pathRows.emplace_back(kPathEditPointsRow, GetResString(kEditPointsText), Prop::kToggle);
  pathRows.push_back(Prop::MakeInt(kPathPointTypeRow, path.GetCommonPointType(), Prop::kCurveType,
                                   GetResString(kPathCurveTypesText), "1"));
  pathRows.push_back(PathHeightRow(path.GetCommonPointData(kHeightSlot)));
  pathRows.push_back(PathScaleRow(path.GetCommonPointData(kScaleSlot)));
  const int info = FindPropIndex(props, kInfoGroupRow);
  // Without an information group the rows go to the end of the list.
  props.insert(info >= 0 ? props.begin() + info : props.end(), pathRows.begin(), pathRows.end());
}

void Loft::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // Stays true for the closed row. The point setters overwrite it with their own result, so an
  // edit that alters nothing causes no rebuild.
  bool changed = true;
  if (id == kPathClosedRow) {
    if (path.curves.empty()) return;
    // Holes need a closed curve around them, so they are removed before the path is opened.
    if (ParseCInteger(value) < 1) path.RemoveHoles();
    path.curves[0]->closed = ParseCInteger(value) > 0;
  } else if (id == kPathPointTypeRow) {
    changed = path.SetPointTypeFromText(value, extra);
  } else if (id == kPathHeightRow) {
    changed = path.SetPointDataFromText(kHeightSlot, value, extra);
  } else if (id == kPathScaleRow) {
    changed = path.SetPointDataFromText(kScaleSlot, value, extra);
  } else {
    OutlineSolid::SetProp(id, value, extra);
    return;
  }
  if (changed) MarkDirty(kDirtyFull);
}

void Loft::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // The path's readers take the extra data by reference, so a local one stands in when the caller
  // passes null. The base still receives the caller's own pointer.
  PropExtra scratch;
  PropExtra& side = extra ? *extra : scratch;
  if (id == kPathClosedRow) {
    value = IsPathClosed() ? "1" : "0";
  } else if (id == kPathPointTypeRow) {
    path.GetPointTypeText(value, side);
  } else if (id == kPathHeightRow) {
    path.GetPointDataText(kHeightSlot, value, side);
  } else if (id == kPathScaleRow) {
    path.GetPointDataText(kScaleSlot, value, side);
  } else {
    OutlineSolid::GetProp(id, value, extra);
  }
}

PropDlg* Loft::CreatePropDlg(const std::vector<Object*>& selection) {
  return new LoftPropDlg(selection);
}

// ---- Building -------------------------------------------------------------------------

void Loft::Update() {
  Angles = {};
  // The path has no placement of its own; it follows the outline's, and must do so before its
  // polyline is built below.
  path.matrix = outline.matrix;
  outline.UpdatePolyline(0, 0.0f);
  ModelPart& part = ResetModel("Loft");
  const Box3& plan = outline.outline.GetBounds();
  const bool closed = IsOutlineClosed();
  if (!plan.IsEmpty() && !path.curves.empty()) {
    const float cx = (plan.minX + plan.maxX) / 2;
    const float cy = (plan.minY + plan.maxY) / 2;
    const float cz = (plan.minZ + plan.maxZ) / 2;
    Pos = {cx, 0.0f, cz};

    // The rail: the path's first curve at its points' heights above the section's middle.
    path.UpdatePolyline(0, cy + Elevation);
    const bool pathClosed = IsPathClosed();
    // A copy, because the winding, the ids and the transform that follow must not reach the stored
    // path.
    Curve rail = *path.curves[0];
    if (pathClosed) rail.SetWinding(1);
    // Numbered after any change of winding, so that the index read back from sourceId below
    // matches the order of rail.points.
    path.AssignSubObjectIds(rail, 0);
    Matrix placeRail = path.matrix;
    // UpdateTransform lifts the whole model by Elevation, so it is taken off the rail here;
    // otherwise it would count twice.
    placeRail.TranslateXYZ(0.0f, -Elevation, 0.0f);
    rail.Transform(placeRail);
    std::vector<Point3> railPoints;
    std::vector<PolylineVertexInfo> railInfo;
    rail.Tessellate(railPoints, true, &railInfo);
    std::vector<uint8_t> railSharp;
    GetCornerFlags(railInfo, railSharp);

    // The section's scale at each rail vertex, linear along each segment.
    const CurvePointList& pts = rail.points;
    const int count = static_cast<int>(pts.size());
    // One entry for each rail vertex, starting at full size, which is what a vertex without a
    // usable source point keeps.
    std::vector<float> scales(railPoints.size(), 1.0f);
    for (size_t k = 0; k < railInfo.size(); ++k) {
      const int i = railInfo[k].sourceId < 0 ? -1 : (railInfo[k].sourceId & kPointIndexMask);
      if (i < 0 || i >= count) continue;
      // The last point blends towards the first on a closed path and towards itself on an open
      // one. With four points, point 3 pairs with 0 or with 3.
      const int next = i + 1 < count ? i + 1 : (pathClosed ? 0 : i);
      const float a = pts[i].data[kScaleSlot];
      const float b = pts[next].data[kScaleSlot];
      // The blend is done in percent, and ScaleOf limits the result: from 100 to 200 at t = 0.25
      // gives 125 percent, a scale of 1.25.
      scales[k] = ScaleOf(a + (b - a) * railInfo[k].t);
    }

    // Caps need a section that encloses an area and a path with free ends.
    const bool caps = AddCaps && closed && !pathClosed;
    // With the ends left open the inside of the walls can be seen, so they get both faces.
    const bool doubleSided = !pathClosed && !caps;
    // Each curve stood up, the outline anticlockwise seen from above and its holes the other
    // way. A closed rail sweeps the outline only.
    const size_t curveCount =
        pathClosed ? std::min<size_t>(1, outline.curves.size()) : outline.curves.size();
    std::vector<std::vector<Point3>> sections(curveCount);
    std::vector<std::vector<uint8_t>> sharps(curveCount);
    std::vector<bool> curveClosed(curveCount);
    for (size_t c = 0; c < curveCount; ++c) {
      Curve copy = *outline.curves[c];
      copy.Transform(outline.matrix);
      std::vector<PolylineVertexInfo> info;
      copy.Tessellate(sections[c], false, &info);
      GetCornerFlags(info, sharps[c]);
      // Winding has a meaning only for a closed curve of three points or more, and it has to be
      // tested before StandUp tips the points out of plan.
      if (copy.closed && closed && sections[c].size() >= 3 &&
          SectionFacesUp(sections[c]) != (c == 0)) {
        std::reverse(sections[c].begin(), sections[c].end());
        // The flags run parallel to the points; left in the old order they would mark the wrong
        // corners as sharp.
        std::reverse(sharps[c].begin(), sharps[c].end());
      }
      StandUp(sections[c], cx, cz);
      curveClosed[c] = copy.closed;
    }
    // The ends are capped once, from the very rings the walls start and stop on, so the cap
    // of a holed section is a ring and shares every edge with the walls.
    MeshBuilder builder(true);
    for (size_t c = 0; c < curveCount; ++c) {
      // With one hole, the first call gets both sections and makes the caps, and the second gets
      // an empty list and adds only the hole's walls.
      builder.AddLoft(c == 0 ? sections : std::vector<std::vector<Point3>>{}, sections[c],
                      sharps[c], curveClosed[c], railPoints, railSharp, pathClosed, scales,
                      caps && c == 0, kTextureScale, doubleSided);
    }
    EmitMesh(builder, part);
  }
  const Box3& built = model().GetBounds();
  if (built.IsEmpty() || (built.maxX - built.minX < 1e-5f && built.maxZ - built.minZ < 1e-5f)) {
    auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
    // The box stands at the outline's first point, so a loft with no outline points gets none.
    if (scene && !outline.outline.points.empty())
      AddPlaceholderBox(model(), *scene, outline.outline.points.front());
  }
  UpdateTransform();
}

void Loft::UpdateTransform() {
  ModelPart* root = model().Root();
  Matrix m;
  m.TranslateXYZ(0.0f, Elevation, 0.0f);
  root->SetLocalTransform(m);
  const Box3& bounds = model().GetBounds();
  // Elevation 10 with a lowest point at 4 gives 6. An empty model has no lowest point and keeps
  // Elevation itself.
  restElevation = bounds.IsEmpty() ? Elevation : Elevation - bounds.minY;
  MarkDirty(kDirtyFull);
}

void Loft::Draw() {
  GeomObj::Draw();
  if (!ShowsEditMarkers()) return;
  // Markers only on the outline being edited: a click on the other's points would edit it.
  DrawOutline(*this, outline, editTarget != kEditPath);
  // The path is drawn only for a selected loft, a stricter test than the outline's.
  if (!IsSelected() || path.curves.empty()) return;
  // Update left this polyline raised by the section's middle height as well; it is laid again at
  // Elevation alone for drawing.
  path.UpdatePolyline(0, Elevation);
  if (path.outline.points.size() >= 2) DrawOutline(*this, path, editTarget == kEditPath);
}

// ---- Point editing --------------------------------------------------------------------

Shape* Loft::GetShape() {
  // The target outlives point editing when the page is left open; the section is the
  // loft's outline for everything else (taking it over, plan outlines).
  const bool pathEdited = editTarget == kEditPath && GetSceneServices().GetSubObjectMode();
  return pathEdited ? &path : &outline;
}

// Goes by the id and ignores editTarget, so a point is found in its own shape even after the
// target has changed.
Shape* Loft::GetShapeOf(int32_t id) { return SubObjectId::ShapeIndex(id) != 0 ? &path : &outline; }

// Clears both shapes, whichever is being edited, so no selected point lingers on the other one.
void Loft::ClearSubSelection() {
  outline.selection.clear();
  path.selection.clear();
}

bool Loft::RestoreSubObject(ShapeSubObjectInfo& info) {
  if (!GetShapeOf(info.id)->RestoreSubObject(info)) return false;
  MarkDirty(kDirtyFull);
  return true;
}

void Loft::ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                          ShapeSubObjectInfo& result, bool rotateHandles) {
  // The shape comes from the starting record's id, so a drag stays with the shape it began on.
  GetShapeOf(start.id)->MoveSubObject(move, start, result, rotateHandles);
  MarkDirty(kDirtyFull);
}

// The undo records name their points; each outline ignores the other's.
void Loft::UndoInsertShapePoint(const PropExtra& undo) {
  outline.UndoInsertPoint(undo);
  path.UndoInsertPoint(undo);
  MarkDirty(kDirtyFull);
}

void Loft::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  outline.UndoDeletePoints(undo);
  path.UndoDeletePoints(undo);
  MarkDirty(kDirtyFull);
}

// ---- Outlines -------------------------------------------------------------------------

void Loft::TakeShape(const Shape& shape, int32_t sourceTypeId, const std::vector<Prop>& values) {
  outline.UpdatePolyline(0, 0.0f);
  // Copied, not referenced, because the base call below replaces the outline these bounds belong
  // to.
  const Box3 old = outline.outline.GetBounds();
  OutlineSolid::TakeShape(shape, sourceTypeId, values);
  if (path.curves.empty()) {
    MakeDefaultPath();
    return;
  }
  if (old.IsEmpty()) return;
  outline.BakeMatrix();
  outline.UpdatePolyline(0, 0.0f);
  const Box3& now = outline.outline.GetBounds();
  if (now.IsEmpty()) return;
  Matrix shift;
  // Moves the new outline's plan centre onto the old one's: old x from 0 to 10 and new x from 20
  // to 40 give (10 - 60) / 2 = -25, which takes the centre from 30 to 5. Heights are left alone.
  shift.TranslateXYZ((old.minX + old.maxX - now.minX - now.maxX) / 2, 0.0f,
                     (old.minZ + old.maxZ - now.minZ - now.maxZ) / 2);
  outline.Transform(shift);
  // Update copies the outline's matrix to the path, so a shift left in the matrix would carry the
  // path along with it.
  outline.BakeMatrix();
  MarkDirty(kDirtyFull);
}

// Both shapes take the same matrix, which keeps the path in its place relative to the section.
void Loft::TransformShape(const Matrix& matrix) {
  outline.Transform(matrix);
  path.Transform(matrix);
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorLoft() {
  static CreatorLoft creator;
  return creator;
}

}  // namespace caldrix
