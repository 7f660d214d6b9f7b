#include "walls/fencegatetool.h"

#include "objects/proptemplates.h"
#include "walls/fence.h"
#include "walls/fencegate.h"

namespace caldrix {

AddFenceGateTool::~AddFenceGateTool() = default;

FenceGate* AddFenceGateTool::preview() const { return static_cast<FenceGate*>(preview_); }

int32_t AddFenceGateTool::GetObjectTypeId() { return FenceGate::TypeId; }

std::vector<Prop>& AddFenceGateTool::GetDefaultProps() {
  FenceGate::BuildPropTemplate();
  return GetPropTemplate(FenceGate::TypeId);
}

int32_t AddFenceGateTool::HostTypeId() { return Fence::TypeId; }

void AddFenceGateTool::ApplySettings(Object& gate) {
  static_cast<FenceGate&>(gate).ApplyTemplateValues();
}

void AddFenceGateTool::HangOn(Object& gate, Object& fence, const Point3& point) {
  GateAttachment where;
  static_cast<Fence&>(fence).FindGateAttachment(point, &snap_, &where, nullptr);
  static_cast<FenceGate&>(gate).Attach(where);
}

void AddFenceGateTool::HangNearest(Object& gate, const Point3& point) {
  static_cast<FenceGate&>(gate).AttachToNearestFence(point, &snap_, 9999999.0f, nullptr);
}

bool AddFenceGateTool::IsHung(Object& gate) {
  return static_cast<FenceGate&>(gate).attachment.GetFence() != nullptr;
}

}  // namespace caldrix
