#pragma once

#include "app/frameparts.h"
#include "platform/canvas.h"
#include "platform/wnd.h"
#include "ui/uitheme.h"

namespace caldrix {

// The panel shown until the property-panel library attaches its own: the theme's background.
class EmptyPropertyPanel final : public FramePropertyPanel, public platform::Wnd {
 public:
  explicit EmptyPropertyPanel(bool multi) : multi_(multi) {}
  bool Create(platform::Wnd& frame) override { return platform::Wnd::Create(&frame, {0, 0, 1, 1}); }
  platform::Wnd& Window() override { return *this; }
  bool IsMulti() const override { return multi_; }
  bool OwnsProperties() const override { return false; }

 protected:
  void OnPaint(platform::Canvas& canvas) override {
    canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
  }

 private:
  bool multi_;
};

}  // namespace caldrix
