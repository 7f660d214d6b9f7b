/*
 * Checks the size and sample-count rules as plain functions, then the render-to-file dialog built
 * on them. The dialog tests fill the shared settings, queue a handler with kit::OnNextModal and
 * then call Run, which hands the open dialog to that handler. Choices are written to the settings
 * on OK and not on Cancel, while a refused OK leaves the dialog open for another try. Messages are
 * collected in the fixture and file dialogs are answered by a script, so no test waits for a user.
 */
#include "environment/rendertofiledlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persist/appservices.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/combobox.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class RenderToFileDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    settings_.RenderToFileRes = {1920, 1080};
    settings_.RenderToFileType = 0;
    settings_.RenderToFileStyle = 2;
    settings_.RenderToFilePt = false;
    settings_.RenderToFilePtSamples = 64;
    // Answers each message with OK at once and keeps its text, so that a test can count the
    // refusals.
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages_.push_back(text);
      return platform::kIdOk;
    });
  }
  // The presenter captured this fixture's address, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { SetMessagePresenter(nullptr); }

  // The resolution list's entries and selection, and the closed field's text.
  struct Shown {
    std::vector<std::string> entries;
    int selection = -1;
    std::string field;
  };
  static Shown ShownList(platform::Dialog& d) {
    Shown shown;
    auto* list = d.Item<ComboBox>(RenderToFileDlg::kResolutionId);
    for (int i = 0; i < list->Count(); ++i) shown.entries.push_back(list->ItemText(i));
    shown.selection = list->CurSel();
    shown.field = list->FieldText();
    return shown;
  }

  // Gives the name in the portable form that the dialog's fileName holds; the name field shows the
  // native form instead.
  std::string Picture(const char* name) const { return PortableFromNative(temp_.path() / name); }

  test::ProgramData data_;
  test::FakeUiHost app_;
  Settings settings_;
  std::vector<std::string> messages_;
  test::TempDir temp_;
};

TEST(RenderToFileSizesTest, PresetsFitTheAspectWithinTheLimits) {
  struct Case {
    int width, height;
    float aspect;
    int fittedWidth, fittedHeight;
  };
  // An aspect of 0 leaves the shape free and only brings each side into 32 to 8192. Otherwise the
  // height follows from the width: 640 at aspect 2 gives 320, whatever height was passed. For 8192
  // at aspect 0.5 the height would be 16384, so it stops at 8192 and the width shrinks to 4096. At
  // aspect 1000 the height of about 8 is raised to 32, giving up the aspect.
  const Case cases[] = {
      {640, 480, 0.0f, 640, 480},      {640, 480, 2.0f, 640, 320}, {4096, 2048, 0.5f, 4096, 8192},
      {8192, 4096, 0.5f, 4096, 8192},  {0, 0, 0.0f, 32, 32},       {100000, 20, 0.0f, 8192, 32},
      {8192, 4096, 1000.0f, 8192, 32},
  };
  for (const Case& c : cases) {
    const std::array<int, 2> fitted = FitRenderToFileSize(c.width, c.height, c.aspect);
    EXPECT_EQ(fitted[0], c.fittedWidth) << c.width << " " << c.aspect;
    EXPECT_EQ(fitted[1], c.fittedHeight) << c.width << " " << c.aspect;
  }
}

TEST(RenderToFileSizesTest, SampleCountsPickTheirListEntry) {
  // The entries stand for 16, 32, 64, 128 and 256 samples. A count between two takes the lower
  // one, so 31 still picks entry 0; counts below 16 take the first entry and those above 256 the
  // last.
  const int cases[][2] = {{16, 0}, {8, 0},   {31, 0},  {32, 1},  {48, 1},
                          {64, 2}, {100, 2}, {128, 3}, {256, 4}, {5000, 4}};
  for (const auto& c : cases) EXPECT_EQ(RenderToFileSamplesIndex(c[0]), c[1]) << c[0];
}

