/*
 * Edits ten whole-number colour and brightness values through paired sliders and edits. The
 * constructor loads them from the settings; scrolling, committed edits, resets and presets then
 * pass through the data exchange into Refresh. Refresh compares `values` with `applied_`, and
 * stores and redraws only on a difference. Two index orders are in use: `values`, `applied_` and
 * `atOpening_` go by Value, while `sliders_` goes by position in kFields.
 */
#include "panels/grsettings3.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "panels/settingsdlghost.h"
#include "persist/keyvaluefile.h"
#include "persist/settings.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

using G = GrSettings3;

// The design keys' fields, in Value order.
int32_t Settings::*const kDesignFields[G::kValueCount] = {
    &Settings::CS_Exp, &Settings::CS_Con, &Settings::CS_Sat, &Settings::CS_Blm, &Settings::CS_Amb,
    &Settings::CS_Ton, &Settings::CS_Cbr, &Settings::CS_Cbg, &Settings::CS_Cbb, &Settings::CS_Wba};

// The preset keys in writing order.
constexpr G::Value kPresetOrder[G::kValueCount] = {
    G::kExposure, G::kContrast, G::kSaturation, G::kBloom, G::kIndirect,
    G::kMonitor,  G::kRed,      G::kGreen,      G::kBlue,  G::kWhite};

// Each Value has a row in kFields, so the last return only satisfies the compiler.
const G::Field& FieldOf(G::Value value) {
  for (const G::Field& field : G::kFields)
    if (field.value == value) return field;
  return G::kFields[0];
}

}  // namespace

// Position here selects the slider, the first member selects the entry in `values`; mixing them up
// would move the wrong value. Exposure is held in tenths, so -50 to 50 means -5.0 to 5.0.
const GrSettings3::Field GrSettings3::kFields[kValueCount] = {
    {kMonitor, 10422, 10421, -100, 100, 0, "tonemap"},
    {kIndirect, 3521, 3522, -100, 100, 0, "shadows"},
    {kExposure, 10407, 10409, -50, 50, 0, "exposure"},
    {kContrast, 4391, 4392, -100, 100, 0, "contrast"},
    {kSaturation, 4393, 4394, -100, 100, -20, "saturation"},
    {kBloom, 10411, 10412, -100, 100, 0, "bloom"},
    {kRed, 10413, 10414, -100, 100, 0, "rbalance"},
    {kGreen, 10415, 10416, -100, 100, 0, "gbalance"},
    {kBlue, 10417, 10418, -100, 100, 0, "bbalance"},
    {kWhite, 10439, 10440, 2000, 11000, 6500, "wbalance"},
};

GrSettings3::GrSettings3() : GrSettingsChild(kTemplateId, kHelpTopic, ".cdat", kPresetTitle) {
  if (const Settings* settings = Settings::Global()) {
    for (int i = 0; i < kValueCount; ++i) atOpening_[i] = settings->*kDesignFields[i];
  } else {
    for (const Field& field : kFields) atOpening_[field.value] = field.reset;
  }
  values = atOpening_;
  // Only the working copy is clamped. `atOpening_` keeps the stored number, so Cancel can put back
  // an exposure outside the slider's range.
  values[kExposure] = std::clamp(values[kExposure], -50, 50);
  // Starting out equal to `values` keeps the first Refresh from storing or redrawing anything.
  applied_ = values;
}

// Exposure -12 gives -1.2 with one decimal, white balance 6500 gives "6500 K".
std::string GrSettings3::ShownText(Value value, int number) {
  if (value == kExposure) return FormatNumber(static_cast<float>(number) / 10.0f, 1);
  if (value == kWhite) return std::to_string(number) + " K";
  return std::to_string(number);
}

bool GrSettings3::OnInitDialog() {
  for (int i = 0; i < kValueCount; ++i)
    sliders_[i].CreateFromPlaceholder(*this, kFields[i].sliderId,
                                      static_cast<float>(kFields[i].minimum),
                                      static_cast<float>(kFields[i].maximum));
  return GrSettingsChild::OnInitDialog();
}

