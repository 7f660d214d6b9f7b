#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/outlinetool.h"

namespace caldrix {

// Draws a plan curve point by point, each point of the curve kind chosen on the page; a right
// click ends it open, a click on the first of three or more points closes it. The points keep
// their heights. One undoable step; fewer than two points make nothing. UI thread only.
class AddCadCurveTool : public AddOutlineTool {
 public:
  static constexpr int kToolIndex = 117;
  static constexpr int32_t kCommandText = 1652;
  static constexpr int kCursorEntry = 56;

  explicit AddCadCurveTool(int toolIndex = kToolIndex);

  int32_t GetPageTypeId() override;
  std::vector<Prop>& GetDefaultProps() override;

 protected:
  bool FillFromPoints(Object& made, bool closed) override;
};

}  // namespace caldrix
