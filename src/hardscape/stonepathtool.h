#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a new stepping-stone path along its curve: each click adds a point, a right click ends
// it, a click on the first point brings it back to its start (two points at least). Points are
// picked on the ground and on other objects' surfaces (decks, patios). The path takes the
// tool's stone model, spacing and orientation. UI thread only.
class AddStonePathTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 42;
  static constexpr int32_t kCommandText = 1612;
  static constexpr int kCursorEntry = 41;
  static constexpr size_t kMinPoints = 2;

  explicit AddStonePathTool(int toolIndex = kToolIndex);

  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
