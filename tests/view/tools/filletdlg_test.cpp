#include "view/tools/filletdlg.h"

#include <gtest/gtest.h>

#include "foundation/text/unitformat.h"
#include "platform/editbox.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class FilletDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    saved = GetUnitSettings();
    UnitSettings feet = saved;
    feet.metric = false;
    SetUnitSettings(feet);
  }
  void TearDown() override { SetUnitSettings(saved); }
  UnitSettings saved;
  ProgramData data;
  static std::string Length(float inches) { return FormatUnitValue(kUnitLength, inches, 2); }
};

// The tool asks with no radius: the field starts empty; a known radius shows with 2 decimals.
TEST_F(FilletDlgTest, TheFieldStartsEmptyWithoutARadius) {
  EXPECT_EQ(FilletDlg().radiusText, "");
  EXPECT_EQ(FilletDlg(12.0f).radiusText, Length(12));
  FilletDlg dialog;
  kit::OnNextModal([](platform::Dialog& d) {
    EXPECT_EQ(d.Item<platform::EditBox>(FilletDlg::kRadiusId)->Text(), "");
    EXPECT_EQ(d.Text(), "Zaoblení rohů");
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
}

// Typed radii are read in the user's units and clamped into 0 .. 36000 inches; Enter corrects
// the field before the dialog closes.
TEST_F(FilletDlgTest, TypedRadiiAreClampedAndEnterCorrectsFirst) {
  const struct {
    const char* typed;
    float inches;
  } cases[] = {{"abc", 0.0f}, {"99999999", 36000.0f}, {"-5", 0.0f}, {"12\"", 12.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(FilletDlg::CorrectText(c.typed), Length(c.inches)) << c.typed;
    FilletDlg dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      auto* edit = d.Item<platform::EditBox>(FilletDlg::kRadiusId);
      edit->SetFocus();
      edit->SetText(c.typed);
      kit::Key(Vk::kReturn);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk) << c.typed;
    EXPECT_EQ(dialog.radiusText, Length(c.inches)) << c.typed;
    EXPECT_FLOAT_EQ(dialog.GetRadius(), c.inches) << c.typed;
  }
}

}  // namespace
}  // namespace caldrix::test
