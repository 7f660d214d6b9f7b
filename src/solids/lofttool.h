#pragma once

#include <cstdint>
#include <vector>

#include "solids/extrusiontool.h"

namespace caldrix {

// Places a loft: its section is drawn point by point as an extrusion's outline is, and a
// straight path is laid in front of it, to be edited point by point afterwards. UI thread
// only.
class AddLoftTool : public AddExtrusionTool {
 public:
  static constexpr int kToolIndex = 138;
  static constexpr int32_t kCommandText = 1600;
  static constexpr int kCursorEntry = 89;

  explicit AddLoftTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override;
  Object* CreateFromPoints(bool closed) override;
  int32_t GetPointTypeRow() const override;
};

}  // namespace caldrix
