/*
 * Draws a one-pixel horizontal line, centred in a window that reaches slightly beyond the content
 * column on both sides.
 */
#include "panels/uidivider.h"

#include "foundation/log.h"
#include "platform/canvas.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {
constexpr platform::Color kLineColor{130, 130, 130, 255};
}

UIDivider::UIDivider(UIControl* owner, int32_t propId) : WndControl(propId, owner, 23) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, 0))
    ReportFatalError("Error creating divider window");
  Show(true);
}

UILayout UIDivider::CalcSize(int width) {
  // The overhang is in both the offset and the width: with a 3/4 unit of 6 and a width of 100, the
  // window runs from -5 to 103.
  return {{1 - UnitsX(3, 4), 0}, {width + UnitsX(3, 4) + 2, UnitsY(4, 8)}};
}

void UIDivider::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(GetThemeColors().BackColor));
  const int y = client.top + client.Height() / 2;
  canvas.FillRect({client.left, y, client.right, y + 1}, kLineColor);
}

}  // namespace caldrix
