#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/basedialog.h"
#include "ui/colorwindow.h"

namespace caldrix {

class Settings;

// The snap and grid settings dialog (command 1037): snapping on and off, the snap kinds, the
// pixel tolerance, the angle snap step and the grid's size, angle, major-line interval,
// colour and visibility. It edits copies of the design settings and writes them only on OK,
// then marks the design modified. Works on the program's view's settings (View::Global);
// without them it shows the defaults of a new Settings and writes nothing. UI thread only.
class SnapSettings : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4064;
  static constexpr int kCommandId = 1037;
  static constexpr int kHelpTopic = 307;
  // Controls.
  static constexpr int kEnableId = 7110;
  static constexpr int kShowTipsId = 7105;
  static constexpr int kShowAidsId = 7114;
  static constexpr int kAllId = 9458;
  static constexpr int kNoneId = 9459;
  static constexpr int kToleranceId = 3298;
  static constexpr int kAngleSnapId = 3064;
  static constexpr int kSnapAngleId = 3297;
  static constexpr int kShowGridId = 7098;
  static constexpr int kNoHiddenGridSnapId = 7254;
  static constexpr int kGridOnTerrainId = 7255;
  static constexpr int kGridSizeId = 7108;
  static constexpr int kMajorLinesId = 7109;
  static constexpr int kGridAngleId = 10824;
  static constexpr int kColourId = 3095;
  static constexpr int kHelpId = 9;
  // The eight kinds' check boxes and their bits, in the dialog's order.
  static constexpr std::array<int, 8> kKindIds = {7100, 7101, 7102, 7103, 7104, 7112, 7113, 7111};
  static constexpr std::array<uint32_t, 8> kKindBits = {1, 64, 2, 32, 16, 128, 4, 8};
  // Grid sizes, inches.
  static constexpr float kMaxGridSize = 600.0f;
  static constexpr float kCentimetre = 0.39370078f;

  // Copies the settings into the dialog's values.
  SnapSettings();

  // Runs the dialog; true when it ended with OK (the caller refreshes the interface).
  static bool Run();

  // ---- The texts in normal form (also what leaving an edit writes back) -----------------
  static float ParseGridSize(std::string_view text, float smallest);
  static float ParseGridAngle(std::string_view text);
  static float ParseSnapAngle(std::string_view text);
  static int ParseMajorLines(std::string_view text);
  static int ParseTolerance(std::string_view text);

  // The dialog's values.
  std::string snapAngleText;
  std::string toleranceText;
  std::string gridSizeText;
  std::string gridAngleText;
  std::string majorLinesText;
  bool angleSnap = false;
  bool showGrid = false;
  bool gridOnTerrain = false;
  bool snapsOn = false;
  std::array<bool, 8> kinds{};
  bool showTips = false;
  bool showAids = false;
  bool noHiddenGridSnap = false;
  uint32_t gridColour = 0;
  float smallestGridSize = 1.0f;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  // Writes the values to `settings`.
  void Store(Settings& settings) const;
  void Normalise(int editId);

  ColorWindow swatch_;
};

}  // namespace caldrix
