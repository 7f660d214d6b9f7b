#include "ui/renderprogressdlg.h"

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/progressbar.h"
#include "platform/testing/testkit.h"
#include "ui/progressdlg.h"
#include "ui/static.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class RenderProgressDlgTest : public ::testing::Test {
 protected:
  test::ProgramData data;
  test::ControlHost host;
};

// The render's percent and text reach the open dialog; its Cancel, heard while the render
// pumps, stops the render.
TEST_F(RenderProgressDlgTest, ShowsTheRenderAndHearsItsCancel) {
  ProgressDlg dialog;
  bool cancel = false;
  ASSERT_TRUE(dialog.Open("Vizualizace", &cancel, &host));
  ASSERT_TRUE(kit::ShowActive(dialog));
  RenderProgressDlg progress(dialog, &cancel);
  progress.SetText("Vizualizace: 50%");
  progress.SetPos(50);
  EXPECT_EQ(dialog.text()->Text(), "Vizualizace: 50%");
  EXPECT_EQ(dialog.progress()->Pos(), 50);
  EXPECT_FALSE(progress.IsCancelled());
  kit::App().Post([&] { cancel = true; });  // as the Cancel button would, while it pumps
  progress.PumpMessages();
  EXPECT_TRUE(progress.IsCancelled());
  dialog.Destroy();
}

// A quit asked for while the render pumps is asked for again for the program's loop; once
// the dialog is gone nothing is pumped.
TEST_F(RenderProgressDlgTest, AQuitSurvivesThePumpingAndAClosedDialogPumpsNothing) {
  ProgressDlg dialog;
  ASSERT_TRUE(dialog.Open("Vizualizace", nullptr, &host));
  RenderProgressDlg progress(dialog, nullptr);
  EXPECT_FALSE(progress.IsCancelled());
  kit::App().PostQuit(7);
  progress.PumpMessages();
  const platform::Application::PumpResult after = kit::App().PumpMessages(0);
  EXPECT_TRUE(after.quit);
  EXPECT_EQ(after.code, 7);

  dialog.Destroy();
  bool ran = false;
  kit::App().Post([&] { ran = true; });
  progress.PumpMessages();
  progress.SetText("Vizualizace: 100%");
  EXPECT_FALSE(ran);
  kit::Pump();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace caldrix
