#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new pool as a closed outline: each click adds a point, a right click ends it (three
// points at least). The pool takes the tool's settings, coping on every edge and a straight
// depth profile at the settings' depth. UI thread only.
class AddPoolTool : public AddShapeTool {
 public:
  static constexpr int kToolIndex = 52;
  static constexpr int32_t kCommandText = 1542;
  static constexpr int kCursorEntry = 44;
  static constexpr size_t kMinPoints = 3;
  static constexpr uint32_t kPickMask = 0x20000;
  static constexpr int kHelpTopic = 97;

  explicit AddPoolTool(int toolIndex = kToolIndex);

  int GetCommandId() override { return kCommandText; }
  int GetHelpTopic() override { return kHelpTopic; }
  int32_t GetObjectTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  int32_t GetPointType() override;
  uint32_t GetPickMask() override { return kPickMask; }
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
