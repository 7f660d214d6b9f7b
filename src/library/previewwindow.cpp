/*
 * Shows one library item's cached preview in a square child window and turns mouse input into
 * hover feedback and parent commands. SetItem stores the path, builds the tip text and fetches the
 * bitmap, and OnPaint later draws whatever SetItem left. OnMouse and OnCaptureLost share
 * `tracking_` (the mouse is captured) and `hot_` (the hover frame is due). With `noTip_` set, the
 * window still paints but ignores the mouse.
 */
#include "library/previewwindow.h"

#include <algorithm>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "library/previewfiles.h"
#include "objects/resourcedisplayname.h"
#include "objects/resourceinfo.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "platform/canvas.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

constexpr uint32_t kPreviewFileNotFoundText = 6553;
constexpr uint32_t kClickToChangeText = 1808;
constexpr int kTipTool = 1;
// The hover frame, 0x96FFFF as a colour value.
constexpr platform::Color kHoverColour{255, 255, 150, 255};

}  // namespace

PreviewWindow::PreviewWindow(PreviewKind kind) : kind_(kind) {}

PreviewWindow::~PreviewWindow() {
  // The tip is a pop-up of this window: it goes first.
  tip_.reset();
  // The cached bitmap is let go before the window it was drawn in is destroyed.
  preview_.reset();
  Destroy();
}

// The shorter side sets the size and the longer one is centred: a rect 0,0,100,60 gives left 0 +
// 50 - 30 = 20 and right 20 + 60 = 80. The far edge is computed from the near one, so rounding in
// the halves cannot make the result unsquare.
platform::Rect PreviewWindow::SquareIn(const platform::Rect& rect) {
  platform::Rect square = rect;
  const int w = rect.Width();
  const int h = rect.Height();
  if (h < w) {
    square.left = rect.left + w / 2 - h / 2;
    square.right = square.left + h;
  } else {
    square.top = rect.top + h / 2 - w / 2;
    square.bottom = square.top + w;
  }
  return square;
}

bool PreviewWindow::Create(platform::Wnd* parent, const platform::Rect& rect, int id, bool noTip) {
  noTip_ = noTip;
  if (!platform::Wnd::Create(parent, SquareIn(rect), 0, id)) return false;
  // The tip is optional: if it cannot be made, the failure is logged, `tip_` stays null and Create
  // still succeeds. Other methods therefore test `tip_` before using it.
  if (!noTip_) {
    tip_ = std::make_unique<SmallToolTip>();
    if (!tip_->Create(this)) {
      LogMessage("Error creating tooltip.");
      tip_.reset();
    }
  }
  Show(true);
  return true;
}

bool PreviewWindow::CreateFromPlaceholder(platform::Dialog& dialog, int id, bool noTip) {
  const platform::Rect rect = dialog.ItemRect(id);
  const bool made = Create(&dialog, rect, id, noTip);
  // The new window has the same id as the placeholder, so the lookup might return this window; the
  // test keeps it from hiding itself. The placeholder is hidden even when Create failed.
  if (platform::Wnd* placeholder = dialog.ItemWnd(id); placeholder && placeholder != this) {
    placeholder->Show(false);
    placeholder->Enable(false);
  }
  return made;
}

std::string PreviewWindow::DisplayName(std::string_view path) {
  return GetResourceDisplayName(path);
}

