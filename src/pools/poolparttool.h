#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new seat or flight of stairs inside a pool as a closed outline: each click adds a
// point, a right click closes it (three points at least). The part takes the tool's settings
// and finds its pool at its first rebuild. UI thread only.
class AddPoolPartTool : public AddOutlineTool {
 public:
  static constexpr int kCursorEntry = 44;
  static constexpr size_t kMinPoints = 3;

  AddPoolPartTool(int toolIndex, int32_t typeId, int32_t commandText, int helpTopic,
                  int32_t pointTypeRow);

  int GetHelpTopic() override { return helpTopic_; }
  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;

 private:
  int helpTopic_;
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
