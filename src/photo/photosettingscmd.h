#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "objects/cmd.h"
#include "photo/photocamera.h"

namespace caldrix {

class Settings;

// The design's photo settings that the background picture and photo environment dialogs
// edit: the photo's texture text (with its colour adjustments), the lighting colour of day
// (0) and night (1), which of the two is shown, and the camera that took the photograph.
struct PhotoLook {
  std::string backPicTex;
  std::array<uint32_t, 2> ambient{};
  int32_t timeOfDay = 0;
  PhotoCameraValues camera;

  static PhotoLook Of(const Settings& settings);
  void ApplyTo(Settings& settings) const;
  friend bool operator==(const PhotoLook&, const PhotoLook&) = default;
};

// Changes the design's photo settings as one undo step. `applied` runs after every Do and
// Undo, told whether the photo itself changed (it loads again, and the lot follows its frame)
// and whether the camera did (the perspective goes back to it). UI thread only; `settings`
// must outlive the command.
class PhotoSettingsCmd : public Cmd {
 public:
  using AppliedFn = std::function<void(bool pictureChanged, bool cameraChanged)>;

  PhotoSettingsCmd(Settings& settings, int32_t stringId, PhotoLook next, AppliedFn applied);

  void Do() override;
  void Undo() override;

  // Nothing would change: the builder drops the command.
  bool unchanged() const { return previous_ == next_; }

 private:
  void Apply(const PhotoLook& look);

  Settings& settings_;
  PhotoLook previous_;
  PhotoLook next_;
  AppliedFn applied_;
};

}  // namespace caldrix
