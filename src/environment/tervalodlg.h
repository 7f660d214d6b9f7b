#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/basedialog.h"

namespace caldrix {

class Settings;

// "Nastavení průchodu": shown before a walkthrough starts. The user walks with mouse
// and keyboard or follows one of the design's camera tours (not offered without tours), sets the
// navigation options (inverted mouse, auto levelling, sideways arrows, a VR headset) and full
// screen, and may open the environment and graphics settings from here. OK stores the
// options; the caller starts the walkthrough. UI thread only.
class TervaloDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4059;
  static constexpr int kWalkRadioId = 3167;
  static constexpr int kTourRadioId = 3070;
  static constexpr int kTourLabelId = 3090;
  static constexpr int kTourListId = 3091;
  static constexpr int kInvertedId = 3152;
  static constexpr int kAutoLevelId = 3069;
  static constexpr int kStrafeId = 9981;
  static constexpr int kVrId = 9980;
  static constexpr int kFullScreenId = 3071;
  static constexpr int kEnvironmentId = 9681;
  static constexpr int kGraphicsId = 10372;
  static constexpr int kCreateMovieId = 9791;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 273;
  // "Zařízení Oculus Rift nebylo detekováno..."
  static constexpr uint32_t kNoHeadsetMessage = 9979;

  explicit TervaloDlg(Settings& settings);

  // The place of the tour named `name` (case ignored) in `tours`, or -1.
  static int TourIndexOf(const std::vector<std::string>& tours, std::string_view name);

  int walkType = 0;  // 0 walk, 1 follow a camera tour
  int tourIndex = -1;
  bool inverted = false;
  bool autoLevel = false;
  bool fullScreen = false;
  bool vrEnabled = false;
  bool strafe = false;
  // The movie button closed the dialog: the caller records a movie instead of walking.
  bool movieWanted = false;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void OnVrClicked();
  // The headset option off, stored off, and the user told why.
  void DisableVr();

  Settings& settings_;
};

// The main window's walkthrough command: the dialog, modally; true after OK. `movieWanted`
// (may be null) tells whether the movie button closed it.
bool RunTervaloDlg(Settings& settings, bool* movieWanted = nullptr);

}  // namespace caldrix
