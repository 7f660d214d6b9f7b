/*
 * Exercises the window helpers on real windows: setting a text, moving a child, and sizing and
 * stacking a column of buttons. The first two must leave a window alone when nothing relevant
 * differs. The column test runs inside a modal dialog, because its buttons exist only while that
 * is open, and its callback must end the dialog for DoModal() to return.
 */
#include "ui/windowutils.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dialog.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"
#include "ui/basedialog.h"
#include "ui/button.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

// A child that counts its size changes.
class Counted : public platform::Wnd {
 public:
  int sizes = 0;

 protected:
  void OnSize(int, int) override { ++sizes; }
};

TEST(WindowUtilsTest, TextsChangeOnlyBeyondLetterCase) {
  test::ControlHost host;
  platform::Wnd label;
  ASSERT_TRUE(label.Create(&host, {0, 0, 50, 20}));
  label.SetText("ok");
  // The comparison ignores case, so "OK" does not replace "ok".
  SetWindowTextIfChanged(label, "OK");
  EXPECT_EQ(label.Text(), "ok");
  SetWindowTextIfChanged(label, "Použít");
  EXPECT_EQ(label.Text(), "Použít");
}

TEST(WindowUtilsTest, AChildMovesOnlyWhenElsewhere) {
  test::ControlHost host;
  Counted child;
  ASSERT_TRUE(child.Create(&host, {10, 10, 60, 30}));
  platform::testkit::Pump();
  // Creating the window may already have reported sizes, so only the difference from here on
  // counts.
  const int before = child.sizes;
  DeferMoveWindow(child, {10, 10, 60, 30});
  EXPECT_EQ(child.sizes, before);
  DeferMoveWindow(child, {10, 10, 90, 30});
  EXPECT_EQ(child.sizes, before + 1);
  EXPECT_EQ(child.ClientRect().Width(), 80);
}

// Two buttons with texts of different length; id 7 is not in the dialog.
platform::DialogTemplate ButtonColumnTemplate() {
  platform::DialogTemplate t;
  t.id = 701;
  t.caption = "Tlačítka";
  t.font = {"Segoe UI", 9};
  t.w = 200;
  t.h = 120;
  using Item = platform::DialogItem;
  t.items = {
      {platform::kIdOk, Item::Kind::kDefPush, "OK", 5, 5, 50, 14, Item::kTabStop},
      {platform::kIdCancel, Item::Kind::kPush, "Zrušit všechny změny", 5, 25, 50, 14,
       Item::kTabStop},
  };
  return t;
}

TEST(WindowUtilsTest, AButtonColumnTakesTheWidestTextAndItsGaps) {
  test::FakeUiHost app;
  BaseDialog dialog(ButtonColumnTemplate());
  platform::testkit::OnNextModal([](platform::Dialog& d) {
    // Id 7 has no button, and the gaps pair up with the ids by position.
    constexpr int kIds[] = {platform::kIdOk, 7, platform::kIdCancel};
    constexpr int kGaps[] = {4, 100, 6};
    const Button* ok = d.Item<Button>(platform::kIdOk);
    const Button* cancel = d.Item<Button>(platform::kIdCancel);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    // The last argument is a lower limit: 1 lets the widest text decide, while widest + 5 is
    // returned as it is.
    const int widest = WidestButtonText(d, kIds, 1);
    EXPECT_EQ(widest, std::max(ok->CalcTextWidth(), cancel->CalcTextWidth()));
    EXPECT_EQ(WidestButtonText(d, kIds, widest + 5), widest + 5);
    StackButtons(d, kIds, kGaps, 20, 90, 30);
    platform::Wnd* okWnd = d.ItemWnd(platform::kIdOk);
    platform::Wnd* cancelWnd = d.ItemWnd(platform::kIdCancel);
    const platform::Point okAt = d.ScreenToClient(okWnd->ClientToScreen({0, 0}));
    const platform::Point cancelAt = d.ScreenToClient(cancelWnd->ClientToScreen({0, 0}));
    // The missing button still takes its gap and height.
    EXPECT_EQ(okAt.x, 20);
    EXPECT_EQ(okAt.y, 4);
    // The first button spans 4 to 34, the missing one takes 100 + 30 and so ends at 164, and the
    // last gap of 6 gives 170.
    EXPECT_EQ(cancelAt.y, 4 + 30 + 100 + 30 + 6);
    EXPECT_EQ(cancelWnd->ClientRect().Width(), 90);
    EXPECT_EQ(cancelWnd->ClientRect().Height(), 30);
    d.EndDialog(platform::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
}

}  // namespace
}  // namespace caldrix
