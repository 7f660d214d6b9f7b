#include "library/tervalocamwin.h"

#include "platform/canvas.h"
#include "ui/uitheme.h"

namespace caldrix {

TervaloCamWin::~TervaloCamWin() { Destroy(); }

void TervaloCamWin::SetView(const RenderCamera& view, int index) {
  camera = view;
  shown = true;
  index_ = index;
  cached_ = {};
  Invalidate();
}

void TervaloCamWin::ClearView() {
  shown = false;
  index_ = -1;
  cached_ = {};
  Invalidate();
}

void TervaloCamWin::OnSize(int width, int height) {
  if (cached_.width() != width || cached_.height() != height) cached_ = {};
}

void TervaloCamWin::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  if (shown && index_ != -1 && cached_.IsEmpty()) cached_ = Render(client.Width(), client.Height());
  if (shown && index_ != -1 && !cached_.IsEmpty()) {
    canvas.DrawImage(cached_, client, {0, 0, cached_.width(), cached_.height()},
                     platform::ImageFilter::kSmooth);
  } else {
    canvas.FillRect(client,
                    {static_cast<uint8_t>(backColor >> 16), static_cast<uint8_t>(backColor >> 8),
                     static_cast<uint8_t>(backColor), 255});
  }
  if (border) canvas.FrameRect(client, ThemeColor(GetThemeColors().DivLineColor));
}

}  // namespace caldrix
