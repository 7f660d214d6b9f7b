#pragma once

#include <array>
#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Checkbox;
class Static;

// A caption with three check boxes (kind 21); the value is "%d" of a mask, bit k set for a
// checked box k.
class UITriCheck : public WndControl {
 public:
  static constexpr int kFirstBoxId = 1000;

  UITriCheck(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
             const std::array<std::string, 3>& boxCaptions);
  ~UITriCheck() override;

  Checkbox& box(int index) { return *boxes_[index]; }

  // ---- UIControl -------------------------------------------------------------------------
  // Box k is checked when the number is above 0 and has bit k; an empty text checks none
  // and stays empty.
  void SetText(const std::string& text, bool final, bool notify) override;
  // The caption and the boxes; enabling draws the boxes again from the value.
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override { return {{0, 0}, {width, UnitsY(12, 8)}}; }

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Static> caption_;
  std::array<std::unique_ptr<Checkbox>, 3> boxes_;
};

}  // namespace caldrix
