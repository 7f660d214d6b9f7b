#include "walls/fenceline.h"

#include <algorithm>
#include <cmath>

#include "foundation/curves/curve.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/stringtable.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/pivotmoves.h"
#include "objects/sceneservices.h"
#include "render/device/renderpass.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"
#include "walls/fencebays.h"
#include "walls/gatehosting.h"

namespace caldrix {

namespace {

// A vertical move that ends this close to zero elevation lands on zero.
constexpr float kElevationSnap = 6.0f;
// Outlines whose box is thinner than this in plan built nothing.
constexpr float kEmptyExtent = 1e-5f;

}  // namespace

FenceLine::FenceLine(const ObjectRef& handle, std::string_view modelPrefix, int32_t gateTypeId,
                     int32_t nameText)
    : Object(handle), gateTypeId_(gateTypeId), nameText_(nameText) {
  model_ = NewFenceModel(modelPrefix);
  selection_ = NewFenceModel("sel" + std::string(modelPrefix));
  flags |= kCapAbsoluteHeight;
  SetUpOutline();
}

// Release runs while both models still exist; the unique_ptr members delete them after this body.
FenceLine::~FenceLine() {
  model_->Release();
  selection_->Release();
}

// StartLine and TakeLine call this again after refilling the outline, so these two settings hold
// whatever the refill did to them.
void FenceLine::SetUpOutline() {
  outline.heightSlot = -1;
  outline.allowHoles = false;
}

// ---- Gates ------------------------------------------------------------------------------

void FenceLine::AddGate(Object& gate) {
  // A gate already listed returns early, so attaching it again neither doubles the handle nor
  // causes a rebuild.
  if (std::find(gates.begin(), gates.end(), gate.handle) != gates.end()) return;
  gates.push_back(gate.handle);
  if (!IsInChange() && !gate.IsInChange()) MarkDirty(kDirtyFull);
}

void FenceLine::RemoveGate(Object& gate) {
  const auto found = std::find(gates.begin(), gates.end(), gate.handle);
  if (found == gates.end()) return;
  gates.erase(found);
  // While the fence or the gate is in a change, the list is updated but the fence is not marked
  // here.
  if (!IsInChange() && !gate.IsInChange()) MarkDirty(kDirtyFull);
}

// Appends to the caller's list without clearing it, and skips gates that list already holds.
// Handles that no longer resolve to the fence's gate kind are passed over but stay in `gates`;
// RefreshGateList is what drops them.
void FenceLine::ListAttached(std::vector<Object*>& out, int32_t /*id*/) {
  ObjectTable* table = GetObjectTable();
  if (!table) return;
  for (const ObjectRef& ref : gates) {
    if (ref.Index < 0) continue;
    Object* gate = dynamic_cast<Object*>(table->Resolve(ref, gateTypeId_));
    if (gate && gate->IsKindOf(gateTypeId_) && std::find(out.begin(), out.end(), gate) == out.end())
      out.push_back(gate);
  }
}

// The list is rebuilt from what ListAttached resolves, which removes dead and doubled handles in
// one step and keeps the order of the rest.
void FenceLine::RefreshGateList(uint32_t fenceDirtyBit) {
  std::vector<ObjectRef> live;
  std::vector<Object*> attached;
  ListAttached(attached, -1);
  for (Object* gate : attached) {
    live.push_back(gate->handle);
    gate->MarkDirty(fenceDirtyBit);
  }
  gates = std::move(live);
}

float FenceLine::FindGateAttachment(const Point3& point, SnapEngine* snap,
                                    GateAttachment* attachment, Point3* at) {
  return FindOutlineAttachment(*this, outline, point, snap, attachment, at);
}

// Setting a gate's own matrix again looks idle, but a gate's SetXform looks for the nearest point
// on its fence, so this renews the attachment after points came or went. The gates are collected
// first so that the loop does not walk `gates` while they reattach.
void FenceLine::ReplaceGates() {
  std::vector<Object*> live;
  ListAttached(live, -1);
  for (Object* gate : live) gate->SetXform(gate->GetXform());
}

// The base class changes the points first; ReplaceGates before that would fit the gates to the old
// line. The other three point edits keep the same order.
int32_t FenceLine::InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) {
  const int32_t made = Object::InsertShapePoint(position, id, undo);
  ReplaceGates();
  MarkDirty(kDirtyFull);
  return made;
}

void FenceLine::UndoInsertShapePoint(const PropExtra& undo) {
  Object::UndoInsertShapePoint(undo);
  ReplaceGates();
  MarkDirty(kDirtyFull);
}

void FenceLine::DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                                  std::vector<PropExtra>& undo) {
  Object::DeleteShapePoints(entries, undo);
  ReplaceGates();
  MarkDirty(kDirtyFull);
}

void FenceLine::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  Object::UndoDeleteShapePoints(undo);
  ReplaceGates();
  MarkDirty(kDirtyFull);
}

// ---- Heights and building ---------------------------------------------------------------

void FenceLine::StartLine(const std::vector<Point3>& points, const std::vector<Prop>& values) {
  outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0), false);
  SetUpOutline();
  TakeCreationValues(values);
  MarkDirty(kDirtyFull);
}

// The outline is a copy, so mending the end and dropping holes leave `source` untouched. Empty
// `values` keep the current settings.
void FenceLine::TakeLine(const Shape& source, const std::vector<Prop>& values,
                         void (*mendEnd)(Curve&)) {
  outline.CopyFrom(source, 0);
  outline.RemoveHoles();
  SetUpOutline();
  if (!outline.curves.empty()) mendEnd(*outline.curves[0]);
  outline.SetPointType(0, true);
  if (!values.empty()) TakeCreationValues(values);
  MarkDirty(kDirtyFull);
}

