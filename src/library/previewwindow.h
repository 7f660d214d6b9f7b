#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "library/previewmgr.h"
#include "platform/wnd.h"
#include "ui/smalltooltip.h"

namespace caldrix::platform {
class Dialog;
}

namespace caldrix {

// The thumbnail control of the property panel, the wizards and the dialogs that pick a
// library item: it shows the item's cached preview (the first cell of a strip), frames itself
// while the pointer is over it, tells the item's name and "(Click to change)" in a small tip,
// and passes clicks to its parent, which opens the chooser: a left click as
// OnCommand{id, kClicked}, a right click as OnCommand{id, kRightClicked} with the click's
// screen point in `rightClickPoint`. Each kind of item has its subclass below. UI thread only.
class PreviewWindow : public platform::Wnd {
 public:
  static constexpr int kClicked = 0;
  static constexpr int kRightClicked = 1;
  // The hover frame: 3 pixels inside the edge.
  static constexpr int kHoverFrameWidth = 3;

  explicit PreviewWindow(PreviewKind kind);
  ~PreviewWindow() override;

  // Makes the window, shown, as the largest square centred in `rect`. `noTip`: no tool tip,
  // no hover frame, clicks ignored. False when the window cannot be made.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id, bool noTip = false);
  // Makes the window over the dialog's placeholder control `id` (hidden and disabled).
  bool CreateFromPlaceholder(platform::Dialog& dialog, int id, bool noTip = false);
  // Shows the preview of `path` (empty: none). The same path again, in any letter case,
  // changes nothing.
  void SetItem(std::string_view path);

  // The square a window made in `rect` takes.
  static platform::Rect SquareIn(const platform::Rect& rect);

  const std::string& item() const { return item_; }
  const std::string& tipText() const { return tipText_; }
  PreviewBitmap* preview() const { return preview_.get(); }
  bool hot() const { return hot_; }
  platform::Point rightClickPoint;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;
  void OnSize(int width, int height) override;

 private:
  // The item's name as the library describes it, else its file title.
  static std::string DisplayName(std::string_view path);

  PreviewKind kind_;
  std::unique_ptr<PreviewBitmap> preview_;
  std::string item_;
  std::unique_ptr<SmallToolTip> tip_;
  std::string tipText_;
  bool hot_ = false;
  bool noTip_ = false;
  bool tracking_ = false;
  bool itemSet_ = false;  // the first item, even an empty one, builds the tip
};

// The model chooser of the property panel.
class ModelWindow final : public PreviewWindow {
 public:
  ModelWindow() : PreviewWindow(PreviewKind::kModel) {}
};

// The style choosers of the property panel and of the wizards' style pages.
class StyleWindow final : public PreviewWindow {
 public:
  StyleWindow() : PreviewWindow(PreviewKind::kStyle) {}
};

// The symbol chooser of the property panel and the logo dialog.
class SymbolWindow final : public PreviewWindow {
 public:
  SymbolWindow() : PreviewWindow(PreviewKind::kSymbol) {}
};

// The light-profile chooser of the property panel.
class IesWindow final : public PreviewWindow {
 public:
  IesWindow() : PreviewWindow(PreviewKind::kLightProfile) {}
};

}  // namespace caldrix
