#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "ui/basedialog.h"

namespace caldrix {

class ColorWindow;
class PickColor;

// "Přechod barev": the two colours of a two-colour gradient texture, each from the colour
// dialog or an eyedropper, on a preview that runs from the start colour at the left to the
// end colour at the right. A text that is no gradient starts from black to white. UI thread
// only.
class GradientDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4388;
  static constexpr int kPreviewId = 3218;
  static constexpr int kStartSwatchId = 3051;
  static constexpr int kStartPickId = 3052;
  static constexpr int kEndSwatchId = 3004;
  static constexpr int kEndPickId = 3016;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 182;
  static constexpr int kPreviewSize = 128;

  explicit GradientDlg(std::string_view textureText);
  ~GradientDlg() override;

  // The gradient's texture text.
  std::string GetResultText() const;

  // Packed red lowest, alpha 255.
  uint32_t startColour = 0xFF000000u;
  uint32_t endColour = 0xFFFFFFFFu;
  const platform::Image& preview() const { return preview_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnPaint(platform::Canvas& canvas) override;
  bool OnHelp() override;

 private:
  void PickSwatch(uint32_t& colour);

  std::unique_ptr<ColorWindow> startSwatch_;
  std::unique_ptr<ColorWindow> endSwatch_;
  std::unique_ptr<PickColor> startPick_;
  std::unique_ptr<PickColor> endPick_;
  platform::Image preview_{kPreviewSize, kPreviewSize};
  platform::Rect previewRect_;
  uint32_t drawnStart_ = 0;
  uint32_t drawnEnd_ = 0;
  bool drawn_ = false;
};

}  // namespace caldrix
