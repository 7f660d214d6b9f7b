#pragma once

#include "foundation/curves/range.h"
#include "platform/wnd.h"

namespace caldrix {

// The strip that previews a Range: a bar as wide as the random variation is against the
// span, then the value as text when the curve is flat, else the curve. It lights up while
// the pointer is over it. Clicks are the derived control's.
class RangeWindow : public platform::Wnd {
 public:
  Range range;
  int unitKind = 0;
  int decimals = 0;
  bool hover = false;

  // The right edge of the variation bar for a strip from `left` to `right`.
  static int VariationBarRight(const Range& range, int left, int right);

 protected:
  virtual void OnLButtonDown() {}
  virtual void OnRButtonDown() {}

  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;
};

}  // namespace caldrix
