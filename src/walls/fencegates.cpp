#include <algorithm>
#include <cmath>

#include "foundation/curves/curve.h"
#include "foundation/polylines/polylinemeasure.h"
#include "objects/objecttable.h"
#include "scene/groundheight.h"
#include "walls/fence.h"
#include "walls/fencebays.h"
#include "walls/fencegate.h"

namespace caldrix {

namespace {

// A gate keeps this much more than half its model's width from the fence's ends.
constexpr float kGateEndClearance = 8.0f;
constexpr float kGateSegmentStep = 0.01f;

// What a gate stands on: the ground and the objects on it, but no fence or gate.
bool GateGroundFilter(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  return !object || (!object->IsKindOf(Fence::TypeId) && !object->IsKindOf(FenceGate::TypeId));
}

FenceGate* ResolveGate(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  if (!table || ref.Index < 0) return nullptr;
  return dynamic_cast<FenceGate*>(table->Resolve(ref, FenceGate::TypeId));
}

int32_t PointIndexOfId(const Shape& shape, int32_t id) {
  if (shape.curves.empty()) return -1;
  const std::vector<CurvePoint>& points = shape.curves[0]->points;
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].id == id) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

Fence* GateAttachment::GetFence() const {
  ObjectTable* table = GetObjectTable();
  if (!table || fence.Index < 0) return nullptr;
  return dynamic_cast<Fence*>(table->Resolve(fence, Fence::TypeId));
}

void Fence::AddGate(Object& gate) {
  if (std::find(gates.begin(), gates.end(), gate.handle) != gates.end()) return;
  gates.push_back(gate.handle);
  if (!IsInChange() && !gate.IsInChange()) MarkDirty(kDirtyFull);
}

void Fence::RemoveGate(Object& gate) {
  const auto found = std::find(gates.begin(), gates.end(), gate.handle);
  if (found == gates.end()) return;
  gates.erase(found);
  if (!IsInChange() && !gate.IsInChange()) MarkDirty(kDirtyFull);
}

void Fence::ListAttached(std::vector<Object*>& out, int32_t /*id*/) {
  for (const ObjectRef& ref : gates)
    if (FenceGate* gate = ResolveGate(ref);
        gate && std::find(out.begin(), out.end(), gate) == out.end())
      out.push_back(gate);
}

std::vector<FenceGateSpan> Fence::GateSpans() {
  std::vector<FenceGateSpan> spans;
  for (const ObjectRef& ref : gates) {
    const FenceGate* gate = ResolveGate(ref);
    if (!gate) continue;
    // A gate whose point is gone leaves no opening.
    const int32_t index = PointIndexOfId(outline, gate->attachment.id);
    if (index < 0) continue;
    spans.push_back({index, gate->attachment.dist, gate->width});
  }
  return spans;
}

float Fence::FindGateAttachment(const Point3& point, SnapEngine* snap, GateAttachment* attachment,
                                Point3* at) {
  std::vector<Point3> placed;
  outline.GetTransformedPoints(placed);
  if (placed.size() < 2) return 9999999.0f;
  Point3 nearest;
  float distance = 9999999.0f;
  int segment = 0;
  float parameter = 0.0f;
  FindClosestPointOnPolyline(nearest, point, placed, false, &distance, &segment, &parameter, true);
  parameter = std::clamp(parameter, 0.0f, 1.0f);
  if (snap) {
    const Point3 snapped = SnapPoint(nearest, snap);
    const Point3& a = placed[static_cast<size_t>(segment)];
    const Point3& b = placed[static_cast<size_t>(segment) + 1];
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    parameter = length2 > 0.0f ? ((snapped.x - a.x) * dx + (snapped.z - a.z) * dz) / length2 : 0.0f;
    parameter = std::clamp(parameter, 0.0f, 1.0f);
    nearest = a + (b - a) * parameter;
    const Point3 offset = point - nearest;
    distance = std::sqrt(Dot(offset, offset));
  }
  if (attachment) {
    attachment->fence = handle;
    attachment->id = outline.curves[0]->points[static_cast<size_t>(segment)].id;
    attachment->dist = parameter;
  }
  if (at) *at = nearest;
  return distance;
}

bool Fence::GetGatePlacement(GateAttachment& attachment, float gateHeight, float modelWidth,
                             float modelHeight, bool useFenceHeight, Matrix& placement) {
  const int32_t i = PointIndexOfId(outline, attachment.id);
  std::vector<Point3> placed;
  outline.GetTransformedPoints(placed);
  const int32_t count = static_cast<int32_t>(placed.size());
  if (i < 0 || i >= count - 1) return false;
  const Point3 start = placed[static_cast<size_t>(i)];
  int32_t j = i + 1;
  while (j < count && std::fabs(placed[static_cast<size_t>(j)].x - start.x) < kGateSegmentStep &&
         std::fabs(placed[static_cast<size_t>(j)].z - start.z) < kGateSegmentStep)
    ++j;
  if (j >= count) return false;
  const Point3 end = placed[static_cast<size_t>(j)];
  Point3 d{end.x - start.x, 0.0f, end.z - start.z};
  const float len = d.Normalize();
  const Point3 origin{start.x, 0.0f, start.z};
  Matrix frame;
  frame.SetFrame(origin, origin + Point3{-d.z, 0.0f, d.x}, {0.0f, 1.0f, 0.0f});

  float t = len * attachment.dist;
  const float margin = modelWidth * 0.5f + kGateEndClearance;
  if (i == 0 && t < margin) {
    t = std::min(len, margin);
    attachment.dist = t / len;
  }
  if (j == count - 1 && margin > len - t) {
    t = std::max(0.0f, len - margin);
    attachment.dist = t / len;
  }
  Matrix m;
  m.TranslateXYZ(t, 0.0f, 0.0f);
  m.Multiply(frame);

  float base = baseHeight;
  if (!IsAbsoluteHeight()) {
    for (const float x : {0.0f, -modelWidth * 0.5f, modelWidth * 0.5f}) {
      Point3 probe{x, 0.0f, 0.0f};
      m.TransformPoints(&probe, 1);
      base = std::max(base, GetGroundHeightAt(probe, nullptr, &GateGroundFilter));
    }
  }
  Matrix lift;
  lift.TranslateXYZ(0.0f, base, 0.0f);
  lift.Multiply(m);
  const float target = useFenceHeight ? look.postHeight : gateHeight;
  Matrix scale;
  scale.ScaleXYZ(1.0f, target / std::max(modelHeight, 1e-3f), 1.0f);
  scale.Multiply(lift);
  placement = scale;
  return true;
}

void Fence::ReplaceGates() {
  std::vector<Object*> live;
  ListAttached(live, -1);
  for (Object* gate : live) gate->SetXform(gate->GetXform());
}

int32_t Fence::InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) {
  const int32_t made = Object::InsertShapePoint(position, id, undo);
  ReplaceGates();
  MarkDirty(kDirtyFull);
  return made;
}

void Fence::UndoInsertShapePoint(const PropExtra& undo) {
  Object::UndoInsertShapePoint(undo);
  ReplaceGates();
  MarkDirty(kDirtyFull);
}

void Fence::DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                              std::vector<PropExtra>& undo) {
  Object::DeleteShapePoints(entries, undo);
  ReplaceGates();
  MarkDirty(kDirtyFull);
}

void Fence::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  Object::UndoDeleteShapePoints(undo);
  ReplaceGates();
  MarkDirty(kDirtyFull);
}

}  // namespace caldrix
