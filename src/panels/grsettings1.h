#pragma once

#include <cstdint>
#include <string>

#include "panels/settingspage.h"
#include "ui/colorwindow.h"
#include "ui/slider.h"

namespace caldrix {

// Graphics settings page "Efekty": vignette, fog and depth of field of the design. Every
// change goes into the design settings at once and the view is redrawn; Cancel puts the
// values at opening back.
class GrSettings1 : public GrSettingsChild {
 public:
  static constexpr int kTemplateId = 10405;
  static constexpr int kHelpTopic = 183;
  static constexpr int kPresetTitle = 10459;
  static constexpr int kVignetteId = 10383;
  static constexpr int kVignetteColourId = 10388;
  static constexpr int kFogId = 10374;
  static constexpr int kSystemFogColourId = 10425;
  static constexpr int kCustomFogColourId = 10426;
  static constexpr int kFogColourId = 10382;
  static constexpr int kDofId = 10389;
  static constexpr int kSliderCount = 8;

  // The page's values, in the order of the design keys "Vig" .. "DofBlur".
  struct Values {
    bool vignette = true;
    float vignetteSize = 50;
    uint32_t vignetteColour = 0xFF000000;
    float vignetteIntensity = 50;
    bool fog = true;
    float fogStart = 4800;
    float fogHeight = 600;
    int customFogColourUsed = 0;
    uint32_t customFogColour = 0xFFD1C090;
    float fogDensity = 20;
    bool dof = false;
    float dofStart = 0;
    float dofRange = 240;
    float dofBlur = 50;
    bool operator==(const Values&) const = default;
  };
  // One slider with its edit: its range and whether the value is a length.
  struct SliderField {
    int sliderId;
    int editId;
    int labelId;
    float minimum;
    float maximum;
    bool length;
    float Values::*value;
  };
  static const SliderField kSliders[kSliderCount];

  GrSettings1();

  void OnOK() override;
  void OnCancel() override;
  void ResetPage() override;
  void SavePresetKeys(KeyValueFile& file) override;
  void LoadPresetKeys(const KeyValueFile& file) override;

  // Reads an edit of slider field `index` (as the edit losing the focus does): clamped,
  // shown again, the slider moved, and applied.
  void CommitEdit(int index);

  Values values;
  Slider& slider(int index) { return sliders_[index]; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 private:
  void Apply(const Values& applied);
  void Refresh();
  Values atOpening_;
  Slider sliders_[kSliderCount];
  ColorWindow vignetteSwatch_;
  ColorWindow fogSwatch_;
};

}  // namespace caldrix
