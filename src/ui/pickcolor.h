#pragma once

#include <cstdint>

#include "ui/toggle.h"

namespace caldrix {

// The eyedropper next to a colour swatch: pressed, it grabs the pointer and the next left
// click anywhere on the screen picks that pixel's colour. A pick sends the parent
// OnCommand{id, 0, button}, which then reads `pickedColour`. A right click, or a click on
// the eyedropper itself, ends picking without a pick.
class PickColor : public Toggle {
 public:
  PickColor();

  bool picking = false;
  uint32_t pickedColour = 0;  // 0x00BBGGRR

  void Notify() override;

 protected:
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;

 private:
  void EndPicking();
};

}  // namespace caldrix
