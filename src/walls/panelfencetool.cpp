#include "walls/panelfencetool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "walls/panelfence.h"
#include "walls/panelfencegate.h"

namespace caldrix {

int32_t AddPanelFenceTool::GetObjectTypeId() { return PanelFence::TypeId; }

std::vector<Prop>& AddPanelFenceTool::GetDefaultProps() {
  PanelFence::BuildPropTemplate();
  return GetPropTemplate(PanelFence::TypeId);
}

void AddPanelFenceTool::Finish(bool closed) {
  const std::vector<Point3> points = TakeLinePoints(closed);
  if (points.empty()) return;
  auto* fence = NewObjectOf<PanelFence>();
  if (!fence) return;
  fence->InitFromPoints(points);
  ClearPoints();
  Commit(fence, kCommandText);
}

int32_t AddPanelFenceGateTool::GetObjectTypeId() { return PanelFenceGate::TypeId; }

std::vector<Prop>& AddPanelFenceGateTool::GetDefaultProps() {
  PanelFenceGate::BuildPropTemplate();
  return GetPropTemplate(PanelFenceGate::TypeId);
}

int32_t AddPanelFenceGateTool::HostTypeId() { return PanelFence::TypeId; }

void AddPanelFenceGateTool::ApplySettings(Object& gate) {
  static_cast<PanelFenceGate&>(gate).ApplyCreationDefaults();
}

void AddPanelFenceGateTool::HangOn(Object& gate, Object& fence, const Point3& point) {
  GateAttachment where;
  static_cast<PanelFence&>(fence).FindGateAttachment(point, &snap_, &where, nullptr);
  static_cast<PanelFenceGate&>(gate).Attach(where);
}

void AddPanelFenceGateTool::HangNearest(Object& gate, const Point3& point) {
  static_cast<PanelFenceGate&>(gate).AttachToNearestFence(point, &snap_, 9999999.0f, nullptr);
}

bool AddPanelFenceGateTool::IsHung(Object& gate) {
  return static_cast<PanelFenceGate&>(gate).GetHostFence() != nullptr;
}

}  // namespace caldrix
