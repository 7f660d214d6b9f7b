#include "view/tools/angledistdlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/text/timetext.h"
#include "foundation/text/unitformat.h"
#include "persist/appservices.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/bitmap.h"
#include "ui/edit.h"
#include "ui/radiobutton.h"
#include "ui/uitestwindows.h"
#include "view/viewfixture.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

std::string Angle(float degrees) { return FormatUnitValue(kUnitAngle, degrees, 3); }
std::string Length(float inches) { return FormatUnitValue(kUnitLength, inches, 3); }

class AngleDistDlgTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    settings.ZeroEast = false;
    settings.CompassAngle = 0.0f;
    SetAppProfile(&profile_);
  }
  void TearDown() override {
    SetAppProfile(nullptr);
    ViewTest::TearDown();
  }
  // Runs the dialog from `last` with the cursor at `current`; `drive` works it and ends it.
  bool Run(const Point3& last, Point3& current,
           const std::function<void(platform::Dialog&)>& drive) {
    kit::OnNextModal(drive);
    return RunAngleDistDialog(nullptr, last, current);
  }
  static Edit& Field(platform::Dialog& d, int id) { return *d.Item<Edit>(id); }
  static void Type(platform::Dialog& d, int id, const char* text) {
    Field(d, id).SetFocus();
    Field(d, id).SetText(text);
    kit::Key(Vk::kTab);
  }
  static void Press(platform::Dialog& d, int id) {
    kit::Click(*d.ItemWnd(id), {5, 5});
    kit::Pump();
  }

  ProgramData data_;
  FakeUiHost app_;
  TempDir folder_;
  platform::Profile profile_{folder_.path() / "profile.ini"};
};

// 100 inches along +x counted from north shows 270, from east 0; OK without changes gives
// the same point.
TEST_F(AngleDistDlgTest, ThePrefilledSegmentAndItsZeroDirections) {
  const Point3 last{10, 5, 20};
  Point3 current{110, 5, 20};
  EXPECT_TRUE(Run(last, current, [](platform::Dialog& d) {
    EXPECT_EQ(Field(d, AngleDistDlg::kAngleEditId).Text(), Angle(270));
    EXPECT_EQ(Field(d, AngleDistDlg::kDistanceEditId).Text(), Length(100));
    Press(d, AngleDistDlg::kEastZeroId);
    EXPECT_EQ(Field(d, AngleDistDlg::kAngleEditId).Text(), Angle(0));
    Press(d, AngleDistDlg::kNorthZeroId);
    EXPECT_EQ(Field(d, AngleDistDlg::kAngleEditId).Text(), Angle(270));
    Press(d, platform::kIdOk);
  }));
  EXPECT_TRUE(Point3::IsNear(current, {110, 5, 20}, 1e-3f));
}

// A typed point keeps the last point's height; the zero direction is remembered; Cancel
// leaves the point.
TEST_F(AngleDistDlgTest, TypedPointsKeepTheLastHeightAndCancelChangesNothing) {
  const Point3 last{0, 12, 0};
  Point3 current{30, 80, 40};
  EXPECT_TRUE(Run(last, current, [](platform::Dialog& d) {
    Press(d, AngleDistDlg::kEastZeroId);
    Type(d, AngleDistDlg::kAngleEditId, "90");
    Type(d, AngleDistDlg::kDistanceEditId, "50");
    Press(d, platform::kIdOk);
  }));
  // 90 from east is north: +z.
  EXPECT_TRUE(Point3::IsNear(current, {0, 12, AngleDistDlg::ReadDistance("50")}, 1e-3f));
  EXPECT_TRUE(settings.ZeroEast);
  EXPECT_EQ(profile_.GetInt("Settings", "ZeroEast", 0), 1);

  const Point3 before = current;
  EXPECT_FALSE(Run(last, current, [](platform::Dialog& d) {
    Type(d, AngleDistDlg::kAngleEditId, "10");
    Press(d, platform::kIdCancel);
  }));
  EXPECT_EQ(current, before);
}

// Leaving the fields normalises them: an unreadable angle is 0, a negative one comes into
// 0 to 360, a bearing reads in angle mode too; distances stay between 0.1 and 72000.
TEST_F(AngleDistDlgTest, LeavingTheFieldsNormalisesThem) {
  const struct {
    int id;
    const char* typed;
    std::string shown;
  } cases[] = {
      {AngleDistDlg::kAngleEditId, "abc", Angle(0)},
      {AngleDistDlg::kAngleEditId, "-30", Angle(330)},
      {AngleDistDlg::kAngleEditId, "n 42 35' 16\" w",
       Angle(360.0f - ParseBearing("n 42 35' 16\" w"))},
      {AngleDistDlg::kDistanceEditId, "1000000000", Length(72000)},
      {AngleDistDlg::kDistanceEditId, "0", Length(0.1f)},
  };
  Point3 current{100, 0, 0};
  for (const auto& c : cases) {
    Run({0, 0, 0}, current, [&](platform::Dialog& d) {
      Type(d, c.id, c.typed);
      EXPECT_EQ(Field(d, c.id).Text(), c.shown) << c.typed;
      Press(d, platform::kIdCancel);
    });
  }
  EXPECT_FLOAT_EQ(AngleDistDlg::ReadAngle("abc", false), 0.0f);
  EXPECT_FLOAT_EQ(AngleDistDlg::ReadAngle("-30", false), 30.0f);
  EXPECT_FLOAT_EQ(AngleDistDlg::ReadAngle("  s 10 0' 0\" e", true), ParseBearing("S 10 0' 0\" E"));
  EXPECT_FLOAT_EQ(AngleDistDlg::ReadDistance("1000000000"), 72000.0f);
  EXPECT_FLOAT_EQ(AngleDistDlg::ReadDistance("abc"), 0.1f);
}

// Bearing mode shows the same direction as a bearing and is remembered for the next run.
TEST_F(AngleDistDlgTest, BearingModeShowsTheDirectionAsABearing) {
  Point3 current{0, 0, 100};
  EXPECT_TRUE(Run({0, 0, 0}, current, [](platform::Dialog& d) {
    Press(d, AngleDistDlg::kBearingModeId);
    EXPECT_EQ(Field(d, AngleDistDlg::kAngleEditId).Text(), FormatBearing({0, 0, 1}, {0, 0, 1}));
    EXPECT_FALSE(d.ItemWnd(AngleDistDlg::kNorthZeroId)->IsVisible());
    Press(d, platform::kIdOk);
  }));
  EXPECT_TRUE(Point3::IsNear(current, {0, 0, 100}, 1e-2f));
  AngleDistDlg again({0, 0, 0}, {0, 0, 100});
  EXPECT_EQ(again.mode, 1);
}

// Every theme has the three compass pictures, each with its mask.
TEST_F(AngleDistDlgTest, EveryThemeHasTheCompassPictures) {
  for (const char* theme : {"light", "medium", "dark"}) {
    for (const char* name : {"compass_angle.png", "compass_angle_n.png", "compass_bearing.png"}) {
      const std::string path = std::string("data\\ui\\theme\\") + theme + "\\" + name;
      Bitmap picture;
      std::unique_ptr<Bitmap> mask;
      EXPECT_TRUE(picture.ConstructFromFile(path, &mask)) << path;
      EXPECT_TRUE(mask && !mask->IsEmpty()) << path;
    }
  }
}

}  // namespace
}  // namespace caldrix::test
