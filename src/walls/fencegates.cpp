/*
 * Connects gates and fences through object handles and works out where a gate stands. GateSpans
 * turns the fence's gate handles into openings on its outline, skipping what no longer resolves.
 * GetGatePlacement goes the other way: from an attachment (a point id and a fraction along that
 * segment) it builds the gate's matrix, and it may correct the fraction it was given.
 */
#include <algorithm>
#include <cmath>

#include "foundation/curves/curve.h"
#include "objects/objecttable.h"
#include "scene/groundheight.h"
#include "walls/fence.h"
#include "walls/fencebays.h"
#include "walls/fencegate.h"
#include "walls/gatehosting.h"

namespace caldrix {

namespace {

// A gate keeps this much more than half its model's width from the fence's ends.
constexpr float kGateEndClearance = 8.0f;

// What a gate stands on: the ground and the objects on it, but no fence or gate.
bool GateGroundFilter(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  return !object || (!object->IsKindOf(Fence::TypeId) && !object->IsKindOf(FenceGate::TypeId));
}

FenceGate* ResolveGate(const ObjectRef& ref) {
  ObjectTable* table = GetObjectTable();
  if (!table || ref.Index < 0) return nullptr;
  return dynamic_cast<FenceGate*>(table->Resolve(ref, FenceGate::TypeId));
}

}  // namespace

Fence* GateAttachment::GetFence() const {
  ObjectTable* table = GetObjectTable();
  if (!table || fence.Index < 0) return nullptr;
  return dynamic_cast<Fence*>(table->Resolve(fence, Fence::TypeId));
}

std::vector<FenceGateSpan> Fence::GateSpans() {
  std::vector<FenceGateSpan> spans;
  for (const ObjectRef& ref : gates) {
    const FenceGate* gate = ResolveGate(ref);
    if (!gate) continue;
    // A gate whose point is gone leaves no opening.
    const int32_t index = OutlinePointIndex(outline, gate->attachment.id);
    if (index < 0) continue;
    // The distance is a fraction of the segment that starts at the index, not a length.
    spans.push_back({index, gate->attachment.dist, gate->width});
  }
  return spans;
}

bool Fence::GetGatePlacement(GateAttachment& attachment, float gateHeight, float modelWidth,
                             float modelHeight, bool useFenceHeight, Matrix& placement) {
  GateSegment segment;
  if (!FindGateSegment(outline, attachment.id, segment)) return false;
  const int32_t i = segment.start;
  const int32_t j = segment.end;
  const int32_t count = segment.count;
  const float len = segment.length;
  const Matrix& frame = segment.frame;

  float t = len * attachment.dist;
  const float margin = modelWidth * 0.5f + kGateEndClearance;
  // Only the line's two end segments push the gate inward, and the new fraction goes back to the
  // caller. A 48-wide model needs 24 + 8 = 32, so on a first segment of 120 a fraction of 0.1 (12)
  // becomes 32 / 120.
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
    // The centre and both edges are probed and the highest ground wins, so on a slope no probed
    // point lies above the gate's base.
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
  // Only the height is stretched: a 48-high model under 72-high posts gets 1.5. The lower bound
  // keeps a flat model from dividing by zero.
  scale.ScaleXYZ(1.0f, target / std::max(modelHeight, 1e-3f), 1.0f);
  scale.Multiply(lift);
  placement = scale;
  return true;
}

}  // namespace caldrix
