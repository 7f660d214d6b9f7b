/*
 * Turns the view window's messages into calls on the host and its controls, and owns the render
 * targets a frame is drawn into. A frame goes into the set that TargetSet hands out, and
 * PresentFrame shows that set's output; a coarse frame goes into a smaller set, which
 * PresentCoarseFrame first scales into the full output. OnSize allocates nothing: it records the
 * new size and moves sets between current and spare, so targets_ may be null until the next
 * TargetSet call. The other methods therefore check for null before using it.
 */
#include "view/viewport.h"

#include <algorithm>
#include <utility>

#include "objects/control.h"
#include "platform/gpu.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "render/device/device.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/shaders/post/postprocess.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace gpu = platform::gpu;

// The output the frame is copied into and shown from, and the targets of one size.
struct Viewport::Targets {
  // MakeTargets gives the set the address of outputTarget. Because Targets is held by unique_ptr,
  // a swap between members leaves that address unchanged. The set is declared last, so it is
  // destroyed before the texture and views.
  gpu::Texture output;
  gpu::View outputTarget;
  gpu::View outputPicture;
  std::unique_ptr<RenderTargetSet> set;
};

Viewport::Viewport(ViewHost& host, View* view) : host_(host), view_(view) {}

// Each of the three may be null, as they are made on demand. The destructor has to stand here,
// where Targets is a complete type.
Viewport::~Viewport() {
  for (Targets* targets : {targets_.get(), spare_.get(), coarse_.get()})
    if (targets && targets->set) targets->set->Release();
}

// Only the right and bottom edges move, so the window stays anchored at its top left corner: with
// a minimum side of 16, left 10 and right 12 become 10 and 26.
bool Viewport::Create(platform::Wnd* parent, const platform::Rect& rect) {
  platform::Rect grown = rect;
  grown.right = std::max(grown.right, grown.left + View::kMinSide);
  grown.bottom = std::max(grown.bottom, grown.top + View::kMinSide);
  if (!GlViewport::Create(parent, grown)) return false;
  Show(true);
  return true;
}

// A collapsed window still reports the minimum side, so targets made from this size never get a
// zero dimension.
platform::Size Viewport::ClientSize() const {
  const platform::Rect client = ClientRect();
  return {std::max(client.Width(), View::kMinSide), std::max(client.Height(), View::kMinSide)};
}

// The cursor is stored even when the pointer is elsewhere or no window exists yet; OnSetCursor
// shows it later.
void Viewport::SetToolCursor(const platform::Cursor& cursor) {
  toolCursor_ = cursor;
  // While a menu or dialog is open the remembered point may be stale: ask the system then.
  const platform::Point where = host_.IsUITestPlaying() || !platform::PopupOrModalOpen()
                                    ? host_.LastMousePoint()
                                    : platform::CursorPos();
  if (IsWindow() && ScreenRect().Contains(where)) platform::SetCursor(toolCursor_);
}

// Right and bottom lie just outside the window. With top 100 and bottom 500, a pointer at y 99
// goes to 499 and the returned jump is 400; one at 500 goes to 100, a jump of -400. Each landing
// point is inside, so the opposite test does not move it back.
WindowPoint Viewport::WrapCursor(WindowPoint& point) {
  if (host_.IsUITestPlaying() || !IsWindow()) return {};
  const platform::Rect r = ScreenRect();
  const platform::Point old = Wnd::ClientToScreen({point.x, point.y});
  platform::Point p = old;
  if (p.y < r.top) p.y = r.bottom - 1;
  if (p.y >= r.bottom) p.y = r.top;
  if (p.x < r.left) p.x = r.right - 1;
  if (p.x >= r.right) p.x = r.left;
  if (p == old) return {};
  host_.SetLastMousePoint(p);
  platform::SetCursorPos(p);
  // While this mark is set, OnMouse drops moves, so the move caused by the jump does not reach a
  // tool as a drag step.
  if (host_.GetScene()) host_.SetCursorWarp(true);
  const platform::Point client = Wnd::ScreenToClient(p);
  point = {client.x, client.y};
  return {p.x - old.x, p.y - old.y};
}

void Viewport::MoveCursor(platform::Point screenPoint) { platform::SetCursorPos(screenPoint); }

