/*
 * Runs LongWork on a test clock and checks what comes up as time passes: nothing at first, then
 * the wait cursor, then a ProgressDlg. Time moves by AdvanceClock, and the checks follow the next
 * Step. LongWork::Current is the innermost live work, so the scopes in the tests decide when it
 * changes.
 */
#include "ui/longwork.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/progressbar.h"
#include "platform/testing/testkit.h"
#include "ui/button.h"
#include "ui/progressdlg.h"
#include "ui/static.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class LongWorkTest : public ::testing::Test {
 protected:
  test::ProgramData data;
  test::ControlHost host;
  kit::TestClock clock;
};

TEST_F(LongWorkTest, ShortWorkShowsNothingALongStepTheWaitCursorThenItsProgress) {
  {
    LongWork work("Otevírání návrhu", nullptr, &host);
    EXPECT_EQ(LongWork::Current(), &work);
    // One millisecond short of the limit, so this Step shows nothing; the single millisecond added
    // below reaches it exactly.
    kit::AdvanceClock(LongWork::kCursorAfterMs - 1);
    EXPECT_TRUE(work.Step(1, 10));
    EXPECT_FALSE(kit::WaitCursorShown());
    EXPECT_EQ(work.Progress(), nullptr);

    kit::AdvanceClock(1);
    EXPECT_TRUE(work.Step(2, 10));
    EXPECT_TRUE(kit::WaitCursorShown());
    EXPECT_EQ(work.Progress(), nullptr);

    // Both limits count from the start of the work, so adding their difference brings the total to
    // kProgressAfterMs.
    kit::AdvanceClock(LongWork::kProgressAfterMs - LongWork::kCursorAfterMs);
    EXPECT_TRUE(work.Step(4, 10, "Roste strom 4"));
    ProgressDlg* progress = work.Progress();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->IsVisible());
    EXPECT_EQ(progress->Text(), "Otevírání návrhu");
    EXPECT_EQ(progress->text()->Text(), "Roste strom 4");
    // Step 4 of 10 puts the bar at 4 * 100 / 10 = 40.
    EXPECT_EQ(progress->progress()->Pos(), 40);
    // Work that cannot stop has no Cancel.
    EXPECT_FALSE(progress->cancelButton()->IsVisible());
    EXPECT_TRUE(kit::WaitCursorShown());
  }
  EXPECT_EQ(LongWork::Current(), nullptr);
  EXPECT_FALSE(kit::WaitCursorShown());
}

TEST_F(LongWorkTest, CancelInTheProgressStopsTheWorkAtItsNextStep) {
  bool cancelled = true;  // the work clears it
  LongWork work("Načítání náhledů", &cancelled, &host);
  EXPECT_FALSE(cancelled);
  kit::AdvanceClock(LongWork::kProgressAfterMs);
  // A total of 0 leaves no share to compute, yet the window comes up and the work goes on.
  EXPECT_TRUE(work.Step(0, 0));
  ProgressDlg* progress = work.Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->cancelButton()->IsVisible());
  ASSERT_TRUE(kit::ShowActive(*progress));
  progress->SetFocus();
  kit::Key(Vk::kEscape);
  // Escape does not break into the work: the caller learns of it from Step returning false.
  EXPECT_FALSE(work.Step(1, 0));
  EXPECT_TRUE(work.Cancelled());
}

TEST_F(LongWorkTest, NestedWorkReportsThroughTheOuterWindow) {
  LongWork outer("Otevírání návrhu", nullptr, &host);
  kit::AdvanceClock(LongWork::kProgressAfterMs);
  outer.Step(1, 2);
  ASSERT_NE(outer.Progress(), nullptr);
  {
    LongWork inner("Růst stromů", nullptr, &host);
    EXPECT_EQ(LongWork::Current(), &inner);
    // Inner has now run long enough for a window of its own, but outer's is already up.
    kit::AdvanceClock(LongWork::kProgressAfterMs);
    EXPECT_TRUE(inner.Step(1, 3));
    EXPECT_EQ(inner.Progress(), nullptr);
  }
  // The end of inner makes outer current again, and the cursor stays because outer still runs.
  EXPECT_EQ(LongWork::Current(), &outer);
  EXPECT_TRUE(kit::WaitCursorShown());
}

}  // namespace
}  // namespace caldrix
