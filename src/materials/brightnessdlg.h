#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "ui/basedialog.h"
#include "ui/slider.h"

namespace caldrix {

class ColorWindow;

// "Barva a jas": the brightness, contrast, saturation and hue of a picture (each -100..100)
// and a tint, on a live preview of the picture. It takes a texture text and gives one back;
// the adjustments travel between dialogs as a 20-byte clipboard record. UI thread only.
class BrightnessDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4397;
  static constexpr int kPreviewId = 3218;
  static constexpr int kTintId = 4396;
  static constexpr int kResetId = 902;
  static constexpr int kCopyId = 7247;
  static constexpr int kPasteId = 7248;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 158;
  // The sliders and their edits: brightness, contrast, saturation, hue.
  static constexpr std::array<int, 4> kSliderIds = {10408, 4391, 4393, 4395};
  static constexpr std::array<int, 4> kEditIds = {10410, 4392, 4394, 4397};
  // The clipboard record: five little-endian 32-bit integers.
  static constexpr size_t kRecordSize = 20;

  // `live`, when given, hears the result text after every change.
  BrightnessDlg(std::string_view textureText, std::function<void(const std::string&)> live);
  ~BrightnessDlg() override;

  // The texture text of the current values: the plain name when all five are 0.
  std::string GetResultText() const;
  // Edits, swatch and paste button from the values; redraws the preview when a value moved.
  void RefreshControls();
  // Recomputes the adjusted picture and tells the live callback.
  void ApplyAdjustments();

  // The adjustment record of the current values, and the values from one (false, nothing
  // changed, for data of another size).
  std::array<uint8_t, kRecordSize> Record() const;
  bool TakeRecord(const std::vector<uint8_t>& bytes);

  std::string name;
  std::array<int32_t, 4> adjustments{};  // brightness, contrast, saturation, hue
  uint32_t tint = 0;                     // packed red lowest, 0 for none
  uint32_t nameTint = 0;                 // the tint the file name carries
  const platform::Image& adjustedImage() const { return adjusted_; }
  Slider& slider(int index) { return sliders_[static_cast<size_t>(index)]; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  void OnPaint(platform::Canvas& canvas) override;
  bool OnHelp() override;

 private:
  void OnEditKillFocus(int index);
  void PickTint();

  std::function<void(const std::string&)> live_;
  std::array<Slider, 4> sliders_;
  std::unique_ptr<ColorWindow> swatch_;
  platform::Image source_;
  platform::Image adjusted_;
  platform::Rect previewRect_;
  // The values of the last preview update; -1 at first, so the first refresh draws it.
  std::array<int64_t, 5> applied_{-1, -1, -1, -1, -1};
};

}  // namespace caldrix