bool Viewport::IsKeyDown(int virtualKey) const { return platform::IsKeyDown(virtualKey); }

// Returns null before the device exists or when the texture fails. The callers store that null and
// so try again at their next call.
std::unique_ptr<Viewport::Targets> Viewport::MakeTargets(int width, int height) {
  RenderDevice* device = Device();
  if (!device || !device->IsCreated()) return nullptr;
  auto made = std::make_unique<Targets>();
  const gpu::Status status = CreateTextureWithViews(
      gpu::Format::kR8G8B8A8UnormSrgb, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
      &made->output, &made->outputTarget, &made->outputPicture, nullptr, false, 0, nullptr, 0, 0);
  if (!CheckGpuResult(status, "viewport", __LINE__)) return nullptr;
  made->set = std::make_unique<RenderTargetSet>(width, height, &made->outputTarget, true);
  return made;
}

void Viewport::Release(std::unique_ptr<Targets>& targets) {
  if (targets && targets->set) targets->set->Release();
  targets.reset();
}

// The size recorded by OnSize wins; the client size serves only until the first size change.
RenderTargetSet* Viewport::TargetSet() {
  if (!targets_) {
    const platform::Size size = ClientSize();
    Release(targets_);
    targets_ = targetWidth_ > 0 && targetHeight_ > 0 ? MakeTargets(targetWidth_, targetHeight_)
                                                     : MakeTargets(size.width, size.height);
  }
  return targets_ ? targets_->set.get() : nullptr;
}

// The full set is fetched first: it gives the size, and PresentCoarseFrame needs its output to
// scale into. Sides are rounded up, so a width of 1001 at scale 4 gives (1001 + 3) / 4 = 251.
RenderTargetSet* Viewport::CoarseTargetSet(int scale) {
  RenderTargetSet* full = TargetSet();
  if (!full || scale < 2) return nullptr;
  const int w = std::max((full->width + scale - 1) / scale, View::kMinSide);
  const int h = std::max((full->height + scale - 1) / scale, View::kMinSide);
  // OnSize leaves the coarse set alone, so a stale size is noticed here.
  if (!coarse_ || coarse_->set->width != w || coarse_->set->height != h) {
    Release(coarse_);
    coarse_ = MakeTargets(w, h);
  }
  return coarse_ ? coarse_->set.get() : nullptr;
}

// The set is parked in spare_, where OnSize finds it by its size and swaps it in. A spare of
// another size is given up for it.
RenderTargetSet* Viewport::TargetSetForSize(int width, int height) {
  const int w = std::max(width, View::kMinSide);
  const int h = std::max(height, View::kMinSide);
  const platform::Size size = ClientSize();
  const int currentWidth = targetWidth_ > 0 ? targetWidth_ : size.width;
  const int currentHeight = targetHeight_ > 0 ? targetHeight_ : size.height;
  // No size change ahead: the current targets hold what the last frame showed.
  if (w == currentWidth && h == currentHeight) return nullptr;
  if (!spare_ || spare_->set->width != w || spare_->set->height != h) {
    Release(spare_);
    spare_ = MakeTargets(w, h);
  }
  return spare_ ? spare_->set.get() : nullptr;
}

bool Viewport::PresentFrame() {
  if (!targets_ || !IsWindow()) return false;
  const platform::Size size = SurfaceSize();
  // After a resize the old picture is not shown at the wrong size; the caller gets false until a
  // frame of the new size is drawn.
  if (targets_->set->width != size.width || targets_->set->height != size.height) return false;
  const gpu::Fence fence = gpu::Fence::Insert();
  return Present(targets_->outputPicture, size, fence);
}

bool Viewport::PresentCoarseFrame() {
  CopySampleShader* scale = GetCopySampleShader();
  if (!targets_ || !coarse_ || !scale) return false;
  // This overwrites the full output, so the last full frame is gone afterwards.
  scale->Copy(targets_->outputTarget, coarse_->outputPicture, targets_->set->width,
              targets_->set->height);
  return PresentFrame();
}

