/*
 * Keeps a preview object on a host while the tool is armed. UpdatePreview makes the preview when
 * there is none, then applies the settings and places it; PickHostOrGround finds what lies under
 * the cursor. OnTick and Render touch the preview only while ReadyToPlace holds.
 */
#include "decks/hostedpreviewtool.h"

#include "foundation/math/pickrecord.h"
#include "objects/object.h"
#include "scene/scene.h"
#include "view/view.h"

namespace caldrix {

namespace {

// The pick's user data is the host kind.
bool HostedPickFilter(PickRecord& pick, Object* object, int32_t /*materialType*/) {
  return object && object->IsKindOf(*static_cast<const int32_t*>(pick.userData));
}

}  // namespace

bool AddHostedPreviewTool::Activate() {
  if (!HostsVisible()) return false;
  return CreateTool::Activate();
}

void AddHostedPreviewTool::SetCursor() {
  SetCursorEntry(ReadyToPlace() ? kAttachedCursor : kDetachedCursor);
}

void AddHostedPreviewTool::UpdatePreview() {
  if (!armed()) return;
  if (!preview_) {
    Object* made = NewPreviewObject(preview_, GetObjectTypeId());
    if (!made) return;
    ShowPreview(*made);
  }
  // The settings go on before the placing, and the cursor comes last because it shows whether the
  // preview is ready to place.
  ApplySettings(*preview_);
  PlaceAtCursor();
  SetCursor();
}

bool AddHostedPreviewTool::PickHostOrGround(int32_t hostKind, int32_t hostMask, int32_t groundMask,
                                            CursorHit& hit) {
  View* v = view();
  Scene* s = scene();
  if (!v || !s) return false;
  Point3 start;
  Point3 end;
  v->GetPickRay(point_, start, end);
  PickRecord onHost(start, end, hostMask);
  // The filter reads the kind through this pointer, which is good only until this call returns.
  onHost.userData = &hostKind;
  onHost.filterCallback = &HostedPickFilter;
  onHost.skipObject = preview_;
  s->RayTest(onHost);
  if (onHost.hit && onHost.hitObject && onHost.hitObject->IsKindOf(hostKind)) {
    hit = {onHost.hitObject, onHost.hitPoint};
    return true;
  }
  // The ground is tried only when no host was hit. Both picks skip the preview, which could
  // otherwise catch the ray itself; `hit` stays unchanged on false.
  PickRecord ground(start, end, groundMask);
  ground.skipObject = preview_;
  s->RayTest(ground);
  if (!ground.hit) return false;
  hit = {nullptr, ground.hitPoint};
  return true;
}

void AddHostedPreviewTool::OnTick() {
  CreateTool::OnTick();
  if (ReadyToPlace()) preview_->Update();
}

void AddHostedPreviewTool::Render() {
  if (ReadyToPlace()) preview_->Draw();
  CreateTool::Render();
}

}  // namespace caldrix