// Slider positions are rounded to whole numbers on reading, so 12.6 becomes 13. Sliders without a
// window are skipped and their values kept.
void GrSettings3::DoDataExchange(bool save) {
  for (int i = 0; i < kValueCount; ++i) {
    if (!sliders_[i].IsWindow()) continue;
    int& value = values[kFields[i].value];
    if (save)
      value = static_cast<int>(std::lround(sliders_[i].value));
    else
      sliders_[i].SetPos(static_cast<float>(value));
  }
  Refresh();
}

// Writes the settings only; redrawing and updating `applied_` are left to Refresh.
void GrSettings3::Store(const std::array<int, kValueCount>& stored) {
  if (Settings* settings = Settings::Global()) {
    for (int i = 0; i < kValueCount; ++i) settings->*kDesignFields[i] = stored[i];
  }
}

void GrSettings3::Refresh() {
  for (const Field& field : kFields)
    SetItemText(field.editId, ShownText(field.value, values[field.value]));
  // Every captured light depends on the white balance.
  if (values[kWhite] != applied_[kWhite]) GetSettingsDlgHost().RestartLightCapture();
  // The white balance test above needs the old `applied_`, so it has to run before this block
  // replaces it.
  if (values != applied_) {
    Store(values);
    applied_ = values;
    GetSettingsDlgHost().DrawView();
  }
}

// Sets the slider and lets UpdateData(true) read it back into `values`, so SetPos must come first.
// A typed exposure of 1.26 becomes 12.6, is rounded to 13 and shown as 1.3.
void GrSettings3::CommitEdit(int index) {
  const Field& field = kFields[index];
  const std::string text = ItemText(field.editId);
  int number = 0;
  if (field.value == kExposure) {
    const double typed = ParseCDouble(text) * 10.0;
    // Limiting to a billion either way before the cast matters because converting a double that
    // does not fit an int is undefined. Positive infinity gives the maximum, negative infinity and
    // NaN the minimum.
    number = std::isfinite(typed) ? static_cast<int>(std::clamp(std::round(typed), -1e9, 1e9))
                                  : (typed > 0 ? field.maximum : field.minimum);
  } else {
    number = LeadingInt(text);
  }
  number = ClampInt(number, field.minimum, field.maximum);
  SetItemText(field.editId, ShownText(field.value, number));
  sliders_[index].SetPos(static_cast<float>(number));
  UpdateData(true);
}

// Refresh has already stored the values, so only the main window's repaint remains.
void GrSettings3::OnOK() { GetSettingsDlgHost().RepaintMainWindow(); }

void GrSettings3::OnCancel() { Store(atOpening_); }

void GrSettings3::ResetPage() {
  for (const Field& field : kFields) values[field.value] = field.reset;
  UpdateData(false);
}

// Reads the controls first, then writes the internal numbers: an exposure shown as 1.3 is saved as
// 13.
void GrSettings3::SavePresetKeys(KeyValueFile& file) {
  UpdateData(true);
  for (Value value : kPresetOrder) file.SetInt(FieldOf(value).presetKey, values[value]);
}

void GrSettings3::LoadPresetKeys(const KeyValueFile& file) {
  // A file without the page's leading key is not a colour preset.
  if (file.Find("exposure")) {
    for (Value value : kPresetOrder) {
      // Keys missing from the file leave their values as they are.
      if (const KeyValueFile::Entry* entry = file.Find(FieldOf(value).presetKey))
        values[value] = LeadingInt(entry->Value);
    }
  }
  UpdateData(false);
}

// An edit is matched by its id to its position in kFields, the index CommitEdit expects.
void GrSettings3::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    for (int i = 0; i < kValueCount; ++i) {
      if (kFields[i].editId == event.id) {
        CommitEdit(i);
        return;
      }
    }
  }
  GrSettingsChild::OnCommand(event);
}

void GrSettings3::OnScroll(const platform::ScrollEvent& /*event*/) { UpdateData(true); }

}  // namespace caldrix
