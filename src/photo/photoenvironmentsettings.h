#pragma once

#include <cstdint>

#include "photo/photosettingscmd.h"
#include "ui/basedialog.h"
#include "ui/colorwindow.h"

namespace caldrix {

// "Prostředí fotografie": whether the photograph shows day or night, the colour of the light
// it is shown in at each, and the camera that took it (the eye's height, the horizon's place
// as a share of the picture's height from its top, the angle across). It edits a copy of the
// design's values; the caller turns the result into one undoable change. UI thread only.
class PhotoEnvironmentSettings : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4383;
  static constexpr int kCommandId = 4386;
  static constexpr int kDayId = 4371;
  static constexpr int kNightId = 4372;
  static constexpr int kDayColourId = 4373;
  static constexpr int kNightColourId = 4374;
  static constexpr int kResetId = 4375;
  static constexpr int kEyeHeightId = 4376;
  static constexpr int kHorizonId = 4377;
  static constexpr int kFieldOfViewId = 4378;
  // A new design's light colours (alpha in the top byte, red lowest).
  static constexpr uint32_t kDefaultDayColour = 0xFFFFFFFFu;
  static constexpr uint32_t kDefaultNightColour = 0xFF646464u;

  explicit PhotoEnvironmentSettings(PhotoLook look);

  // The values shown, and after OK the values chosen.
  PhotoLook look;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void PickColour(int index);

  ColorWindow swatches_[2];
};

// Runs the dialog over the design's settings; on OK with a change the change is made as one
// undo step (`applied` as for PhotoSettingsCmd). Camera values out of their range are brought
// within it, and the user is told so once. True when the design changed.
bool RunPhotoEnvironmentSettings(Settings& settings, PhotoSettingsCmd::AppliedFn applied);

}  // namespace caldrix
