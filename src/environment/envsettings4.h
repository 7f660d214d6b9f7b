#pragma once

#include <memory>
#include <string>

#include "panels/livesettingspage.h"
#include "panels/textureoptionsbutton.h"
#include "ui/slider.h"

namespace caldrix {

class TextureWindow;

// What the skyline page shows and applies.
struct EnvSettings4Values {
  std::string path;
  bool add = true;
  int size = 50;       // tenths, 1..100
  float angle = 0.0f;  // degrees
};

// Environment page "Panorama": whether the distant skyline shows, its picture (from the
// library folder "data\skyline\"), its size in tenths (1..100) and its turn. Every change
// shows at once; Cancel puts the opening values back.
class EnvSettings4 : public LiveSettingsPage<EnvSettings4Values>, public TextureOptionsOwner {
 public:
  static constexpr int kTemplateId = 9777;
  static constexpr int kAddCheckId = 9779;
  static constexpr int kPictureId = 3218;
  static constexpr int kSizeSliderId = 3292;
  static constexpr int kSizeEditId = 9778;
  static constexpr int kAngleSliderId = 3057;
  static constexpr int kAngleEditId = 9794;
  static constexpr int kLabelIds[3] = {9782, 9783, 9784};
  static constexpr int kHelpTopic = 88;

  using Values = EnvSettings4Values;

  EnvSettings4();
  ~EnvSettings4() override;

  void Apply(const Values& v) override;

  // The picture chooser's owner side: the current path, and a newly chosen one.
  std::string GetTextureText(bool forCopy) override;
  void SetTextureText(const std::string& text, bool final) override;

  Slider& sizeSlider() { return sizeSlider_; }
  Slider& angleSlider() { return angleSlider_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 public:
  // Shows the values in the view, the edits and the enable states.
  void UpdateControls() override;

 private:
  Slider sizeSlider_;
  Slider angleSlider_;
  std::unique_ptr<TextureWindow> picture_;
  std::unique_ptr<TextureOptionsButton> chooser_;
};

}  // namespace caldrix
