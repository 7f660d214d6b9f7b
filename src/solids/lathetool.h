#pragma once

#include <cstdint>
#include <vector>

#include "solids/extrusiontool.h"

namespace caldrix {

// Places a lathe: its outline is drawn point by point as an extrusion's is, and turned about
// the axis that the tool's settings place beside it. UI thread only.
class AddLatheTool : public AddExtrusionTool {
 public:
  static constexpr int kToolIndex = 137;
  static constexpr int32_t kCommandText = 1562;
  static constexpr int kCursorEntry = 88;

  explicit AddLatheTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override;
  Object* CreateFromPoints(bool closed) override;
  int32_t GetPointTypeRow() const override;
};

}  // namespace caldrix
