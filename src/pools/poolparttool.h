#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/addshapetool.h"

namespace caldrix {

// Draws a new seat or flight of stairs inside a pool as a closed outline: each click adds a
// point, a right click closes it (three points at least). The part takes the tool's settings
// and finds its pool at its first rebuild. UI thread only.
class AddPoolPartTool : public AddShapeTool {
 public:
  static constexpr int kCursorEntry = 44;
  static constexpr size_t kMinPoints = 3;

  AddPoolPartTool(int toolIndex, int32_t typeId, int32_t commandText, int helpTopic,
                  int32_t pointTypeRow);

  int GetCommandId() override { return commandText_; }
  int GetHelpTopic() override { return helpTopic_; }
  int32_t GetObjectTypeId() override { return typeId_; }
  std::vector<Prop>& GetDefaultProps() override;
  void SetCursor() override { SetCursorEntry(kCursorEntry); }
  int32_t GetPointType() override;
  uint32_t GetPickMask() override { return 0; }
  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;

 private:
  int32_t typeId_;
  int32_t commandText_;
  int helpTopic_;
  int32_t pointTypeRow_;
};

// Tool 53: a seat in a pool.
class AddPoolSeatTool : public AddPoolPartTool {
 public:
  static constexpr int kToolIndex = 53;
  static constexpr int32_t kCommandText = 1546;
  explicit AddPoolSeatTool(int toolIndex = kToolIndex);
};

// Tool 54: a flight of stairs in a pool.
class AddPoolStairsTool : public AddPoolPartTool {
 public:
  static constexpr int kToolIndex = 54;
  static constexpr int32_t kCommandText = 1545;
  explicit AddPoolStairsTool(int toolIndex = kToolIndex);
};

}  // namespace caldrix
