#pragma once

#include "panels/uicontrol.h"
#include "ui/slider.h"

namespace caldrix {

// The slider half of a composite number control: its 0..100 positions stand for the slider
// range, and the value it shows is written into its partner (the composite's edit), which
// reports it: a drag gives a report for each new number text (final false), the release one
// final report.
class UISlider : public Slider, public UIControl {
 public:
  // `step` 0: one value unit in slider positions.
  UISlider(UIControl* owner, UIControl* partner, float sliderMin, float sliderMax, int decimals,
           float step);
  ~UISlider() override { Destroy(); }

  // Slider positions per value unit: (max - min) / 100, or 1 when that is below 1e-5.
  float scale() const { return scale_; }

  // ---- UIControl -------------------------------------------------------------------------
  // Moves the slider to the number of `text` (position 0 for an empty text); never reports.
  void SetText(const std::string& text, bool final, bool notify) override;
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override { platform::Wnd::Enable(enable); }
  bool IsEnabled() override { return platform::Wnd::IsEnabled(); }
  UILayout CalcSize(int width) override;

  void OnPosChanged(float position, bool stillDragging) override;

 private:
  UIControl* partner_;
  float scale_;
  float offset_;
  int decimals_;
};

// The number at the start of a value text, read whatever decimal point it uses; 0 when the
// text holds none.
float ReadValueNumber(const std::string& text);

}  // namespace caldrix
