/*
 * Shows one picture of a camera tour, rendered when it is first painted. SetView and ClearView
 * only store state, drop the cached picture and invalidate; OnPaint then asks the source for a
 * picture at client size, and OnSize drops a cached one whose size no longer fits.
 */
#include "library/tervalocamwin.h"

#include <algorithm>
#include <utility>

#include "platform/canvas.h"
#include "render/device/device.h"
#include "ui/uitheme.h"

namespace caldrix {

// Destroy runs here, while this class's overrides are still in force.
TervaloCamWin::~TervaloCamWin() { Destroy(); }

void TervaloCamWin::SetView(std::shared_ptr<TourPictureSource> source, const RenderCamera& view,
                            int index) {
  source_ = std::move(source);
  camera = view;
  shown = true;
  index_ = index;
  cached_ = {};
  Invalidate();
}

void TervaloCamWin::ClearView() {
  shown = false;
  index_ = -1;
  source_ = nullptr;
  cached_ = {};
  Invalidate();
}

void TervaloCamWin::OnSize(int width, int height) {
  if (cached_.width() != width || cached_.height() != height) cached_ = {};
}

void TervaloCamWin::OnPaint(platform::Canvas& canvas) {
  // A paint that arrives while a render pumps messages draws nothing.
  if (const RenderDevice* device = Device(); device && device->renderDepth > 0) return;
  const platform::Rect client = ClientRect();
  const bool showing = shown && index_ != -1 && source_;
  // An empty result is not remembered, so the next paint asks the source again; a client height of
  // 0 asks for 1.
  if (showing && cached_.IsEmpty())
    cached_ = source_->RenderPicture(client.Width(), std::max(client.Height(), 1), index_);
  if (showing && !cached_.IsEmpty()) {
    canvas.DrawImage(cached_, client, {0, 0, cached_.width(), cached_.height()},
                     platform::ImageFilter::kSmooth);
  } else {
    // The top byte of backColor is ignored: 0xFF204060 fills with red 0x20, green 0x40 and blue
    // 0x60, opaque.
    canvas.FillRect(client,
                    {static_cast<uint8_t>(backColor >> 16), static_cast<uint8_t>(backColor >> 8),
                     static_cast<uint8_t>(backColor), 255});
  }
  if (border) canvas.FrameRect(client, ThemeColor(GetThemeColors().DivLineColor));
}

}  // namespace caldrix
