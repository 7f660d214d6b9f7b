#include "walls/fencegatetool.h"

#include "foundation/math/pickrecord.h"
#include "objects/proptemplates.h"
#include "scene/scene.h"
#include "view/view.h"
#include "walls/fence.h"
#include "walls/fencegate.h"

namespace caldrix {

namespace {

bool GateFencePickFilter(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  return object && object->IsKindOf(Fence::TypeId);
}

}  // namespace

AddFenceGateTool::~AddFenceGateTool() = default;

FenceGate* AddFenceGateTool::preview() const { return static_cast<FenceGate*>(preview_); }

bool AddFenceGateTool::ReadyToPlace() { return preview() && preview()->attachment.GetFence(); }

int32_t AddFenceGateTool::GetObjectTypeId() { return FenceGate::TypeId; }

std::vector<Prop>& AddFenceGateTool::GetDefaultProps() {
  FenceGate::BuildPropTemplate();
  return GetPropTemplate(FenceGate::TypeId);
}

bool AddFenceGateTool::Activate() {
  if (!CheckHostObjects({Fence::TypeId}, {kFenceNameText})) return false;
  return CreateTool::Activate();
}

void AddFenceGateTool::SetCursor() {
  SetCursorEntry(ReadyToPlace() ? kAttachedCursor : kDetachedCursor);
}

void AddFenceGateTool::UpdatePreview() {
  if (!armed()) return;
  if (!preview_) {
    auto* gate = dynamic_cast<FenceGate*>(NewPreviewObject(preview_, FenceGate::TypeId));
    if (!gate) return;
    ShowPreview(*gate);
  }
  preview()->ApplyTemplateValues();
  PlaceAtCursor();
  SetCursor();
}

void AddFenceGateTool::PlaceAtCursor() {
  View* v = view();
  Scene* s = scene();
  FenceGate* gate = preview();
  if (!v || !s || !gate) return;
  Point3 start;
  Point3 end;
  v->GetPickRay(point_, start, end);
  PickRecord onFence(start, end, kFencePickMask);
  onFence.filterCallback = &GateFencePickFilter;
  onFence.skipObject = preview_;
  s->RayTest(onFence);
  if (auto* fence = dynamic_cast<Fence*>(onFence.hitObject); onFence.hit && fence) {
    GateAttachment where;
    fence->FindGateAttachment(onFence.hitPoint, &snap_, &where, nullptr);
    gate->Attach(where);
    return;
  }
  PickRecord ground(start, end, kGroundPickMask);
  ground.skipObject = preview_;
  s->RayTest(ground);
  if (!ground.hit) return;
  gate->AttachToNearestFence(ground.hitPoint, &snap_, 9999999.0f, nullptr);
}

void AddFenceGateTool::OnTick() {
  CreateTool::OnTick();
  if (ReadyToPlace()) preview()->Update();
}

void AddFenceGateTool::Render() {
  if (ReadyToPlace()) preview()->Draw();
  CreateTool::Render();
}

}  // namespace caldrix