// The list shows the presets fitted to the aspect; the stored size selects its entry, or the
// last one with the custom text when no preset matches.
TEST_F(RenderToFileDlgTest, TheStoredSizeSelectsItsEntry) {
  struct Case {
    std::array<int32_t, 2> stored;
    // Goes into RenderToFileType; 1 is the spherical panorama.
    int32_t kind;
    float aspect;
    const char* first;
    int selection;
    const char* field;  // empty: the entry's own text
  };
  // The fourth row is 640 x 480, equal to the first preset, yet selects the custom entry because a
  // panorama never counts as a preset here. The last row shows that stored sides are limited one
  // by one: 0 becomes 32 and 99999 becomes 8192.
  const Case cases[] = {
      {{1920, 1080}, 0, 0.0f, "640 x 480 ", 2, ""},
      {{1000, 500}, 0, 2.0f, "640 x 320 ", 6, "1000 x 500  Uživatelské"},
      {{4096, 8192}, 0, 0.5f, "640 x 1280 ", 4, ""},
      {{640, 480}, 1, 0.0f, "640 x 480 ", 6, "640 x 480  Uživatelské (sférické panorama)"},
      {{0, 99999}, 0, 0.0f, "640 x 480 ", 6, "32 x 8192  Uživatelské"},
  };
  for (const Case& c : cases) {
    settings_.RenderToFileRes = c.stored;
    settings_.RenderToFileType = c.kind;
    RenderToFileDlg dialog(settings_, RenderToFileDlg::kViewPerspective, c.aspect);
    // With a name already set, Run goes straight to this dialog without asking for a file first.
    dialog.fileName = Picture("a.jpg");
    kit::OnNextModal([&](platform::Dialog& d) {
      const Shown shown = ShownList(d);
      ASSERT_EQ(shown.entries.size(), 7u);
      EXPECT_EQ(shown.entries[0], c.first) << c.stored[0];
      EXPECT_EQ(shown.entries[6], "Uživatelské rozlišení...");
      EXPECT_EQ(shown.selection, c.selection) << c.stored[0];
      if (*c.field) {
        EXPECT_EQ(shown.field, c.field);
      }
      d.EndDialog(platform::kIdCancel);
    });
    EXPECT_EQ(dialog.Run(), platform::kIdCancel);
  }
  // Cancel writes nothing back.
  EXPECT_EQ(settings_.RenderToFileRes[1], 99999);
}

// Accepting stores the six choices; the sample count is the listed one at or below it, and
// the path-tracer controls show for perspectives only.
TEST_F(RenderToFileDlgTest, AcceptingStoresTheChoices) {
  // 48 lies between two list entries, so entry 1 is selected and 32 is stored. The second round
  // then starts from that 32 and must keep it.
  settings_.RenderToFilePtSamples = 48;
  for (int viewKind : {RenderToFileDlg::kViewPlan, RenderToFileDlg::kViewPerspective}) {
    RenderToFileDlg dialog(settings_, viewKind, 0.0f);
    dialog.fileName = Picture("b.png");
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(d.ItemWnd(RenderToFileDlg::kPathTracerId)->IsVisible(),
                viewKind == RenderToFileDlg::kViewPerspective);
      EXPECT_FALSE(d.ItemWnd(RenderToFileDlg::kGraphicsId)->IsVisible());
      EXPECT_EQ(d.ItemWnd(RenderToFileDlg::kFileNameId)->Text(),
                NativeDisplayPath(Picture("b.png")));
      // The stored style was 2, so the 1 found after the first round can only come from this
      // selection.
      d.Item<platform::DropList>(RenderToFileDlg::kStyleId)->SetCurSel(1);
      d.SendCommand(platform::kIdOk);
    });
    EXPECT_EQ(dialog.Run(), platform::kIdOk);
    EXPECT_EQ(settings_.RenderToFileStyle, 1);
    EXPECT_EQ(settings_.RenderToFilePtSamples, 32);
    EXPECT_EQ(settings_.RenderToFileRes, (std::array<int32_t, 2>{1920, 1080}));
  }
}

