#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "walls/hunggatetool.h"

namespace caldrix {

class FenceGate;

// Hangs a garden gate on an existing fence. UI thread only.
class AddFenceGateTool : public AddHungGateTool {
 public:
  static constexpr int kToolIndex = 26;
  static constexpr int32_t kCommandText = 1511;
  static constexpr uint32_t kFenceNameText = 6446;

  explicit AddFenceGateTool(int toolIndex = kToolIndex) : AddHungGateTool(toolIndex) {}
  ~AddFenceGateTool() override;

  FenceGate* preview() const;

  // ---- CreateTool -------------------------------------------------------------------------
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  int GetCommandId() override { return kCommandText; }

 protected:
  int32_t HostTypeId() override;
  uint32_t HostNameText() override { return kFenceNameText; }
  void ApplySettings(Object& gate) override;
  void HangOn(Object& gate, Object& fence, const Point3& point) override;
  void HangNearest(Object& gate, const Point3& point) override;
  bool IsHung(Object& gate) override;
};

}  // namespace caldrix
