#include "walls/hunggatetool.h"

#include "foundation/math/pickrecord.h"
#include "objects/object.h"
#include "scene/scene.h"
#include "view/view.h"

namespace caldrix {

namespace {

// The pick's user data is the fence kind.
bool HostPickFilter(PickRecord& pick, Object* object, int32_t /*materialType*/) {
  return object && object->IsKindOf(*static_cast<const int32_t*>(pick.userData));
}

}  // namespace

bool AddHungGateTool::Activate() {
  if (!CheckHostObjects({HostTypeId()}, {HostNameText()})) return false;
  return CreateTool::Activate();
}

void AddHungGateTool::PlaceAtCursor() {
  View* v = view();
  Scene* s = scene();
  if (!v || !s || !preview_) return;
  Point3 start;
  Point3 end;
  v->GetPickRay(point_, start, end);
  int32_t hostKind = HostTypeId();
  PickRecord onFence(start, end, kFencePickMask);
  onFence.userData = &hostKind;
  onFence.filterCallback = &HostPickFilter;
  onFence.skipObject = preview_;
  s->RayTest(onFence);
  if (onFence.hit && onFence.hitObject && onFence.hitObject->IsKindOf(hostKind)) {
    HangOn(*preview_, *onFence.hitObject, onFence.hitPoint);
    return;
  }
  PickRecord ground(start, end, kGroundPickMask);
  ground.skipObject = preview_;
  s->RayTest(ground);
  if (!ground.hit) return;
  HangNearest(*preview_, ground.hitPoint);
}

}  // namespace caldrix
