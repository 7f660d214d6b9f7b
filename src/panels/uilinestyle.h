#pragma once

#include <memory>
#include <string>

#include "foundation/polylines/linestyle.h"
#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class UIButton;

// A line-style row (kind 27): a button that opens the line style dialog over the style of
// every selected object. Fields on which the objects differ go to the dialog marked mixed
// (style, width, corner and offset -1, colour 0). The value text
// ("style,width,corner,C<colour>,offset") lives in the group window. Without the dialog (see
// PanelHost) the button stays disabled.
class UILineStyle : public WndControl {
 public:
  // The id of the inner button.
  static constexpr int32_t kButtonId = 100;

  UILineStyle(UIControl* owner, int32_t propId, bool noLine, const std::string& caption, int column,
              int count);
  ~UILineStyle() override;

  UIButton& button() { return *button_; }

  // The style the dialog opens with: the merge of the selected objects' styles, or the
  // control's own value on a template panel.
  LineStyle MergedStyle();

  // ---- UIControl -------------------------------------------------------------------------
  // Only the inner button counts; the click is not passed on.
  void OnButton(int32_t id) override;
  void Enable(bool enable) override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  std::unique_ptr<UIButton> button_;
  bool noLine_;
  int column_;
  int count_;
};

// The style the merge starts from: solid, 0.1 wide, mitred, opaque black.
LineStyle DefaultMergeLineStyle();

}  // namespace caldrix