void PreviewWindow::SetItem(std::string_view path) {
  // `item_` starts out empty, so without `itemSet_` a first call with an empty path would look
  // like a repeat and leave the tip without text.
  if (itemSet_ && platform::EqualsNoCase(path, item_)) return;
  itemSet_ = true;
  item_ = std::string(path);
  if (!noTip_) {
    const std::string name = DisplayName(path);
    tipText_ = name.empty() ? std::string() : name + " ";
    const std::string fileName = GetFileNameOfPath(SplitResourcePath(path));
    SuperFileMgr* files = GetSuperFileMgr();
    if (!fileName.empty() && files && !files->Exists(path))
      tipText_ += GetResString(kPreviewFileNotFoundText) + " ";
    // A path without a file name drops the name gathered so far, leaving just the click hint. An
    // item named "Oak" whose file exists gets "Oak " followed by the hint.
    if (fileName.empty()) tipText_.clear();
    tipText_ += GetResString(kClickToChangeText);
    if (tip_) tip_->AddTool(kTipTool, ClientRect(), tipText_);
  }
  // An empty path or an absent preview manager leaves `preview_` null, which OnPaint shows as
  // plain background.
  preview_.reset();
  if (!item_.empty()) {
    if (PreviewMgr* previews = GetPreviewMgr()) preview_ = previews->GetBitmap(kind_, item_);
  }
  Invalidate();
}

void PreviewWindow::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(theme.BackColor));
  if (preview_ && !preview_->entry().path.empty() && IsEnabled()) {
    // A null bitmap leaves the background showing, but the hover frame is still drawn.
    if (const platform::Image* bitmap = preview_->GetBitmap()) {
      // The first cell of a strip (plant seasons, sky hours).
      const platform::Rect cell{0, 0, std::min(bitmap->width(), kPreviewSize),
                                std::min(bitmap->height(), kPreviewSize)};
      canvas.DrawImage(*bitmap, client, cell, platform::ImageFilter::kSmooth);
    }
    if (hot_ && !noTip_) canvas.FrameRect(client, kHoverColour, kHoverFrameWidth);
  } else {
    // Empty items and disabled windows come here too, on every repaint. The static flag is shared
    // by all preview windows, so the message is logged once per run.
    static bool said = false;
    if (!said) LogMessage("PreviewWindow: bitmap wrapper is NULL");
    said = true;
  }
  canvas.FrameRect(client, ThemeColor(theme.DivLineColor));
}

// The first move captures the mouse, so that moves outside the window still arrive and can end the
// hover. A move outside, a left press or a lost capture ends tracking, and the next move over the
// window starts it again.
void PreviewWindow::OnMouse(const platform::MouseEvent& event) {
  if (noTip_) return;
  if (tip_) tip_->RelayMove(event.point);
  platform::Wnd* parent = Parent();
  switch (event.action) {
    case platform::MouseAction::kMove: {
      if (!tracking_) {
        SetCapture();
        tracking_ = hot_ = true;
        Invalidate();
        return;
      }
      const bool inside = ClientRect().Contains(event.point);
      const bool changed = inside != hot_;
      // `hot_` and `tracking_` are updated before ReleaseCapture, so an OnCaptureLost call made
      // from within it finds nothing left to do.
      hot_ = inside;
      if (!inside) {
        tracking_ = false;
        ReleaseCapture();
      }
      if (changed || !inside) Invalidate();
      return;
    }
    case platform::MouseAction::kDown:
      if (event.button == platform::MouseButton::kLeft) {
        // Capture is given up before the parent is told, because the parent may open a chooser
        // that needs the mouse itself.
        if (tracking_) {
          tracking_ = false;
          ReleaseCapture();
        }
        SetFocus();
        if (parent) parent->SendCommand(id(), kClicked, this);
      } else if (event.button == platform::MouseButton::kRight) {
        SetFocus();
        // Stored before the command is sent, since the parent reads the point from this window
        // while handling it.
        rightClickPoint = ClientToScreen(event.point);
        if (parent) parent->SendCommand(id(), kRightClicked, this);
      }
      return;
    default:
      return;
  }
}

void PreviewWindow::OnCaptureLost(platform::Wnd* newOwner) {
  (void)newOwner;
  tracking_ = false;
  if (!hot_) return;
  hot_ = false;
  Invalidate();
}

void PreviewWindow::OnSize(int width, int height) {
  // A zero width or height leaves the tip's area as it was; otherwise the tool is registered again
  // with the new client area and the same text.
  if (width != 0 && height != 0 && tip_) tip_->AddTool(kTipTool, ClientRect(), tipText_);
}

}  // namespace caldrix
