/*
 * Runs the smoothing dialog around one stored number. Ask loads the value from the profile, shows
 * the dialog and turns the result into an angle; OnOK writes the value back, so the next Ask
 * starts from it. Typed text passes through ReadTyped, which yields a number for whatever was
 * entered.
 */
#include "ui/smoothnessdlg.h"

#include <algorithm>
#include <charconv>
#include <numbers>
#include <string>

#include "persist/appservices.h"
#include "platform/profile.h"
#include "ui/uihost.h"

namespace caldrix {
namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kKey = "PolySmoothness";
constexpr int kDefault = 30;

// The leading integer of a typed text, as the system reads one; 0 when there is none.
int ReadInteger(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  // from_chars takes a minus sign but no plus, so a plus is stepped over here.
  if (text[start] == '+') ++start;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  // A number too large for int becomes -1 or 101 by its sign, just outside the 0 to 100 range,
  // instead of passing for 0.
  if (ec == std::errc::result_out_of_range) return text[start] == '-' ? -1 : 101;
  return ec == std::errc() ? value : 0;
}

}  // namespace

SmoothnessDlg::SmoothnessDlg()
    : SliderValueDlg(kTemplateId, kHelpTopic, {kEditId, kSliderId, 0, 100}, kDefault) {}

float SmoothnessDlg::SmoothingAngle(int smoothness) {
  const float angle = static_cast<float>(smoothness) / 100.0f * std::numbers::pi_v<float>;
  // 30 gives 0.3π, about 0.94 radians; from 67 upwards the cap of 2π/3 applies.
  return std::min(angle, 2.0f * std::numbers::pi_v<float> / 3.0f);
}

bool SmoothnessDlg::Ask(float& angle) {
  SmoothnessDlg dialog;
  platform::Profile* profile = GetAppProfile();
  dialog.value = profile ? profile->GetInt(kSection, kKey, kDefault) : kDefault;
  // After Cancel `angle` keeps what the caller had in it.
  if (dialog.DoModal() != platform::kIdOk) return false;
  angle = SmoothingAngle(dialog.value);
  return true;
}

void SmoothnessDlg::OnOK() {
  BaseDialog::OnOK();
  if (platform::Profile* profile = GetAppProfile()) profile->WriteInt(kSection, kKey, value);
}

int64_t SmoothnessDlg::ReadTyped(const std::string& typed) const { return ReadInteger(typed); }

}  // namespace caldrix
