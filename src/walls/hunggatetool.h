#pragma once

#include <cstdint>

#include "decks/hostedpreviewtool.h"
#include "foundation/math/point3.h"
#include "objects/object.h"
#include "walls/gatehosting.h"

namespace caldrix {

class Object;

// The base of the tools that hang a gate in an existing fence of one kind. It works only while
// such a fence is visible: as the cursor moves, a preview gate (made from the tool's settings)
// hangs on the fence under or nearest the cursor, and a click adds it to the design as one
// undoable creation; with Ctrl held the tool stays for more. The kind says what its fences and
// gates are. UI thread only.
class AddHungGateTool : public AddHostedPreviewTool {
 public:
  static constexpr int32_t kFencePickMask = 0x30010;
  static constexpr int32_t kGroundPickMask = 0x30000;

  using AddHostedPreviewTool::AddHostedPreviewTool;

  // Hangs the preview on the fence under the cursor, or else on the fence nearest the ground
  // point under it; without a hit it stays where it is.
  void PlaceAtCursor() override;

 protected:
  // The fence kind.
  virtual int32_t HostTypeId() = 0;
  // Hangs the preview on `fence` at `point`, or on the visible fence nearest `point`.
  virtual void HangOn(Object& gate, Object& fence, const Point3& point) = 0;
  virtual void HangNearest(Object& gate, const Point3& point) = 0;
};

// The gate tool of one gate kind and the fence kind it hangs in: the gate's template and type,
// the fence's type, the opening under the cursor (`FindGateAttachment`), the nearest fence
// (`AttachToNearestFence`), the host the gate names and the settings taken by the gate's
// ApplyTemplateValues. The tool gives its command and the fence's name.
template <typename Gate, typename Host>
class HungGateToolOf : public HostedKindTool<Gate, AddHungGateTool> {
 public:
  // `fenceNameText` names the fence kind in the refusal when none is visible.
  HungGateToolOf(int toolIndex, int32_t commandText, uint32_t fenceNameText)
      : HostedKindTool<Gate, AddHungGateTool>(toolIndex, commandText,
                                              {{Host::TypeId}, {fenceNameText}}) {}

 protected:
  int32_t HostTypeId() override { return Host::TypeId; }
  void HangOn(Object& gate, Object& fence, const Point3& point) override {
    GateAttachment where;
    static_cast<Host&>(fence).FindGateAttachment(point, &this->snap_, &where, nullptr);
    static_cast<Gate&>(gate).Attach(where);
  }
  void HangNearest(Object& gate, const Point3& point) override {
    static_cast<Gate&>(gate).AttachToNearestFence(point, &this->snap_, 9999999.0f, nullptr);
  }
};

}  // namespace caldrix
