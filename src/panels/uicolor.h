#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class ColorWindow;
class Static;

// A colour row (kind 15): a caption and a swatch of fixed width that opens the colour
// dialog. The value is "%u" of an ARGB colour; a picked colour is opaque.
class UIColor : public WndControl {
 public:
  static constexpr int kSwatchId = 1;

  UIColor(UIControl* owner, int32_t propId, uint32_t colour, const std::string& caption);
  ~UIColor() override;

  ColorWindow& swatch() { return *swatch_; }

  // The colour dialog over the swatch; OK reports the chosen colour with alpha 255 (final).
  void OnPickColor();

  // ---- UIControl -------------------------------------------------------------------------
  // The colour is the text read as a decimal number (its low 32 bits); `notify` reports the
  // text unchanged.
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override;
  void Enable(bool enable) override;
  UILayout CalcSize(int width) override { return {{0, 0}, {width, UnitsY(14, 8)}}; }

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<ColorWindow> swatch_;
  uint32_t argb_ = 0;
};

}  // namespace caldrix
