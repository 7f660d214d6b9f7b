#pragma once

#include <array>
#include <string>
#include <vector>

#include "panels/settingspage.h"
#include "persist/objectref.h"
#include "ui/slider.h"

namespace caldrix {

// Environment page "Průchod": walking and running speeds, wind, wildlife, the ambient
// sound and its volume, fire and falling leaves, and which mouse button walks. Applied on OK
// only. While the dialog is open the design's sound volume is full (previews play at the
// slider's volume); OK stores the slider's volume, Cancel the one the design had.
class EnvSettings2 : public SettingsPage {
 public:
  static constexpr int kTemplateId = 9610;
  // Walk speed, run speed, wind, wildlife, volume: sliders and the labels that name them.
  static constexpr std::array<int, 5> kSliderIds = {9784, 9787, 3344, 3341, 3327};
  static constexpr std::array<int, 5> kLabelIds = {9786, 9785, 3342, 3339, 3326};
  static constexpr int kAmbientListId = 3299;
  static constexpr int kPlayId = 3217;
  static constexpr int kStopId = 3300;
  static constexpr int kImportId = 3520;
  static constexpr int kFireCheckId = 4381;
  static constexpr int kLeavesCheckId = 9535;
  static constexpr int kSwapCheckId = 10105;
  static constexpr int kHelpTopic = 274;
  // A stored wind of 0 means the default, low wind.
  static constexpr int kDefaultWind = 2;

  struct Values {
    // Walk speed 0..2, run speed 0..2, wind 1..4, wildlife 0..3, volume 0..100.
    std::array<int, 5> levels{1, 1, kDefaultWind, 0, 100};
    bool fire = false;
    bool fallingLeaves = false;
    bool swapMouseButtons = false;
    int ambient = 0;  // index into ambientPaths()
  };

  EnvSettings2();
  ~EnvSettings2() override;

  void OnOK() override;
  void OnCancel() override;

  // Rebuilds the design's list of ambient sounds and selects the entry whose data path is
  // `select` (case-insensitively; the last such entry), else entry 0 ("None").
  void FillAmbientSounds(const std::string& select);
  // The entries' data paths: "None", "Default", then the sound files.
  const std::vector<std::string>& ambientPaths() const { return ambientPaths_; }
  // Asks for an audio file, converts it to a wave in the custom data's "sound\" folder and
  // selects it in the list; false when cancelled or the conversion failed.
  bool OnImportSound();
  // The sound the preview plays for the selected entry: the hour's preset sound for
  // "Default" (the hour the time-of-day page shows), else the entry's own; "None" for none.
  std::string GetPreviewSoundPath() const;
  // Play: a looping preview at the slider's volume (only with a sound device); Stop ends it.
  void StartPreview();
  void StopPreview();
  bool previewPlaying() const;

  Values values;
  int openingVolume = 100;
  Slider& slider(int index) { return sliders_[static_cast<size_t>(index)]; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 private:
  void UpdateLabels();
  // Play's state and the playing preview's sound and volume, after every data exchange.
  void UpdatePreview();
  ObjectRef preview_{-1, 0};
  std::array<Slider, 5> sliders_;
  std::vector<std::string> ambientPaths_;
  // The path to select when the list is filled first.
  std::string initialAmbient_;
};

}  // namespace caldrix
