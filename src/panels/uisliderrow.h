#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;
class UISlider;

// What the number row and the range row share: a caption, a slider and the value's own box
// (a number box or a range strip) side by side in one window of their own. The box reports to
// the row, which keeps the slider in step and reports under its own property id. The row owns
// its three parts and ends them before its window, the slider before the box it writes into.
class UISliderRow : public WndControl {
 public:
  ~UISliderRow() override;

  // ---- UIControl -------------------------------------------------------------------------
  void Enable(bool enable) override;

 protected:
  // Makes the row's window under `owner` (a fatal error, naming `what`, when it cannot be
  // made) and its caption.
  UISliderRow(UIControl* owner, int32_t propId, int32_t propType, const std::string& caption,
              const char* what);

  // Takes the value's box; the slider that follows writes into it.
  template <typename Box>
  Box* AdoptBox(std::unique_ptr<Box> box) {
    Box* adopted = box.get();
    box_ = std::move(box);
    return adopted;
  }
  void MakeSlider(float sliderMin, float sliderMax, int decimals, float sliderStep);
  // `text` as the row's own text; with `notify` a non-empty one goes on to the owner.
  void ShowText(const std::string& text, bool final, bool notify);
  // The caption at the left, the slider, and the box at the right when `boxShown` (the slider
  // takes its room otherwise).
  void PlaceParts(int width, int height, bool boxShown);

  void OnPaint(platform::Canvas& canvas) override;

  std::unique_ptr<Static> caption_;
  std::unique_ptr<UISlider> slider_;

 private:
  std::unique_ptr<UIControl> box_;
};

}  // namespace caldrix
