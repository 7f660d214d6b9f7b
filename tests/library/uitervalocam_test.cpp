/*
 * Tests a row that shows a camera's view under a caption and holds no value of its own. Layout is
 * checked first: the view's height follows from its width, down to a smallest width. Then the view
 * is given picture sources that either draw or fail, and grabbed pixels show whether a picture or
 * the background was painted. The source also records the index it was asked for, which tells a
 * picture never requested from one that could not be drawn.
 */
#include "library/uitervalocam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "library/tervalocamwin.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "platform/testing/testkit.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

constexpr int32_t kViewRow = 22;

// A camera-tour-like object whose page shows the camera view under a name row.
class ViewedObject : public test::PanelTestObject {
 public:
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Kamera"));
    props.push_back(Prop(2, "Dráha", Prop::kGroup, "1", "Test"));
    props.push_back(Prop(3, "Kamera 1", Prop::kString, "Jméno"));
    // Made without a value, so the object has nothing to store for this row.
    props.push_back(Prop::MakeSimple(kViewRow, UITervaloCam::kType, ""));
  }
};

// A tour's pictures: one colour throughout, or none; the last index asked for is kept.
class PlainPictures : public TourPictureSource {
 public:
  explicit PlainPictures(bool draws) : draws_(draws) {}
  platform::Image RenderPicture(int width, int height, int index) override {
    // Recorded before the check for drawing, so a source that returns no picture still shows that
    // it was asked.
    asked = index;
    if (!draws_) return {};
    platform::Image picture(width, height);
    picture.Fill({0, 200, 0, 255});
    return picture;
  }
  // Starts at -2 because -1 is already the view's index for no picture. A value still at -2 means
  // the source was never asked.
  int asked = -2;

 private:
  bool draws_;
};

class UITervaloCamTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    AttachCameraViewControl();
  }
  void TearDown() override {
    DetachCameraViewControl();
    PanelTest::TearDown();
  }
  static UITervaloCam& Row(PropDlg& panel) {
    return dynamic_cast<UITervaloCam&>(*panel.FindControl(kViewRow));
  }
};

TEST_F(UITervaloCamTest, TheViewKeepsItsAspectAndAMinimumWidth) {
  ViewedObject object;
  auto panel = MakePanel({&object});
  UITervaloCam& row = Row(*panel);
  // The distance from the row's top to the view: the caption's height and the gap under it. It is
  // added to the view's height in CalcSize and is also the view's top edge.
  const int below = UnitsY(12, 8) + UnitsY(3, 8);
  struct Case {
    int width;
    int viewWidth;
    int viewHeight;
  };
  // Integer division, as the row lays it out.
  for (const Case& c : {Case{300, 300, 225}, Case{1333, 1333, 1000}, Case{64, 64, 48},
                        Case{40, 64, 48}, Case{0, 64, 48}, Case{201, 201, 150}}) {
    EXPECT_EQ(row.CalcSize(c.width), (UILayout{{0, 0}, {c.viewWidth, c.viewHeight + below}}))
        << c.width;
    EXPECT_EQ(UITervaloCam::ViewHeight(c.width), c.viewHeight) << c.width;
  }
  // On the panel: the caption above, the view below it across the row.
  EXPECT_EQ(platform::testkit::WindowTexts(row), (std::vector<std::string>{"Pohled kamery:"}));
  // The row is made taller than it needs. The view must still be 180 high for a width of 240 and
  // not stretch to fill the 400.
  row.Move({0, 0, 240, 400});
  const platform::Rect screen = row.view().ScreenRect();
  const platform::Point topLeft = row.ScreenToClient({screen.left, screen.top});
  EXPECT_EQ(topLeft, (platform::Point{0, below}));
  EXPECT_EQ(row.view().ClientRect(), (platform::Rect{0, 0, 240, 180}));
}

TEST_F(UITervaloCamTest, WithoutACameraTheViewShowsItsBackground) {
  ViewedObject object;
  auto panel = MakePanel({&object});
  TervaloCamWin& view = Row(*panel).view();
  EXPECT_FALSE(view.HasCamera());
  EXPECT_EQ(view.index(), -1);
  platform::testkit::Pump();
  const platform::Image shown = platform::testkit::Grab(view);
  ASSERT_FALSE(shown.IsEmpty());
  EXPECT_EQ(shown.Pixel(shown.width() / 2, shown.height() / 2), (platform::Color{0, 0, 0, 255}));
  // A camera with index -1 shows nothing either; a source that cannot draw its picture leaves
  // the background.
  auto none = std::make_shared<PlainPictures>(false);
  view.SetView(none, RenderCamera{}, -1);
  EXPECT_TRUE(view.HasCamera());
  platform::testkit::Grab(view);
  EXPECT_TRUE(view.cachedPicture().IsEmpty());
  // Still -2, so with index -1 the source is not asked at all, even though the view has a camera
  // and has been grabbed.
  EXPECT_EQ(none->asked, -2);
  view.SetView(none, RenderCamera{}, 3);
  EXPECT_EQ(view.index(), 3);
  const platform::Image drawn = platform::testkit::Grab(view);
  // Here the source was asked and returned an empty image, which is a different path to the same
  // black background as above.
  EXPECT_EQ(none->asked, 3);
  EXPECT_EQ(drawn.Pixel(drawn.width() / 2, 2), (platform::Color{0, 0, 0, 255}));
  // The tour's picture of the window's size fills it.
  auto green = std::make_shared<PlainPictures>(true);
  view.SetView(green, RenderCamera{}, 5);
  const platform::Image painted = platform::testkit::Grab(view);
  EXPECT_EQ(green->asked, 5);
  // The picture is as wide as the view's client area, so it was requested at the window's size.
  EXPECT_EQ(view.cachedPicture().width(), view.ClientRect().Width());
  EXPECT_EQ(painted.Pixel(painted.width() / 2, painted.height() / 2),
            (platform::Color{0, 200, 0, 255}));
  view.ClearView();
  // Clearing brings back the state the view started in: no camera and index -1.
  EXPECT_FALSE(view.HasCamera());
  EXPECT_EQ(view.index(), -1);
}

TEST_F(UITervaloCamTest, EnablingReachesTheViewAndTheRowHoldsNoValue) {
  ViewedObject object;
  auto panel = MakePanel({&object});
  UITervaloCam& row = Row(*panel);
  EXPECT_TRUE(row.IsEnabled());
  row.Enable(false);
  EXPECT_FALSE(row.IsEnabled());
  EXPECT_FALSE(row.view().IsEnabled());
  row.Enable(true);
  EXPECT_TRUE(row.view().IsEnabled());
  // Nothing the row does changes the object.
  panel->OnSceneChanged();
  // Checked after enabling, disabling and a scene change, so none of these may write to the object
  // or add an undo step.
  EXPECT_TRUE(object.sets.empty());
  EXPECT_EQ(host_->undo.Count(), 0);
}

}  // namespace
}  // namespace caldrix
