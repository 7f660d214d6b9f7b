/*
 * Checks the conversion between an hour held as a float and the hour, minute and AM/PM fields of
 * the time dialog, in its 24-hour and 12-hour forms. Each case queues a callback that reads or
 * changes the fields of the open dialog and closes it; where it closes with OK, GetHour is
 * compared as well.
 */
#include "environment/customtimedlg.h"

#include <gtest/gtest.h>

#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class CustomTimeDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { kit::App(); }
  test::ProgramData data_;
  test::FakeUiHost app_;
};

// What the dialog shows for an hour and gives back on OK unchanged.
TEST_F(CustomTimeDlgTest, ShowsAndGivesBackTheHour) {
  // Minutes are the fraction times 60, rounded: 0.5833 * 60 = 34.998 shows as 35. In the 12-hour
  // form hour 0 shows as 12 AM. The pm column counts only where hour24 is false.
  const struct {
    float hour;
    bool hour24;
    const char* hourText;
    const char* minuteText;
    bool pm;
    float result;
  } cases[] = {
      {14.5833f, true, "14", "35", false, 14.0f + 35.0f / 60},
      {0.25f, false, "12", "15", false, 0.25f},
      {12.0f, false, "12", "00", true, 12.0f},
      {23.99f, false, "11", "59", true, 23.0f + 59.0f / 60},
      {6.999f, true, "06", "59", false, 6.0f + 59.0f / 60},  // 60 minutes stay 59
      {24.0f, true, "23", "00", false, 23.0f},
  };
  for (const auto& c : cases) {
    CustomTimeDlg dialog(c.hour, c.hour24);
    const int hourId = c.hour24 ? CustomTimeDlg::kHour24Id : CustomTimeDlg::kHour12Id;
    const int minuteId = c.hour24 ? CustomTimeDlg::kMinute24Id : CustomTimeDlg::kMinute12Id;
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(d.Item<platform::EditBox>(hourId)->Text(), c.hourText) << c.hour;
      EXPECT_EQ(d.Item<platform::EditBox>(minuteId)->Text(), c.minuteText) << c.hour;
      EXPECT_EQ(d.ItemWnd(CustomTimeDlg::kAmPmId)->IsVisible(), !c.hour24);
      if (!c.hour24) {
        EXPECT_EQ(d.Item<platform::DropList>(CustomTimeDlg::kAmPmId)->CurSel(), c.pm ? 1 : 0);
      }
      d.Item<platform::EditBox>(hourId)->SetFocus();
      d.EndDialog(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    // The result is rebuilt from the fields, not kept from the hour passed in: 14 + 35 / 60
    // differs from 14.5833 by about 0.00003, more than the tolerance of 0.00001.
    EXPECT_NEAR(dialog.GetHour(), c.result, 1e-5f) << c.hour;
  }
}

// Typed values are brought into range when an edit loses the focus.
TEST_F(CustomTimeDlgTest, ClampsTypedValues) {
  // The 12-hour form takes hours 1 to 12, the 24-hour form stops at 23. Minutes stay within 0 to
  // 59 and are padded, so 7 shows as 07.
  const struct {
    bool hour24;
    bool hourEdit;
    const char* typed;
    const char* shown;
  } cases[] = {{true, true, "25", "23"},  {false, true, "0", "1"},   {false, true, "13", "12"},
               {true, false, "75", "59"}, {true, false, "-3", "00"}, {false, false, "7", "07"}};
  for (const auto& c : cases) {
    CustomTimeDlg dialog(10.0f, c.hour24);
    const int id = c.hourEdit
                       ? (c.hour24 ? CustomTimeDlg::kHour24Id : CustomTimeDlg::kHour12Id)
                       : (c.hour24 ? CustomTimeDlg::kMinute24Id : CustomTimeDlg::kMinute12Id);
    kit::OnNextModal([&](platform::Dialog& d) {
      auto* edit = d.Item<platform::EditBox>(id);
      edit->SetFocus();
      edit->SetText(c.typed);
      kit::Key(platform::Vk::kTab);
      EXPECT_EQ(edit->Text(), c.shown) << c.typed;
      d.EndDialog(platform::kIdCancel);
    });
    dialog.DoModal();
  }
  // PM chosen in the 12-hour form: 3 o'clock becomes 15.
  CustomTimeDlg afternoon(3.5f, false);
  // Hour 3.5 opens as 3:30 AM; PM adds 12 and keeps the minutes, giving 15.5.
  kit::OnNextModal([&](platform::Dialog& d) {
    d.Item<platform::DropList>(CustomTimeDlg::kAmPmId)->SetCurSel(1);
    kit::Key(platform::Vk::kReturn);
  });
  EXPECT_EQ(afternoon.DoModal(), platform::kIdOk);
  EXPECT_FLOAT_EQ(afternoon.GetHour(), 15.5f);
}

}  // namespace
}  // namespace caldrix