// A panorama must be a JPEG picture: another name is refused and the save dialog offers the
// same name ending ".jpg"; a limited device refuses sizes beyond 4096.
TEST_F(RenderToFileDlgTest, RefusedChoicesKeepTheDialogOpen) {
  settings_.RenderToFileRes = {2048, 1024};
  settings_.RenderToFileType = 1;
  kit::Script script;
  platform::FileDialogAnswer jpeg;
  jpeg.accepted = true;
  jpeg.file = temp_.path() / "pano.jpg";
  // The answer must be queued before the OK that opens the save dialog.
  script.File(jpeg);
  RenderToFileDlg dialog(settings_, RenderToFileDlg::kViewPerspective, 0.0f);
  dialog.fileName = Picture("pano.png");
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_FALSE(d.ItemWnd(RenderToFileDlg::kStyleId)->IsEnabled());
    // This OK is refused for the ".png" name: the message appears, the save dialog opens and its
    // scripted answer replaces the name, all before the call returns. The dialog is still open, so
    // the second OK below can succeed.
    d.SendCommand(platform::kIdOk);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("JPG"), std::string::npos);
    ASSERT_EQ(script.files().size(), 1u);
    EXPECT_EQ(script.files()[0].fileName, "pano.jpg");
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(dialog.Run(), platform::kIdOk);
  // The caller reads the file finally chosen from fileName, which no longer holds the name it set.
  EXPECT_EQ(dialog.fileName, Picture("pano.jpg"));
  EXPECT_EQ(settings_.RenderToFileType, 1);

  // The message from the panorama part would otherwise spoil the count below.
  messages_.clear();
  settings_.RenderToFileType = 0;
  settings_.RenderToFileRes = {8192, 4096};
  RenderToFileDlg limited(settings_, RenderToFileDlg::kViewPerspective, 0.0f);
  limited.limitedDevice = true;
  // The name is a JPEG and the type is no longer a panorama, which leaves the 8192 width as the
  // reason for the refusal.
  limited.fileName = Picture("big.jpg");
  kit::OnNextModal([&](platform::Dialog& d) {
    d.SendCommand(platform::kIdOk);
    EXPECT_EQ(messages_.size(), 1u);
    d.EndDialog(platform::kIdCancel);
  });
  EXPECT_EQ(limited.Run(), platform::kIdCancel);
}

// Without a path tracer that can render the design the choice stays off and disabled; with
// one, clearing the check box disables the samples list at once.
TEST_F(RenderToFileDlgTest, ThePathTracerChoiceNeedsATracer) {
  // The stored choice is on, so an unavailable tracer has to override it, and with a tracer the
  // box starts checked and one click clears it.
  settings_.RenderToFilePt = true;
  for (bool available : {false, true}) {
    RenderToFileDlg dialog(settings_, RenderToFileDlg::kViewPerspective, 0.0f);
    dialog.pathTracerAvailable = available;
    dialog.fileName = Picture("c.jpg");
    kit::OnNextModal([&](platform::Dialog& d) {
      platform::Wnd& check = *d.ItemWnd(RenderToFileDlg::kPathTracerId);
      EXPECT_EQ(check.IsEnabled(), available);
      EXPECT_EQ(d.ItemWnd(RenderToFileDlg::kSamplesId)->IsEnabled(), available);
      if (available) {
        kit::Click(check, {4, 4});
        EXPECT_FALSE(d.ItemWnd(RenderToFileDlg::kSamplesId)->IsEnabled());
      }
      d.SendCommand(platform::kIdOk);
    });
    EXPECT_EQ(dialog.Run(), platform::kIdOk);
    // Off in both rounds for different reasons: first no tracer was available, then the click
    // cleared the box.
    EXPECT_FALSE(settings_.RenderToFilePt);
    // Accepting has just stored false, so the next round needs the choice switched on again.
    settings_.RenderToFilePt = true;
  }
}

// Without a name the save dialog comes first; cancelling it ends everything.
TEST_F(RenderToFileDlgTest, NoNameAndACancelledSaveDialogEndUnaccepted) {
  kit::Script script;
  script.File(platform::FileDialogAnswer{});
  RenderToFileDlg dialog(settings_, RenderToFileDlg::kViewPerspective, 0.0f);
  // Run returns 0 here, and no modal handler is queued because the dialog itself never opens.
  EXPECT_EQ(dialog.Run(), 0);
  EXPECT_EQ(script.files().size(), 1u);
}

}  // namespace
}  // namespace caldrix