void FenceLine::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = nameText_;
  name = GetResString(nameText_);
}

bool FenceLine::IsClosed() const {
  if (outline.curves.empty()) return false;
  const std::vector<CurvePoint>& points = outline.curves[0]->points;
  // Three points are the least for a closed line, since the last one repeats the first. The
  // comparison is in the outline's own space, so moving the fence does not affect it.
  return points.size() > 2 &&
         Point3::IsNear(points.front().position, points.back().position, 1e-5f);
}

void FenceLine::UpdateHeights(float drapeElevation) {
  outline.SetPointType(0, true);
  // An outline without points yields the elevation instead of the huge starting value.
  const auto lowest = [this] {
    float low = 9999999.0f;
    for (const Point3& p : outline.outline.points) low = std::min(low, p.y);
    return outline.outline.points.empty() ? elevation : low;
  };
  if (IsAbsoluteHeight()) {
    outline.UpdatePolyline(5, elevation);
    baseHeight = lowest();
    return;
  }
  // Two passes: the first lays the line `drapeElevation` above the ground only to find its lowest
  // point, the second lays it on the ground with that height as the floor. With ground at 10, 11
  // and 15 and a drape of 3, the lowest is 13, and the line ends at 13, 13 and 15.
  outline.UpdatePolyline(2, std::max(drapeElevation, 0.0f));
  baseHeight = lowest();
  outline.UpdatePolyline(2, 0.0f, Curve::kNoValue, false, baseHeight);
}

std::vector<Point3> FenceLine::PlacedPoints() const {
  std::vector<Point3> points;
  if (outline.curves.empty()) return points;
  for (const CurvePoint& point : outline.curves[0]->points) points.push_back(point.position);
  if (!points.empty())
    outline.matrix.TransformPoints(points.data(), static_cast<int>(points.size()));
  return points;
}

void FenceLine::AddPlaceholderIfEmpty(const std::vector<Point3>& points) {
  const Box3& box = model_->GetBounds();
  // Both plan extents must be thin. A straight fence 120 long along x may have no depth in z and
  // still counts as built.
  const bool empty =
      box.IsEmpty() || (box.maxX - box.minX < kEmptyExtent && box.maxZ - box.minZ < kEmptyExtent);
  if (!empty || points.empty()) return;
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return;
  AddPlaceholderBox(*model_, *scene, points.front());
  AddPlaceholderBox(*selection_, *scene, points.front());
  model_->MarkDirty();
  selection_->MarkDirty();
}

// ---- Drawing and picking ----------------------------------------------------------------

void FenceLine::Draw() {
  model_->Draw(this);
  if (ShowsEditMarkers()) DrawOutline(*this, outline);
}

void FenceLine::DrawSorted() { model_->DrawSorted(this); }

void FenceLine::QueuePlanShadows(PlanShadows& /*shadows*/) { model_->Draw(this); }

Box2 FenceLine::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

void FenceLine::Pick(PickRecord& pick) {
  // The tests do not exclude each other: each one whose mode fits runs, and the built model is
  // tested in every mode.
  if (pick.mode == 1 && CurrentPass()) PickNearOutline(pick, *this, outline.outline);
  if (pick.mode == 1 || pick.mode == 3) selection_->Pick(pick, this);
  model_->Pick(pick, this);
}

void FenceLine::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void FenceLine::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

Box3 FenceLine::GetBox3() {
  Box3 box = model_->GetBounds();
  std::vector<Point3> placed;
  outline.GetTransformedPoints(placed);
  for (const Point3& p : placed) box.AddPoint(p);
  return box;
}

// ---- Moves ------------------------------------------------------------------------------

void FenceLine::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

Point3 FenceLine::GetPivot() { return BoxPivot(GetBox3(), outline.matrix, elevation); }

void FenceLine::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                              bool vertical, bool snap) {
  const Matrix m = MoveByElevation(start, startPosition.y, delta, vertical, snap,
                                   {kMaxElevation, kElevationSnap}, elevation);
  // The lower limit is applied after the move has set the elevation. SetXform then runs for
  // vertical moves too, because it marks the fence dirty.
  if (vertical && !IsAbsoluteHeight()) elevation = std::max(elevation, 0.0f);
  SetXform(m);
}

// Hidden fences are skipped only when the function gathers the fences itself; a list from the
// caller is used as it is, apart from null entries. `nearest` is filled even when the result is
// false, so callers must check the result first.
bool FindNearestFenceAttachment(const std::vector<FenceLine*>* fences, int32_t typeId,
                                const Point3& point, SnapEngine* snap, float maxDistance,
                                GateAttachment& nearest) {
  std::vector<FenceLine*> visible;
  if (!fences) {
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      for (Object* object : scene->Objects().UpdateOrder())
        if (auto* fence = dynamic_cast<FenceLine*>(object);
            fence && fence->IsKindOf(typeId) && !(fence->flags & Object::kHidden))
          visible.push_back(fence);
    fences = &visible;
  }
  bool found = false;
  float best = 0.0f;
  for (FenceLine* fence : *fences) {
    if (!fence) continue;
    GateAttachment where;
    const float d = fence->FindGateAttachment(point, snap, &where, nullptr);
    // The first fence is taken at any distance and a tie keeps the earlier one. With distances 30,
    // 12 and 12 the second wins, and a `maxDistance` of 12 still gives false because the limit
    // itself is excluded.
    if (!found || d < best) {
      best = d;
      nearest = where;
      found = true;
    }
  }
  return found && best < maxDistance;
}

}  // namespace caldrix
