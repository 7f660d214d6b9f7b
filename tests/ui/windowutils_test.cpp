#include "ui/windowutils.h"

#include <gtest/gtest.h>

#include "platform/wnd.h"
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
  const int before = child.sizes;
  DeferMoveWindow(child, {10, 10, 60, 30});
  EXPECT_EQ(child.sizes, before);
  DeferMoveWindow(child, {10, 10, 90, 30});
  EXPECT_EQ(child.sizes, before + 1);
  EXPECT_EQ(child.ClientRect().Width(), 80);
}

}  // namespace
}  // namespace caldrix
