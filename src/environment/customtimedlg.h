#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// "Nastavení času": an exact time of day with minutes, where the hour lists offer whole hours
// only. It follows the program's 24-hour setting: hours 0 to 23, or 1 to 12 with AM or PM.
// UI thread only.
class CustomTimeDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10815;
  static constexpr int kHour24Id = 10818;
  static constexpr int kMinute24Id = 10819;
  static constexpr int kColon24Id = 10822;
  static constexpr int kHour12Id = 10816;
  static constexpr int kMinute12Id = 10817;
  static constexpr int kColon12Id = 10821;
  static constexpr int kAmPmId = 10820;

  // `hour` 0..24; `hour24` picks the form.
  CustomTimeDlg(float hour, bool hour24);

  // The time after OK: whole hours plus minutes / 60, 0..23 59/60.
  float GetHour() const;

  std::string hourText;
  std::string minuteText;  // always two digits
  bool pm = false;         // 12-hour form only

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  int HourId() const { return hour24_ ? kHour24Id : kHour12Id; }
  int MinuteId() const { return hour24_ ? kMinute24Id : kMinute12Id; }
  void OnHourKillFocus();
  void OnMinuteKillFocus();

  bool hour24_;
};

}  // namespace caldrix
