#pragma once

#include <cstdint>
#include <string>

#include "panels/settingspage.h"
#include "ui/colorwindow.h"

namespace caldrix {

// Program settings page "Uživatelské prostředí": the colour scheme (applied at once), the
// units of lengths, the hover highlight, the selection outline and the mouse wheel.
// Everything but the scheme takes effect on OK.
class PhotoProgramSettings3 : public SettingsPage {
 public:
  static constexpr int kTemplateId = 10517;
  static constexpr int kThemeComboId = 9792;
  static constexpr int kHighlightId = 3142;
  static constexpr int kGlowEnabledId = 10838;
  static constexpr int kColoursLabelId = 10839;
  static constexpr int kLitColourId = 10840;
  static constexpr int kGlowColourId = 10841;
  static constexpr int kResetId = 10842;
  static constexpr int kAlphaLabelId = 10845;
  static constexpr int kAlphaId = 10846;
  static constexpr int kZoomIntoOrthoId = 3144;
  static constexpr int kReverseZoomId = 3143;
  static constexpr int kWheelStepId = 3076;
  static constexpr int kPasteToLayerId = 9945;
  // The units every length is shown and typed in: item 0 metric, 1 imperial.
  static constexpr int kUnitsComboId = 13501;
  static constexpr int kUnitsItemsText = 13502;
  static constexpr int kHelpTopic = 327;
  static constexpr int kThemeItemsText = 9793;
  static constexpr uint32_t kDefaultGlowColour = 0xFFF5DA9A;
  static constexpr uint32_t kDefaultLitColour = 0xFF10A5FF;

  PhotoProgramSettings3();

  void OnOK() override;
  void OnCancel() override;
  void UpdateControls() override;

  // The scheme's combo item of a theme index and back: the list offers light (theme 0) and
  // dark (theme 2); the medium theme has no item (-1).
  static int ThemeItem(int theme);
  static int ItemTheme(int item);
  // Loads the chosen scheme and repaints the dialog in it.
  void ChangeTheme();
  // The glow colours and brightness back to their defaults (shown, not yet stored).
  void ResetGlow();

  int theme = 0;
  bool highlighting = true;
  bool glowEnabled = true;
  uint32_t litColour = kDefaultLitColour;
  uint32_t glowColour = kDefaultGlowColour;
  std::string alphaText = "100%";
  bool zoomIntoOrtho = false;
  bool reverseZoom = false;
  int wheelStep = 20;
  bool pasteToCurrentLayer = false;
  bool metric = true;

  ColorWindow& litSwatch() { return litSwatch_; }
  ColorWindow& glowSwatch() { return glowSwatch_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void PickColour(ColorWindow& swatch, uint32_t& colour);
  int openTheme_ = 0;
  ColorWindow litSwatch_;
  ColorWindow glowSwatch_;
};

}  // namespace caldrix
