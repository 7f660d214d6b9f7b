#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/basedialog.h"

namespace caldrix {

class ColorWindow;
class FontComboBox;
class Settings;

// "Nastavení automatického kótování": whether the automatic length labels along outlines are
// drawn (a design setting), which length they show, and the font, size and colours of every
// label drawn with the default font (program settings, written to the profile on OK). Cancel
// changes nothing. UI thread only.
class AutoDimSettings : public BaseDialog {
 public:
  static constexpr int kCommandId = 1025;
  static constexpr int kTemplateId = 4065;
  static constexpr int kEnableId = 10796;
  static constexpr int kModeListId = 3331;
  static constexpr int kSizeEditId = 10831;
  static constexpr int kPlanColorId = 3096;
  static constexpr int kPerspColorId = 3097;
  static constexpr int kFirstLabelId = 10832;
  static constexpr int kLastLabelId = 10836;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 331;
  static constexpr int kModeListText = 10837;
  static constexpr int kMinFontSize = 12;
  static constexpr int kMaxFontSize = 60;
  static constexpr int kShownFontSize = 24;  // shown for a profile size outside the range

  explicit AutoDimSettings(Settings& settings);
  ~AutoDimSettings() override;

  // The working copies the controls edit; they reach the settings only on OK.
  bool autoDimEnabled = true;
  int mode = 2;
  std::string fontName;
  int fontSize = kShownFontSize;
  uint32_t perspColor = 0xFFFFFFFF;  // 0xAABBGGRR
  uint32_t planColor = 0xFFFFFFFF;

  FontComboBox* fontList() { return fontList_.get(); }
  ColorWindow* swatch(int id) { return id == kPlanColorId ? planSwatch_.get() : perspSwatch_.get(); }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnOK() override;
  bool OnHelp() override;

 private:
  void FillModeList();
  void ChooseColour(int id, uint32_t& colour);

  Settings& settings_;
  std::unique_ptr<FontComboBox> fontList_;
  std::unique_ptr<ColorWindow> perspSwatch_;
  std::unique_ptr<ColorWindow> planSwatch_;
};

// A typed font size: its leading integer (0 when there is none) brought into 12..60.
int ClampAutoDimFontSize(const std::string& typed);

// Runs the dialog on the program's settings; true when it closed with OK.
bool RunAutoDimSettings(Settings& settings);

}  // namespace caldrix
