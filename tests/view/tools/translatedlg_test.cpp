/*
 * Drives the modal translate dialog from inside its own modal loop. A test queues a callback with
 * OnNextModal and then calls DoModal; the callback types into fields, switches the mode and closes
 * the dialog with OK or Cancel. Checks in the callback see the live fields, those after DoModal
 * see what the dialog kept. The mode last confirmed is static, so it carries over from one dialog
 * to the next.
 */
#include "view/tools/translatedlg.h"

#include <gtest/gtest.h>

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "platform/editbox.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class TranslateDlgTest : public ::testing::Test {
 protected:
  // Without this reset the starting mode would depend on which test ran before.
  void SetUp() override {
    kit::App();
    TranslateDlg::lastMode = TranslateDlg::kModePosition;
  }
  ProgramData data;
  static std::string Length(float inches) { return FormatUnitValue(kUnitLength, inches, 3); }
  // Leaves edit `id` after typing `text` and answers what it shows then.
  static std::string Leave(platform::Dialog& d, int id, const char* text) {
    auto* edit = d.Item<platform::EditBox>(id);
    edit->SetFocus();
    edit->SetText(text);
    // The limits are applied when the field loses the focus, so the text is read only after the
    // dialog has taken it.
    d.SetFocus();
    return edit->Text();
  }
};

TEST_F(TranslateDlgTest, TypedLengthsAreClampedWhenTheFieldIsLeft) {
  TranslateDlg dialog(true, true, 100.0f, 40.0f);
  kit::OnNextModal([](platform::Dialog& d) {
    EXPECT_EQ(Leave(d, TranslateDlg::kXId, "50000\""), Length(36000));
    EXPECT_EQ(Leave(d, TranslateDlg::kYId, "-50000\""), Length(-36000));
    auto& self = static_cast<TranslateDlg&>(d);
    self.OnModeKey(Vk::kDown);
    EXPECT_EQ(Leave(d, TranslateDlg::kHeightId, "9000\""), Length(7200));
    self.OnModeKey(Vk::kDown);
    // The minimum of 40 given to the constructor lifts a typed 10 to 40.
    EXPECT_EQ(Leave(d, TranslateDlg::kRadiusId, "10\""), Length(40));
    EXPECT_EQ(Leave(d, TranslateDlg::kRadiusId, "99999\""), Length(36000));
    EXPECT_EQ(d.ItemWnd(TranslateDlg::kMinimumId)->Text(), Length(40));
    // Two steps back, from radius over height to position, so OK confirms the position mode. The
    // height typed on the way is still reported afterwards.
    self.OnModeKey(Vk::kUp);
    self.OnModeKey(Vk::kUp);
    d.SendCommand(platform::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), TranslateDlg::kOk);
  EXPECT_EQ(dialog.mode, TranslateDlg::kModePosition);
  EXPECT_FLOAT_EQ(dialog.GetPosition().x, 36000.0f);
  EXPECT_FLOAT_EQ(dialog.GetHeight(), 7200.0f);
}

TEST_F(TranslateDlgTest, WithoutAMinimumOnlyTheUpperRadiusLimitApplies) {
  TranslateDlg dialog(false, true, 100.0f, TranslateDlg::kNoMinimum);
  kit::OnNextModal([](platform::Dialog& d) {
    static_cast<TranslateDlg&>(d).OnModeKey(Vk::kDown);
    EXPECT_EQ(Leave(d, TranslateDlg::kRadiusId, "-5\""), Length(-5));
    d.SendCommand(platform::kIdCancel);
  });
  dialog.DoModal();
}

TEST_F(TranslateDlgTest, ArrowKeysWalkTheOfferedModes) {
  // Modes not offered are skipped and the walk wraps: with only the arc added, up from 0 lands on
  // 2. With nothing else offered the key is still handled and the mode stays 0.
  const struct {
    bool height;
    bool arc;
    int from;
    int key;
    int to;
  } cases[] = {
      {false, false, 0, Vk::kUp, 0},   {false, true, 0, Vk::kUp, 2},
      {false, true, 2, Vk::kRight, 0}, {true, true, 0, Vk::kDown, 1},
      {true, false, 1, Vk::kDown, 0},  {true, true, 1, Vk::kLeft, 0},
  };
  for (const auto& c : cases) {
    // Set before the dialog is built, since the constructor takes its starting mode from here.
    TranslateDlg::lastMode = c.from;
    TranslateDlg dialog(c.height, c.arc, 10.0f, TranslateDlg::kNoMinimum);
    kit::OnNextModal([&](platform::Dialog& d) {
      auto& self = static_cast<TranslateDlg&>(d);
      EXPECT_TRUE(self.OnModeKey(c.key));
      EXPECT_EQ(self.mode, c.to) << c.from << " " << c.key;
      const bool positionShown = d.ItemWnd(TranslateDlg::kXId)->IsVisible();
      EXPECT_EQ(positionShown, c.to == TranslateDlg::kModePosition);
      d.SendCommand(platform::kIdCancel);
    });
    dialog.DoModal();
  }
}

TEST_F(TranslateDlgTest, TheConfirmedModeIsOfferedFirstWhenItIsOfferedAgain) {
  {
    TranslateDlg dialog(true, false, TranslateDlg::kNoRadius, TranslateDlg::kNoMinimum);
    kit::OnNextModal([](platform::Dialog& d) {
      static_cast<TranslateDlg&>(d).OnModeKey(Vk::kDown);
      d.SendCommand(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), TranslateDlg::kOk);
    EXPECT_EQ(dialog.mode, TranslateDlg::kModeHeight);
  }
  EXPECT_EQ(TranslateDlg(true, false, 0, 0).mode, TranslateDlg::kModeHeight);
  // Height is still the remembered mode, but this dialog does not offer it and falls back to
  // position.
  EXPECT_EQ(TranslateDlg(false, false, 0, 0).mode, TranslateDlg::kModePosition);
}

}  // namespace
}  // namespace caldrix::test
