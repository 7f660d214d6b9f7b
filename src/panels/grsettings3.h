#pragma once

#include <array>
#include <string>

#include "panels/settingspage.h"
#include "ui/slider.h"

namespace caldrix {

// Graphics settings page "Barva a jas": exposure, indirect lighting, contrast, saturation,
// bloom, monitor adjustment, colour balance and white balance of the design. Every change
// goes into the design settings at once and the view is redrawn; Cancel puts the values at
// opening back.
class GrSettings3 : public GrSettingsChild {
 public:
  static constexpr int kTemplateId = 10406;
  static constexpr int kHelpTopic = 133;
  static constexpr int kPresetTitle = 10461;
  static constexpr int kValueCount = 10;

  // The values in the order of the design keys "CS_Exp" .. "CS_Wba".
  enum Value {
    kExposure,
    kContrast,
    kSaturation,
    kBloom,
    kIndirect,
    kMonitor,
    kRed,
    kGreen,
    kBlue,
    kWhite
  };
  struct Field {
    Value value;
    int sliderId;
    int editId;
    int minimum;
    int maximum;
    int reset;
    const char* presetKey;
  };
  // In the order of the data exchange.
  static const Field kFields[kValueCount];

  GrSettings3();

  void OnOK() override;
  void OnCancel() override;
  void ResetPage() override;
  void SavePresetKeys(KeyValueFile& file) override;
  void LoadPresetKeys(const KeyValueFile& file) override;

  // The edit of field `index` read, clamped, shown again and applied (as when it loses the
  // focus).
  void CommitEdit(int index);
  // The edit text of a value: the exposure in whole units with one decimal, the white
  // balance with "K".
  static std::string ShownText(Value value, int number);

  std::array<int, kValueCount> values{};
  Slider& slider(int index) { return sliders_[index]; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 private:
  void Refresh();
  void Store(const std::array<int, kValueCount>& stored);
  std::array<int, kValueCount> applied_{};
  std::array<int, kValueCount> atOpening_{};
  Slider sliders_[kValueCount];
};

}  // namespace caldrix
