/*
 * Runs the logo dialog modally and works it from inside, through a callback that OnNextModal holds
 * for the next dialog to open. The callback therefore has to be set before each RunLogoDlg, and it
 * ends the dialog itself by sending OK or Cancel. What the dialog did is then read from the
 * settings, which the fixture makes anew for each test.
 */
#include "output/logodlg.h"

#include <gtest/gtest.h>

#include "output/logostamp.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/checkbox.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class LogoDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { kit::App(); }

  // Types `text` into the edit `id`, leaves it, and returns what it shows then.
  static std::string Type(platform::Dialog& d, int id, const char* text) {
    auto* edit = d.Item<platform::EditBox>(id);
    // The edit needs the focus first, so that the Tab below leaves this field; the text is read
    // only after that, once the dialog has corrected it.
    edit->SetFocus();
    edit->SetText(text);
    kit::Key(platform::Vk::kTab);
    return edit->Text();
  }

  test::ProgramData data_;
  test::FakeUiHost app_;
  Settings settings_;
};

// Typed values go through their sliders: transparency 0..60, size 10..100.
TEST_F(LogoDlgTest, TypedValuesAreKeptInTheSlidersRanges) {
  const struct {
    int id;
    const char* typed;
    const char* shown;
  } cases[] = {
      {LogoDlg::kTransparencyEditId, "75", "60"}, {LogoDlg::kTransparencyEditId, "-3", "0"},
      {LogoDlg::kTransparencyEditId, "25", "25"}, {LogoDlg::kSizeEditId, "5", "10"},
      {LogoDlg::kSizeEditId, "150", "100"},       {LogoDlg::kSizeEditId, "30", "30"},
  };
  for (const auto& c : cases) {
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(Type(d, c.id, c.typed), c.shown) << c.typed;
      d.SendCommand(platform::kIdOk);
    });
    ASSERT_TRUE(RunLogoDlg(settings_, false));
    // The stored number is compared with the corrected text, so 75 typed as transparency must be
    // stored as 60 as well as shown so.
    const int stored =
        c.id == LogoDlg::kSizeEditId ? settings_.LogoSize : settings_.LogoTransparency;
    EXPECT_EQ(std::to_string(stored), c.shown) << c.typed;
  }
}

// A new dialog starts from the sample logo; OK stores the position and the outputs chosen.
TEST_F(LogoDlgTest, OkStoresTheChoices) {
  // Above the slider's limit of 60: the dialog shows 60 on opening, and OK writes that back
  // without the field being touched.
  settings_.LogoTransparency = 80;
  kit::OnNextModal([](platform::Dialog& d) {
    auto* list = d.Item<platform::DropList>(LogoDlg::kPositionId);
    ASSERT_EQ(list->Count(), kLogoPositionCount);
    EXPECT_EQ(list->CurSel(), kLogoBottomRight);
    list->SetCurSel(4);
    // The selection was set from code, so the change notice is sent explicitly for the dialog to
    // act on.
    d.SendCommand(LogoDlg::kPositionId, platform::DropList::kSelChange);
    for (int id : {LogoDlg::kPerspectiveId, LogoDlg::kPictureId}) {
      d.Item<Checkbox>(id)->SetChecked(true);
      d.SendCommand(id);
    }
    EXPECT_EQ(d.Item<platform::EditBox>(LogoDlg::kTransparencyEditId)->Text(), "60");
    d.SendCommand(platform::kIdOk);
  });
  ASSERT_TRUE(RunLogoDlg(settings_, false));
  EXPECT_EQ(settings_.LogoPicture, kSampleLogoPath);
  EXPECT_EQ(settings_.LogoPosition, 4);
  EXPECT_EQ(settings_.LogoTransparency, 60);
  // Equality, not a bit test: outputs that weren't ticked must have their bits clear.
  EXPECT_EQ(settings_.LogoTargets, static_cast<int32_t>(kLogoInPerspective | kLogoInPicture));
}

// With the bottom only the list holds "Bottom" alone and the position stored is the bottom.
TEST_F(LogoDlgTest, BottomOnlyOffersTheBottomAlone) {
  // A corner position that the short list can't show, so the dialog has to replace it. The list's
  // index 0 can't be stored as it stands either, because position 0 is the top edge.
  settings_.LogoPosition = 5;
  kit::OnNextModal([](platform::Dialog& d) {
    auto* list = d.Item<platform::DropList>(LogoDlg::kPositionId);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->CurSel(), 0);
    d.SendCommand(platform::kIdOk);
  });
  ASSERT_TRUE(RunLogoDlg(settings_, true));
  EXPECT_EQ(settings_.LogoPosition, kLogoBottom);
}

TEST_F(LogoDlgTest, CancelStoresNothing) {
  kit::OnNextModal([](platform::Dialog& d) {
    // Type leaves the field, so the dialog has already taken in the 20 when Cancel comes; the
    // settings must still hold 50.
    Type(d, LogoDlg::kSizeEditId, "20");
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_FALSE(RunLogoDlg(settings_, false));
  // The sample logo a new dialog starts from must not be stored either.
  EXPECT_TRUE(settings_.LogoPicture.empty());
  EXPECT_EQ(settings_.LogoSize, 50);
}

}  // namespace
}  // namespace caldrix
