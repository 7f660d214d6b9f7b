#pragma once

#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/font.h"
#include "platform/wnd.h"

namespace caldrix {

class Button;

// The panel's title bar (kind 0): the object type's large icon, the title in a 12-point
// light font, and a "?" button that opens the context help. The painted title keeps the
// text it was made with.
class UITitle : public WndControl {
 public:
  static constexpr int kHelpButtonId = 100;

  UITitle(UIControl* owner, int32_t propId, const std::string& title, int32_t typeId,
          bool helpButton);
  ~UITitle() override;

  const std::string& title() const { return title_; }
  Button* helpButton() { return help_.get(); }
  // Where the title text starts: after the icon when the type has one and it fits, else one
  // x-unit in.
  int TextLeft() const;

  // ---- UIControl -------------------------------------------------------------------------
  void Enable(bool /*enable*/) override {}
  bool IsEnabled() override { return true; }
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::string title_;
  int32_t typeId_;
  platform::Font font_;
  std::unique_ptr<Button> help_;
};

}  // namespace caldrix
