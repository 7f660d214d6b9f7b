/*
 * Splits an hour with a fraction into the hour text, minute text and AM/PM flag that the controls
 * show, and joins them again. The constructor fills the members, DoDataExchange moves them to and
 * from the controls, and GetHour parses them into one number. Leaving a box rewrites its text
 * within range and saves it, yet GetHour clamps again because it reads whatever text was saved
 * last.
 */
#include "environment/customtimedlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "platform/droplist.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

constexpr uint32_t kAmTextId = 10026;  // "AM"
constexpr uint32_t kPmTextId = 10027;  // "PM"

std::string TwoDigits(int64_t value) {
  char text[24];
  std::snprintf(text, sizeof(text), "%02lld", static_cast<long long>(value));
  return text;
}

// A missing box counts as 0, which is then raised to `low`, so the 12-hour form gets 1.
int64_t ReadClamped(const platform::EditBox* edit, int64_t low, int64_t high) {
  return std::clamp<int64_t>(edit ? ParseCInteger(edit->Text()) : 0, low, high);
}

}  // namespace

CustomTimeDlg::CustomTimeDlg(float hour, bool hour24) : BaseDialog(kTemplateId), hour24_(hour24) {
  const double whole = std::isfinite(hour) ? std::trunc(static_cast<double>(hour)) : 0.0;
  // The last half minute rounds up to 60: 7.995 gives 59.7, then 60, which the clamp below holds
  // at 59 instead of carrying into the next hour.
  const double minutes = std::round((static_cast<double>(hour) - whole) * 60.0);
  minuteText = TwoDigits(
      std::clamp<int64_t>(std::isfinite(minutes) ? static_cast<int64_t>(minutes) : 0, 0, 59));
  // Clamped while still a double, so that a huge hour fits the integer.
  int64_t h = static_cast<int64_t>(std::clamp(whole, -1.0, 48.0));
  if (hour24_) {
    hourText = TwoDigits(std::clamp<int64_t>(h, 0, 23));
    return;
  }
  if (h > 11) {
    pm = true;
    h -= 12;
  }
  // Midnight and noon both read 12 and only `pm` tells them apart: 15 becomes 3 with `pm` set, 0
  // becomes 12 without it.
  hourText = std::to_string(h >= 1 && h <= 11 ? h : 12);
}

float CustomTimeDlg::GetHour() const {
  int64_t h = ParseCInteger(hourText);
  const int64_t m = std::clamp<int64_t>(ParseCInteger(minuteText), 0, 59);
  if (!hour24_) {
    if (pm)
      h = h == 12 ? 12 : h + 12;
    else if (h == 12)
      h = 0;  // twelve in the morning is midnight
  }
  // Catches typed hours out of range: 13 with PM makes 25 and ends at 23.
  h = std::clamp<int64_t>(h, 0, 23);
  return static_cast<float>(h) + static_cast<float>(m) / 60.0f;
}

bool CustomTimeDlg::OnInitDialog() {
  for (int id : {kHour12Id, kMinute12Id, kColon12Id, kAmPmId})
    if (platform::Wnd* item = ItemWnd(id)) item->Show(!hour24_);
  for (int id : {kHour24Id, kMinute24Id, kColon24Id})
    if (platform::Wnd* item = ItemWnd(id)) item->Show(hour24_);
  if (auto* list = Item<platform::DropList>(kAmPmId)) {
    // AM must come before PM, since DoDataExchange takes index 1 for PM.
    list->AddItem(GetResString(kAmTextId));
    list->AddItem(GetResString(kPmTextId));
  }
  return BaseDialog::OnInitDialog();
}

void CustomTimeDlg::DoDataExchange(bool save) {
  auto* hour = Item<platform::EditBox>(HourId());
  auto* minute = Item<platform::EditBox>(MinuteId());
  auto* amPm = Item<platform::DropList>(kAmPmId);
  if (save) {
    if (hour) hourText = hour->Text();
    if (minute) minuteText = minute->Text();
    if (amPm && !hour24_) pm = amPm->CurSel() == 1;
    return;
  }
  if (hour) hour->SetText(hourText);
  if (minute) minute->SetText(minuteText);
  if (amPm) amPm->SetCurSel(pm ? 1 : 0);
}

void CustomTimeDlg::OnHourKillFocus() {
  auto* hour = Item<platform::EditBox>(HourId());
  if (!hour) return;
  if (hour24_)
    hour->SetText(TwoDigits(ReadClamped(hour, 0, 23)));
  else
    hour->SetText(std::to_string(ReadClamped(hour, 1, 12)));
  UpdateData(true);
}

void CustomTimeDlg::OnMinuteKillFocus() {
  auto* minute = Item<platform::EditBox>(MinuteId());
  if (!minute) return;
  minute->SetText(TwoDigits(ReadClamped(minute, 0, 59)));
  UpdateData(true);
}

void CustomTimeDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    if (event.id == HourId()) return OnHourKillFocus();
    if (event.id == MinuteId()) return OnMinuteKillFocus();
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