void Viewport::OnMouse(const platform::MouseEvent& event) {
  if (host_.IsShuttingDown()) return;
  const WindowPoint point{event.point.x, event.point.y};
  if (event.action == platform::MouseAction::kMove) {
    // Keys reach the tools without a click, unless a dialog or menu is open.
    if (!HasFocus() && host_.IsActive() && !platform::PopupOrModalOpen()) Wnd::SetFocus();
    const platform::Point screen = Wnd::ClientToScreen(event.point);
    // Leaving before SetLastMousePoint keeps the point that WrapCursor stored.
    if (host_.CursorWarp()) return;
    host_.SetLastMousePoint(screen);
    OfferToControls(host_, [point](Control& c) { return c.OnMouseMove(point); });
    return;
  }
  // A double click is handled as the press it begins with.
  const bool down = event.action != platform::MouseAction::kUp;
  switch (event.button) {
    case platform::MouseButton::kLeft:
      OfferToControls(host_, [point, down](Control& c) {
        return down ? c.OnLButtonDown(point) : c.OnLButtonUp(point);
      });
      break;
    case platform::MouseButton::kMiddle:
      OfferToControls(host_, [point, down](Control& c) {
        return down ? c.OnMButtonDown(point) : c.OnMButtonUp(point);
      });
      break;
    case platform::MouseButton::kRight:
      OfferToControls(host_, [point, down](Control& c) {
        return down ? c.OnRButtonDown(point) : c.OnRButtonUp(point);
      });
      break;
    case platform::MouseButton::kNone:
      break;
  }
}

// Controls get screen coordinates here, unlike the client coordinates of OnMouse. The size of the
// turn is dropped: -3 notches make one call with -1.
bool Viewport::OnWheel(const platform::WheelEvent& event) {
  if (host_.IsShuttingDown() || event.notches == 0) return true;
  const int8_t direction = event.notches < 0 ? -1 : 1;
  const WindowPoint point{event.screenPoint.x, event.screenPoint.y};
  OfferToControls(host_,
                  [point, direction](Control& c) { return c.OnMouseWheel(point, direction); });
  return true;
}

// A key press goes to the host as a whole, while a release is offered to the controls directly.
void Viewport::OnKeyDown(const platform::KeyEvent& event) {
  if (host_.IsShuttingDown()) return;
  host_.OnKeyDown(static_cast<uint32_t>(event.vk));
}

void Viewport::OnKeyUp(const platform::KeyEvent& event) {
  if (host_.IsShuttingDown()) return;
  const uint32_t vk = static_cast<uint32_t>(event.vk);
  OfferToControls(host_, [vk](Control& c) { return c.OnKeyUp(vk); });
}

// The wait cursor does not replace toolCursor_, so the tool's cursor returns once the count is
// back at zero.
bool Viewport::OnSetCursor() {
  if (host_.WaitCursorCount() > 0) {
    platform::SetCursor(platform::Cursor(platform::Cursor::Shape::kWait));
  } else {
    platform::SetCursor(toolCursor_);
  }
  return true;
}

void Viewport::OnSize(int width, int height) {
  if (host_.IsShuttingDown() || host_.IsDeviceResetting()) return;
  const int w = std::max(width, View::kMinSide);
  const int h = std::max(height, View::kMinSide);
  // The targets are made at their next use: a window laid out in several steps (start-up,
  // the panels placed around the view) would otherwise make and fill a whole set per step.
  // Targets of another size wait as the spare; the spare before them comes back if it has the
  // new size, and is released if not.
  auto fits = [w, h](const std::unique_ptr<Targets>& targets) {
    return targets && targets->set->width == w && targets->set->height == h;
  };
  if (!fits(targets_)) {
    // With 800 x 600 current and 784 x 584 spare, a change to 784 x 584 just trades them. A change
    // to 1024 x 768 parks 800 x 600, releases the other and leaves targets_ null.
    std::swap(targets_, spare_);
    if (targets_ && !fits(targets_)) {
      targets_->set->Release();
      targets_.reset();
    }
  }
  targetWidth_ = w;
  targetHeight_ = h;
  // The passes bound to the old set take the new one at their next preparation.
  if (view_) view_->ClearPassTargets();
}

// The window does not close by itself: the host gets the request and decides.
bool Viewport::OnClose() {
  host_.RequestClose();
  return false;
}

}  // namespace caldrix
