/*
 * Keeps the vignette, fog and depth-of-field values in step between the page's controls, the
 * `values` member and the design settings. The constructor copies the settings into `values` and
 * `atOpening_`. After that a click, a slider move, a committed edit, a reset or a loaded preset
 * goes through UpdateData, whose exchange ends in Refresh. Refresh writes the settings, redraws
 * the view and updates texts and enabled states, so showing values in the controls applies them
 * too. Two tables drive the work: kPresetKeys ties a value to its setting and preset key, kSliders
 * ties it to its controls and range.
 */
#include "panels/grsettings1.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/settingsdlghost.h"
#include "persist/keyvaluefile.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "ui/checkbox.h"
#include "ui/radiobutton.h"

namespace caldrix {

namespace {

using V = GrSettings1::Values;

// Each value with its design setting and, but for the custom-colour choice, its preset key,
// in the presets' writing order.
enum class PresetForm { kBool, kFloat, kColour };
// In a row, one value pointer and the setting pointer of the same type are set and the other four
// are null. FromSettings and Apply choose by the non-null pointer, the preset methods by `form`,
// so the two must agree; building rows with the three helpers below ensures that.
struct PresetKey {
  const char* key;
  PresetForm form;
  bool V::*flag;
  float V::*number;
  uint32_t V::*colour;
  bool Settings::*flagSetting;
  float Settings::*numberSetting;
  uint32_t Settings::*colourSetting;
};
constexpr PresetKey FlagKey(const char* key, bool V::*value, bool Settings::*setting) {
  return {key, PresetForm::kBool, value, nullptr, nullptr, setting, nullptr, nullptr};
}
constexpr PresetKey NumberKey(const char* key, float V::*value, float Settings::*setting) {
  return {key, PresetForm::kFloat, nullptr, value, nullptr, nullptr, setting, nullptr};
}
constexpr PresetKey ColourKey(const char* key, uint32_t V::*value, uint32_t Settings::*setting) {
  return {key, PresetForm::kColour, nullptr, nullptr, value, nullptr, nullptr, setting};
}
// LoadPresetKeys takes the first row as the mark of an effects preset, so "effect_ve" has to stay
// first. customFogColourUsed has no row; FromSettings and Apply carry it separately.
const PresetKey kPresetKeys[] = {
    FlagKey("effect_ve", &V::vignette, &Settings::Vig),
    NumberKey("effect_vs", &V::vignetteSize, &Settings::VigSize),
    ColourKey("effect_vc", &V::vignetteColour, &Settings::VigColor),
    NumberKey("effect_vi", &V::vignetteIntensity, &Settings::VigIntens),
    FlagKey("effect_fe", &V::fog, &Settings::Fog),
    NumberKey("effect_fs", &V::fogStart, &Settings::FogStart),
    NumberKey("effect_fh", &V::fogHeight, &Settings::FogHeight),
    ColourKey("effect_fc", &V::customFogColour, &Settings::CustomFogColor),
    NumberKey("effect_fa", &V::fogDensity, &Settings::FogAmt),
    FlagKey("effect_de", &V::dof, &Settings::Dof),
    NumberKey("effect_ds", &V::dofStart, &Settings::DofStart),
    NumberKey("effect_dr", &V::dofRange, &Settings::DofRange),
    NumberKey("effect_db", &V::dofBlur, &Settings::DofBlur),
};

// Without global settings the result is the set of defaults from Values.
V FromSettings() {
  V v;
  const Settings* s = Settings::Global();
  if (!s) return v;
  for (const PresetKey& key : kPresetKeys) {
    if (key.flag) v.*key.flag = s->*key.flagSetting;
    if (key.number) v.*key.number = s->*key.numberSetting;
    if (key.colour) v.*key.colour = s->*key.colourSetting;
  }
  v.customFogColourUsed = s->UseCustomFogColor ? 1 : 0;
  return v;
}

}  // namespace

// Rows are grouped by effect and Refresh relies on it: 0 and 1 are vignette, 2 to 4 fog, 5 to 7
// depth of field. sliders_ uses the same index, so moving or adding a row means adapting the
// ranges in Refresh.
const GrSettings1::SliderField GrSettings1::kSliders[kSliderCount] = {
    {10385, 10386, 10384, 10, 100, false, &V::vignetteSize},
    {10400, 10401, 10399, 10, 100, false, &V::vignetteIntensity},
    {10376, 10377, 10375, 0, 12000, true, &V::fogStart},
    {10428, 10429, 10427, 24, 3600, true, &V::fogHeight},
    {10379, 10380, 10378, 10, 100, false, &V::fogDensity},
    {10391, 10392, 10390, 0, 3600, true, &V::dofStart},
    {10394, 10395, 10393, 96, 1200, true, &V::dofRange},
    {10397, 10398, 10396, 10, 100, false, &V::dofBlur},
};

GrSettings1::GrSettings1() : GrSettingsChild(kTemplateId, kHelpTopic, ".edat", kPresetTitle) {
  values = FromSettings();
  atOpening_ = values;
}

bool GrSettings1::OnInitDialog() {
  // The mask drops the top byte of the stored colour: 0xFFD1C090 reaches the swatch as 0xD1C090.
  vignetteSwatch_.CreateFromPlaceholder(*this, kVignetteColourId, values.vignetteColour & 0xFFFFFF);
  fogSwatch_.CreateFromPlaceholder(*this, kFogColourId, values.customFogColour & 0xFFFFFF);
  for (int i = 0; i < kSliderCount; ++i)
    sliders_[i].CreateFromPlaceholder(*this, kSliders[i].sliderId, kSliders[i].minimum,
                                      kSliders[i].maximum);
  return GrSettingsChild::OnInitDialog();
}

void GrSettings1::DoDataExchange(bool save) {
  ExchangeCheck(save, kFogId, values.fog);
  ExchangeCheck(save, kVignetteId, values.vignette);
  ExchangeCheck(save, kDofId, values.dof);
  for (int i = 0; i < kSliderCount; ++i) {
    // Reading a slider that has no window would overwrite the value taken from the settings.
    if (!sliders_[i].IsWindow()) continue;
    if (save)
      values.*kSliders[i].value = sliders_[i].value;
    else
      sliders_[i].SetPos(values.*kSliders[i].value);
  }
  // The two fog colour buttons form one group, addressed through its first button: index 0 is the
  // system colour, 1 the custom one.
  if (auto* radio = Item<RadioButton>(kSystemFogColourId)) {
    if (save)
      values.customFogColourUsed = radio->SelectedIndex();
    else
      radio->SelectIndex(values.customFogColourUsed > 0 ? 1 : 0);
  }
  Refresh();
}

// Takes the values as a parameter because Cancel passes `atOpening_` instead of `values`.
void GrSettings1::Apply(const Values& v) {
  if (Settings* s = Settings::Global()) {
    for (const PresetKey& key : kPresetKeys) {
      if (key.flag) s->*key.flagSetting = v.*key.flag;
      if (key.number) s->*key.numberSetting = v.*key.number;
      if (key.colour) s->*key.colourSetting = v.*key.colour;
    }
    s->UseCustomFogColor = v.customFogColourUsed > 0;
  }
  GetSettingsDlgHost().DrawView();
}

// Writes the settings first, then brings the controls in line with `values`. It does not move the
// sliders; that is left to DoDataExchange(false) and CommitEdit.
void GrSettings1::Refresh() {
  Apply(values);
  for (const SliderField& field : kSliders) {
    const float value = values.*field.value;
    // Values that are not lengths are shown rounded, so 49.6 appears as 50 while `values` keeps
    // the fraction.
    SetItemText(field.editId, field.length ? FormatUnitValue(kUnitLength, value, 0)
                                           : std::to_string(std::lround(value)));
  }
  vignetteSwatch_.colour = values.vignetteColour & 0xFFFFFF;
  fogSwatch_.colour = values.customFogColour & 0xFFFFFF;
  const bool custom = values.customFogColourUsed > 0;
  for (int i = 0; i < kSliderCount; ++i) {
    const bool on = i < 2 ? values.vignette : i < 5 ? values.fog : values.dof;
    EnableItem(kSliders[i].labelId, on);
    EnableItem(kSliders[i].editId, on);
    sliders_[i].Enable(on);
    sliders_[i].Invalidate();
  }
  EnableItem(10387, values.vignette);
  vignetteSwatch_.Enable(values.vignette);
  EnableItem(kSystemFogColourId, values.fog);
  EnableItem(kCustomFogColourId, values.fog);
  // The custom colour can be picked only while fog is on and the custom button is chosen; the
  // vignette swatch depends on its effect alone.
  fogSwatch_.Enable(values.fog && custom);
  vignetteSwatch_.Invalidate();
  fogSwatch_.Invalidate();
}

// The typed number reaches `values` by way of the slider: SetPos places it there and
// UpdateData(true) reads it back. In the reverse order the old slider position would win and the
// typed number would be lost. Typing 150 for the vignette size gives 100, the row's maximum.
void GrSettings1::CommitEdit(int index) {
  const SliderField& field = kSliders[index];
  std::string text = ItemText(field.editId);
  float value = 0;
  if (field.length) {
    NormalizeNumberText(text);
    value = ParseLength(text);
  } else {
    value = static_cast<float>(ParseCDouble(text));
    // Positive infinity becomes the maximum, negative infinity and NaN the minimum, since NaN > 0
    // is false. This must come before the clamp, which cannot bring a NaN into range.
    if (!std::isfinite(value)) value = value > 0 ? field.maximum : field.minimum;
  }
  value = std::clamp(value, field.minimum, field.maximum);
  SetItemText(field.editId, field.length ? FormatUnitValue(kUnitLength, value, 0)
                                         : std::to_string(std::lround(value)));
  sliders_[index].SetPos(value);
  UpdateData(true);
}

void GrSettings1::OnOK() { Apply(values); }

// Restores the settings and redraws, but leaves `values` and the controls as they are.
void GrSettings1::OnCancel() { Apply(atOpening_); }

// Everything returns to the defaults of Values except the choice between system and custom fog
// colour, which is saved around the assignment. UpdateData(false) then shows and applies the
// result.
void GrSettings1::ResetPage() {
  const int customUsed = values.customFogColourUsed;
  values = Values();
  values.customFogColourUsed = customUsed;
  UpdateData(false);
}

void GrSettings1::SavePresetKeys(KeyValueFile& file) {
  // Reads the controls first, so that the file gets what the page shows now.
  UpdateData(true);
  for (const PresetKey& key : kPresetKeys) {
    switch (key.form) {
      case PresetForm::kBool:
        file.SetBool(key.key, values.*key.flag);
        break;
      case PresetForm::kFloat:
        file.SetFloat(key.key, values.*key.number);
        break;
      case PresetForm::kColour:
        file.SetUInt(key.key, values.*key.colour);
        break;
    }
  }
}

void GrSettings1::LoadPresetKeys(const KeyValueFile& file) {
  // A file without the page's leading key is not an effects preset.
  if (file.Find(kPresetKeys[0].key)) {
    for (const PresetKey& key : kPresetKeys) {
      const KeyValueFile::Entry* entry = file.Find(key.key);
      // A key missing from the file leaves the current value alone, so a partial preset changes
      // only what it names.
      if (!entry) continue;
      switch (key.form) {
        case PresetForm::kBool:
          // A switch is on for a number above zero: 1 turns it on, 0 and -1 turn it off.
          values.*key.flag = ParseCDouble(entry->Value) > 0;
          break;
        case PresetForm::kFloat: {
          const double number = ParseCDouble(entry->Value);
          if (std::isfinite(number)) values.*key.number = static_cast<float>(number);
          break;
        }
        case PresetForm::kColour:
          values.*key.colour = static_cast<uint32_t>(ParseCInteger(entry->Value));
          break;
      }
    }
  }
  UpdateData(false);
}

void GrSettings1::OnCommand(const platform::CommandEvent& event) {
  // Numbers typed into an edit take effect when it loses the focus, not at each keystroke.
  if (event.code == platform::EditBox::kKillFocus) {
    for (int i = 0; i < kSliderCount; ++i) {
      if (kSliders[i].editId == event.id) {
        CommitEdit(i);
        return;
      }
    }
  }
  if (event.code == 0) {
    switch (event.id) {
      case kFogId:
      case kVignetteId:
      case kDofId:
      case kSystemFogColourId:
      case kCustomFogColourId:
        UpdateData(true);
        return;
      case kVignetteColourId:
      case kFogColourId: {
        // A reference into `values`, so the assignment below changes the page's value directly.
        uint32_t& colour =
            event.id == kFogColourId ? values.customFogColour : values.vignetteColour;
        if (const std::optional<uint32_t> chosen = AskSwatchColour(this, colour)) {
          // Sets the top byte to 0xFF, as in the default colours. The exchange that follows does
          // not read the swatches, so the new colour survives it and Refresh paints and applies
          // it.
          colour = 0xFF000000 | *chosen;
          UpdateData(true);
        }
        return;
      }
      default:
        break;
    }
  }
  GrSettingsChild::OnCommand(event);
}

// Whichever slider moved, all controls are read again, and Refresh rewrites the edits to match.
void GrSettings1::OnScroll(const platform::ScrollEvent& /*event*/) { UpdateData(true); }

}  // namespace caldrix
