/*
 * Exercises the view's cameras through drags, zooms, limits, picks, scroll bars and prepared
 * render passes, on a viewport of 800 x 600 pixels unless a test resizes it. The camera tests are
 * tables of cases: RunCases sets a camera, lays out the view and hands the case the eye and target
 * it starts from, which the drag and zoom calls take as their base. The other tests call the view
 * directly and read back its records, the layout serial and what the fixture's hosts recorded.
 * Lengths are in inches and y points up.
 */
#include "view/view.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "foundation/math/angles.h"
#include "persist/timeofdaypreset.h"
#include "viewfixture.h"

namespace caldrix::test {
namespace {

float Distance(const Point3& a, const Point3& b) {
  const Point3 d = a - b;
  return std::sqrt(Dot(d, d));
}

// Each case starts from one camera of one kind, does one operation and checks the camera.
struct CameraCase {
  // Goes into SCOPED_TRACE, so that a failure inside the shared loop names its case.
  const char* name;
  int kind;
  Point3 eye;
  Point3 target;
  // Receives the fixture too, for cases that change a setting or the cursor jump before they act.
  std::function<void(ViewTest& t, View& view, const Point3& eye0, const Point3& target0)> run;
};

// Runs each case from its own camera over the terrain's lot, which covers the drawing
// (3000 x 3000 inches).
class ViewCameraTest : public ViewTest {
 protected:
  void RunCases(const CameraCase* cases, size_t count) {
    // Set before BuildGrid, so that the lot is built with it; the camera limits and the pick at
    // open sky are measured from that lot.
    terrain->tileSize = 300.0f;
    scene->BuildGrid();
    for (size_t i = 0; i < count; ++i) {
      const CameraCase& c = cases[i];
      SCOPED_TRACE(c.name);
      // A case may switch this on or leave a cursor jump behind; clearing both keeps each case
      // independent of the one before.
      settings.ZoomIntoPersp = false;
      viewport.jump = {};
      view.SetCamera(c.kind, c.eye, c.target);
      view.UpdateLayout();
      // Read back after the layout rather than copied from the case, so the base is the camera the
      // view really holds.
      const Point3 eye0 = view.CurrentRecord().eye;
      const Point3 target0 = view.CurrentRecord().target;
      c.run(*this, view, eye0, target0);
    }
  }
};

TEST_F(ViewCameraTest, Drags) {
  const CameraCase cases[] = {
      {"a 100-pixel plan pan moves the camera 100 * eye.y / H * 2 against the drag",
       View::kPlan,
       {1500, 400, 1500},
       {1500, 0, 1500},
       [](ViewTest&, View& view, const Point3& eye0, const Point3& target0) {
         WindowPoint start{400, 300};
         WindowPoint current{500, 300};
         view.PanDrag(current, start, eye0, target0);
         // The plan shows 2 * eye.y = 800 inches over 600 pixels, so 100 pixels are 133.33 inches
         // and x goes from 1500 to 1366.67.
         const float moved = 100.0f * 400.0f / 600.0f * 2.0f;
         EXPECT_NEAR(view.CurrentRecord().eye.x, 1500.0f - moved, 0.01f);
         EXPECT_NEAR(view.CurrentRecord().target.x, 1500.0f - moved, 0.01f);
         EXPECT_NEAR(view.CurrentRecord().eye.z, 1500.0f, 0.01f);
         EXPECT_FLOAT_EQ(view.CurrentRecord().eye.y, 400.0f);
       }},
      {"a pan continues from the wrapped cursor without a jump",
       View::kPlan,
       {1500, 400, 1500},
       {1500, 0, 1500},
       [](ViewTest& t, View& view, const Point3& eye0, const Point3& target0) {
         WindowPoint start{400, 300};
         WindowPoint current{500, 300};
         view.PanDrag(current, start, eye0, target0);
         const Point3 before = view.CurrentRecord().eye;
         t.viewport.jump = {700, 0};
         // The drag start is passed by reference and moves with the jump, 400 + 700 = 1100. Both
         // calls work from the same eye0, so the camera must end where the first call put it.
         view.PanDrag(current, start, eye0, target0);
         EXPECT_EQ(start.x, 1100);
         EXPECT_NEAR(view.CurrentRecord().eye.x, before.x, 0.01f);
       }},
      {"orbiting below the horizon stops at pitch 0",
       View::kPerspective,
       {1500, 300, 500},
       {1500, 0, 1500},
       [](ViewTest&, View& view, const Point3& eye0, const Point3& target0) {
         WindowPoint start{400, 300};
         // The camera starts 300 above and 1000 behind its target, a pitch of about 16.7 degrees.
         // Dragging 2300 pixels up goes far past the horizon; the limit must hold the pitch at 0
         // without changing the distance to the target.
         WindowPoint current{450, -2000};
         view.OrbitDrag(current, start, eye0, target0);
         const ViewRecord& rec = view.CurrentRecord();
         EXPECT_NEAR(GetPitch(rec.target - rec.eye), 0.0f, 1e-4f);
         EXPECT_NEAR(Distance(rec.eye, rec.target), Distance(eye0, target0), 0.05f);
       }},
      {"orbiting above stops at 89 degrees",
       View::kPerspective,
       {1500, 300, 500},
       {1500, 0, 1500},
       [](ViewTest&, View& view, const Point3& eye0, const Point3& target0) {
         WindowPoint start{400, 300};
         WindowPoint current{400, 3000};
         view.OrbitDrag(current, start, eye0, target0);
         const ViewRecord& rec = view.CurrentRecord();
         // Straight down, the look direction would have no horizontal part left to give a heading;
         // the limit stops just short of that.
         EXPECT_NEAR(GetPitch(rec.target - rec.eye), View::kMaxPitch, 1e-4f);
       }},
      {"orbiting in the plan does nothing",
       View::kPlan,
       {1500, 400, 1500},
       {1500, 0, 1500},
       [](ViewTest&, View& view, const Point3& eye0, const Point3& target0) {
         WindowPoint start{400, 300};
         WindowPoint current{600, 100};
         view.OrbitDrag(current, start, eye0, target0);
         // Compared exactly, without a tolerance: the plan's camera must not even be recomputed to
         // a nearby value.
         EXPECT_EQ(view.CurrentRecord().eye, eye0);
         EXPECT_EQ(view.CurrentRecord().target, target0);
       }},
  };
  RunCases(cases, std::size(cases));
}

TEST_F(ViewCameraTest, Zooms) {
  const CameraCase cases[] = {
      {"zooming past the target puts it 120 beyond the new eye",
       View::kPerspective,
       {1500, 100, 0},
       {1500, 100, 100},
       [](ViewTest&, View& view, const Point3& eye0, const Point3& target0) {
         view.ZoomAt(-1000.0f, {400, 300}, eye0, target0);
         const ViewRecord& rec = view.CurrentRecord();
         // The eye passes the old target at z 100 and ends at z 375, so the target is set ahead of
         // it at z 495. Left where it was, it would lie behind the eye and turn the view round.
         EXPECT_NEAR(rec.eye.z, 375.0f, 0.01f);
         EXPECT_NEAR(rec.target.z - rec.eye.z, 120.0f, 0.01f);
         EXPECT_NEAR(rec.target.y, rec.eye.y, 0.01f);
       }},
      {"with ZoomIntoPersp the ground point under the cursor stays",
       View::kPerspective,
       {500, 400, -300},
       {500, 0, 500},
       [](ViewTest& t, View& view, const Point3& eye0, const Point3& target0) {
         t.settings.ZoomIntoPersp = true;
         const WindowPoint cursor{620, 420};
         Point3 before;
         // The same pixel is picked before and after the zoom; the two ground points must agree
         // within half an inch.
         view.PickPoint(cursor, before, 0);
         view.ZoomAt(-120.0f, cursor, eye0, target0);
         EXPECT_LT(Distance(view.CurrentRecord().eye, eye0), Distance(eye0, target0));
         // A zoom that did nothing would also keep the ground point under the cursor, so the eye
         // must have moved by more than an inch, yet by less than the way to the target.
         EXPECT_GT(Distance(view.CurrentRecord().eye, eye0), 1.0f);
         Point3 after;
         view.PickPoint(cursor, after, 0);
         EXPECT_NEAR(after.x, before.x, 0.5f);
         EXPECT_NEAR(after.z, before.z, 0.5f);
       }},
      {"looking level the zoom goes straight along the view",
       View::kPerspective,
       {500, 100, 0},
       {500, 100, 1000},
       [](ViewTest& t, View& view, const Point3& eye0, const Point3& target0) {
         t.settings.ZoomIntoPersp = true;
         // The cursor is off centre, so a zoom toward it would shift x. With a level view x stays
         // at 500 and only z grows, although ZoomIntoPersp is on.
         view.ZoomAt(-120.0f, {700, 500}, eye0, target0);
         EXPECT_FLOAT_EQ(view.CurrentRecord().eye.x, 500.0f);
         EXPECT_GT(view.CurrentRecord().eye.z, 0.0f);
       }},
      {"a tiny box in the plan is shown at least 12 across",
       View::kPlan,
       {1500, 4000, 1500},
       {1500, 0, 1500},
       [](ViewTest&, View& view, const Point3&, const Point3&) {
         view.ZoomToBox(MakeBox(100, 0, 100, 100.001f, 0.001f, 100.001f));
         // In the plan the eye's height decides how much is shown, so the limit is read from
         // eye.y.
         EXPECT_FLOAT_EQ(view.CurrentRecord().eye.y, View::kMinDistance);
         EXPECT_NEAR(view.CurrentRecord().target.x, 100.0f, 0.01f);
       }},
      {"a tiny box in perspective keeps at least 12 away",
       View::kPerspective,
       {500, 300, -200},
       {500, 0, 500},
       [](ViewTest&, View& view, const Point3&, const Point3&) {
         view.ZoomToBox(MakeBox(300, 50, 300, 300.001f, 50.001f, 300.001f));
         const ViewRecord& rec = view.CurrentRecord();
         EXPECT_GE(Distance(rec.eye, rec.target), View::kMinDistance);
         EXPECT_NEAR(rec.target.y, 50.0f, 0.5f);
       }},
      {"a box below the ground is shown at the ground",
       View::kPerspective,
       {500, 300, -200},
       {500, 0, 500},
       [](ViewTest&, View& view, const Point3&, const Point3&) {
         // The box spans y from -80 to -40, with its middle at -60; the target is raised from
         // there to the ground.
         view.ZoomToBox(MakeBox(300, -80, 300, 400, -40, 400));
         EXPECT_NEAR(view.CurrentRecord().target.y, 0.0f, 0.5f);
       }},
  };
  RunCases(cases, std::size(cases));
}

TEST_F(ViewCameraTest, LimitsAndPicks) {
  const CameraCase cases[] = {
      {"the plan target stops at 4W",
       View::kPlan,
       {1500, 400, 1500},
       {1500, 0, 1500},
       [](ViewTest&, View& view, const Point3& eye0, const Point3& target0) {
         WindowPoint start{400, 300};
         // Unlimited, 100000 pixels would move the target by 100000 * 400 / 600 * 2, about 133333
         // inches. It stops at 12000, and the eye must stop with it or the plan would no longer
         // look straight down.
         WindowPoint current{400 - 100000, 300};
         view.PanDrag(current, start, eye0, target0);
         EXPECT_FLOAT_EQ(view.CurrentRecord().target.x, 4.0f * 3000.0f);
         EXPECT_FLOAT_EQ(view.CurrentRecord().eye.x, 4.0f * 3000.0f);
       }},
      {"the plan target stops at -2W",
       View::kPlan,
       {1500, 400, 1500},
       {1500, 0, 1500},
       [](ViewTest&, View& view, const Point3& eye0, const Point3& target0) {
         WindowPoint start{400, 300};
         WindowPoint current{400 + 100000, 300};
         view.PanDrag(current, start, eye0, target0);
         // The range is not even about the lot: it ends at -6000 on this side and at 12000 on the
         // other, which is 7500 and 10500 from the lot's middle at 1500.
         EXPECT_FLOAT_EQ(view.CurrentRecord().target.x, -2.0f * 3000.0f);
       }},
      {"the perspective eye stays 12 above the ground",
       View::kPerspective,
       {500, 30, 0},
       {500, 30, 500},
       [](ViewTest&, View& view, const Point3&, const Point3&) {
         // Taken whole, the step would put the eye at 30 - 100 = -70, below the ground.
         view.StepHeight(-100.0f);
         EXPECT_FLOAT_EQ(view.CurrentRecord().eye.y, View::kMinDistance);
       }},
      {"the plan zoom stays within 12 .. 26400",
       View::kPlan,
       {1500, 26000, 1500},
       {1500, 0, 1500},
       [](ViewTest&, View& view, const Point3&, const Point3&) {
         view.StepHeight(100000.0f);
         EXPECT_FLOAT_EQ(view.CurrentRecord().eye.y, View::kMaxPlanExtent);
       }},
      {"a pick at open sky hits the lot's boundary",
       View::kPerspective,
       {1500, 100, 1500},
       {1500, 100, 1600},
       [](ViewTest&, View& view, const Point3&, const Point3&) {
         Point3 out;
         // The camera looks level along +z, so the ray through the top row rises and never meets
         // the ground. The pick still answers with a point at ground height: the lot's far side at
         // z 3000, straight ahead of the eye at x 1500.
         view.PickPoint({400, 0}, out, 0);
         EXPECT_FLOAT_EQ(out.y, 0.0f);
         EXPECT_NEAR(out.z, 3000.0f, 0.5f);
         EXPECT_NEAR(out.x, 1500.0f, 0.5f);
       }},
      {"a ground pick finds the terrain under the cursor",
       View::kPlan,
       {500, 400, 500},
       {500, 0, 500},
       [](ViewTest&, View& view, const Point3&, const Point3&) {
         Point3 out;
         // The middle pixel looks straight along the view, so the terrain is met at the camera's
         // target.
         view.PickPoint({400, 300}, out, View::kGroundMask);
         EXPECT_NEAR(out.x, 500.0f, 0.5f);
         EXPECT_NEAR(out.z, 500.0f, 0.5f);
         EXPECT_NEAR(out.y, 0.0f, 0.01f);
       }},
  };
  RunCases(cases, std::size(cases));
}

TEST_F(ViewTest, SettingTheCurrentCameraAgainDoesNothing) {
  view.SetCamera(View::kPerspective, {100, 100, 0}, {100, 0, 500});
  // The serial grows with each layout, so an unchanged serial and notification count show that the
  // second call did no work.
  const int serial = view.layoutSerial();
  const size_t notified = control.notifications.size();
  view.SetCamera(View::kPerspective, {100, 100, 0}, {100, 0, 500});
  EXPECT_EQ(view.layoutSerial(), serial);
  EXPECT_EQ(control.notifications.size(), notified);
  // Another kind's camera does its whole work.
  view.SetCamera(View::kPlan, {100, 400, 100}, {100, 0, 100});
  EXPECT_EQ(view.ViewKind(), View::kPlan);
  EXPECT_GT(view.layoutSerial(), serial);
}

TEST_F(ViewTest, ScrollBarsFollowThePlanEye) {
  // The view ranges over the terrain's lot, which covers the drawing (3000 x 3000 inches).
  terrain->tileSize = 300.0f;
  scene->BuildGrid();
  view.SetViewKind(View::kPlan, false);
  ViewRecord& plan = view.record(View::kPlan);
  plan.eye = {0, 400, 3000};
  plan.target = {0, 0, 3000};
  view.UpdateLayout();
  // W = D = 3000: the page is trunc(500 / (3000 * 0.5 / 400)).
  const int page = 133;
  EXPECT_TRUE(view.scrollBar(false).shown);
  EXPECT_EQ(view.scrollBar(false).page, page);
  // Positions run from 0 to 1000 - page = 867. An eye at x 0 stands at the start of the horizontal
  // bar, and one at z 3000 at the top of the vertical one.
  EXPECT_EQ(view.scrollBar(false).position, 0);
  EXPECT_EQ(view.scrollBar(true).position, 0);  // the vertical bar runs against z
  // x 3500 lies beyond the lot's 3000, so the horizontal bar stops at its end, 867, instead of
  // running past it. z 0 is the bottom of the vertical bar.
  plan.eye = {3500, 400, 0};
  plan.target = {3500, 0, 0};
  view.UpdateLayout();
  EXPECT_EQ(view.scrollBar(false).position, 1000 - page);
  EXPECT_EQ(view.scrollBar(true).position, 1000 - page);
  // Perspective hides them.
  view.SetViewKind(View::kPerspective, false);
  EXPECT_FALSE(view.scrollBar(false).shown);
}

TEST_F(ViewTest, ScrollingMovesThePlanCamera) {
  // The view ranges over the terrain's lot, which covers the drawing (3000 x 3000 inches).
  terrain->tileSize = 300.0f;
  scene->BuildGrid();
  view.SetCamera(View::kPlan, {0, 400, 3000}, {0, 0, 3000});
  // 867 is the last position the thumb can take, so it maps to the full width of 3000.
  view.Scroll(false, 5 /* thumb track */, 1000 - 133);
  EXPECT_FLOAT_EQ(view.CurrentRecord().target.x, 3000.0f);
  view.Scroll(true, 1 /* line down */, 0);
  EXPECT_EQ(view.scrollBar(true).position, 10);
  // One line is 10 positions of 867. As the vertical bar runs against z, the target goes down from
  // 3000 to about 2965.4.
  EXPECT_NEAR(view.CurrentRecord().target.z, 3000.0f * (1.0f - 10.0f / 867.0f), 0.01f);
  view.Scroll(false, 4 /* thumb released: ignored */, 0);
  EXPECT_FLOAT_EQ(view.CurrentRecord().target.x, 3000.0f);
  // Nothing scrolls in perspective.
  view.SetViewKind(View::kPerspective, false);
  const Point3 eye = view.CurrentRecord().eye;
  view.Scroll(false, 0, 0);
  EXPECT_EQ(view.CurrentRecord().eye, eye);
}

TEST_F(ViewTest, KindOneShowsThePlan) {
  // Distinctive values, so that any write to this record shows. A request for this kind is turned
  // into one for the plan and must leave the kind's own camera as it was.
  ViewRecord& topDown = view.record(View::kTopDown);
  topDown.eye = {7, 8, 9};
  topDown.target = {1, 2, 3};
  view.SetViewKind(View::kTopDown, false);
  EXPECT_EQ(view.ViewKind(), View::kPlan);
  ASSERT_FALSE(viewHost.tabs.empty());
  EXPECT_EQ(viewHost.tabs.back(), View::kCommandPlan);
  EXPECT_EQ(topDown.eye, (Point3{7, 8, 9}));
  EXPECT_EQ(topDown.target, (Point3{1, 2, 3}));
  // A single entry here and a single UI update show that the redirect does not do the work twice.
  EXPECT_EQ(control.notifications, std::vector<uint32_t>{1});
  EXPECT_EQ(viewHost.uiUpdates, 1);
}

TEST_F(ViewTest, TheCurrentKindOnlyUpdatesTheTabsUnlessForced) {
  view.SetViewKind(View::kPerspective, false);
  const int serial = view.layoutSerial();
  const size_t notified = control.notifications.size();
  view.SetViewKind(View::kPerspective, false);
  EXPECT_EQ(viewHost.tabs.back(), View::kCommandPerspective);
  EXPECT_EQ(view.layoutSerial(), serial);
  EXPECT_EQ(control.notifications.size(), notified);
  // Forcing repeats the whole switch although the kind is the same: one more layout and one more
  // notification.
  view.SetViewKind(View::kPerspective, true);
  EXPECT_EQ(view.layoutSerial(), serial + 1);
  EXPECT_EQ(control.notifications.size(), notified + 1);
}

TEST_F(ViewTest, NoNotificationDuringAnInteractiveChange) {
  SceneTestObject* object = AddClean(MakeBox(10, 0, 10, 20, 10, 20));
  object->BeginChange();
  scene->Tick();
  // Guards the premise: without a live change the switch would notify as usual, and the checks
  // below would fail for another reason.
  ASSERT_TRUE(scene->LiveChange());
  const int serial = view.layoutSerial();
  const size_t tabs = viewHost.tabs.size();
  view.SetViewKind(View::kPlan, false);
  EXPECT_EQ(view.ViewKind(), View::kPlan);
  // The kind changes and the layout runs once as usual; the notification, the tabs and the UI
  // update are what is held back.
  EXPECT_EQ(view.layoutSerial(), serial + 1);
  EXPECT_TRUE(control.notifications.empty());
  EXPECT_EQ(viewHost.tabs.size(), tabs);
  EXPECT_EQ(viewHost.uiUpdates, 0);
  // Closes the change opened above, so that the fixture is not torn down with an object still in
  // change.
  object->EndChange();
}

TEST_F(ViewTest, ThePlanProjectionShowsTwiceEyeYHigh) {
  view.SetCamera(View::kPlan, {1000, 250, 1000}, {1000, 0, 1000});
  // At eye.y 250 the view reaches 250 inches up and down from its middle, and 250 * 800 / 600 =
  // 333.33 to either side.
  const Matrix& p = view.camera().projection;
  EXPECT_FLOAT_EQ(p.m[1][1], 1.0f / 250.0f);
  EXPECT_FLOAT_EQ(p.m[0][0], 1.0f / (250.0f * 800.0f / 600.0f));
  EXPECT_FLOAT_EQ(p.m[3][2], 0.5f);
  // Looking straight down, up is +z, so the top of the viewport is the far side.
  Point3 top;
  view.PickPoint({400, 0}, top, 0);
  // The top edge lies half the shown height from the target: 1000 + 250 = 1250.
  EXPECT_NEAR(top.z, 1250.0f, 0.5f);
  EXPECT_NEAR(top.x, 1000.0f, 0.5f);
}

TEST_F(ViewTest, PreparedPassesTakeTheDesignsLightAndColour) {
  settings.HourOfDay = 15.5f;
  settings.CS_Exp = 3;
  settings.CS_Wba = 5200;
  settings.CompassAngle = 90.0f;
  view.SetCamera(View::kPerspective, {100, 100, 0}, {100, 0, 500});
  view.PrepareViewport(View::kPerspective);
  view.PrepareViewport(View::kPlan);
  const RenderPass& persp = view.record(View::kPerspective).pass;
  EXPECT_FLOAT_EQ(persp.options.hourOfDay, 15.5f);
  EXPECT_EQ(persp.options.exposure, 3);
  EXPECT_EQ(persp.options.whiteBalance, 5200);
  // The pass holds the compass angle in radians with its sign turned, so 90 degrees become minus
  // half pi.
  EXPECT_NEAR(persp.northAngle, -kHalfPiF, 1e-6f);
  EXPECT_FLOAT_EQ(persp.timeOfDay, 15.5f);
  // The plan is always lit as at nine in the morning, but its pass keeps the design's hour.
  EXPECT_FLOAT_EQ(view.record(View::kPlan).pass.options.hourOfDay, 9.0f);
  EXPECT_FLOAT_EQ(view.record(View::kPlan).pass.timeOfDay, 15.5f);
  // The camera of the pass stays the record's.
  EXPECT_EQ(persp.view, view.camera().view);
}

// The hour's preset and sun path, and the design's fog, vignette and depth of field, reach the
// pass; effects that are off leave their values at zero.
TEST_F(ViewTest, PreparedPassesTakeTheSunAndTheEffects) {
  settings.HourOfDay = 15.0f;
  settings.TimeOfDayPresets[15] = TimeOfDayPreset(
      0.3f, 0.1f, 6000, 9000, 0.5f, 1.0f, std::array<float, 3>{0.2f, 0.3f, 0.4f}.data(), "");
  settings.Fog = true;
  settings.FogStart = 360.0f;
  settings.FogAmt = 50.0f;
  settings.FogHeight = 12.0f;
  settings.Vig = false;
  settings.Dof = true;
  settings.DofStart = 100.0f;
  settings.DofRange = 200.0f;
  settings.DofBlur = 40.0f;
  view.SetCamera(View::kPerspective, {100, 100, 0}, {100, 0, 500});
  view.PrepareViewport(View::kPerspective);
  const RenderPassOptions& o = view.record(View::kPerspective).pass.options;
  // The expected colours come from the same lookup by hour, not from the numbers above, so the
  // test does not depend on how the preset stores or converts them.
  TimeOfDayPreset preset;
  settings.GetTimeOfDayPreset(15.0f, preset);
  EXPECT_FLOAT_EQ(o.colour1[0], preset.SunColor.r);
  EXPECT_FLOAT_EQ(o.colour2[2], preset.SkyColor.b);
  EXPECT_FLOAT_EQ(o.value28, preset.Exposure);
  float angle = 0.0f;
  float heading = 0.0f;
  settings.GetSunPathHour(15.0f, true, angle, heading);
  EXPECT_FLOAT_EQ(o.sunAngleX, angle);
  EXPECT_FLOAT_EQ(o.sunAngleY, heading);
  EXPECT_GT(o.sunAngleX, kHalfPiF);  // afternoon: past the top of the arc
  EXPECT_FLOAT_EQ(o.atmosphere[0], 360.0f);
  // 6480 * 0.5 + 720 gives 3960 inches, and the pass holds the reciprocal of that length.
  EXPECT_FLOAT_EQ(o.atmosphere[1], 1.0f / (6480.0f * 0.5f + 720.0f));
  // Percentages arrive as fractions: FogAmt 50 as 0.5 here, and DofBlur 40 as 0.4 below.
  EXPECT_FLOAT_EQ(o.atmosphere[2], 0.5f);
  EXPECT_FLOAT_EQ(o.atmosphere[3], 12.0f);
  EXPECT_FLOAT_EQ(o.atmosphere[4], preset.FogColor.r);
  // With Vig off these slots stay zero but keep their place, so the depth of field still begins at
  // 12.
  for (int i = 7; i < 12; ++i) EXPECT_EQ(o.atmosphere[i], 0.0f) << i;
  EXPECT_FLOAT_EQ(o.atmosphere[12], 100.0f);
  EXPECT_FLOAT_EQ(o.atmosphere[13], 200.0f);
  EXPECT_FLOAT_EQ(o.atmosphere[14], 0.4f);
}

TEST_F(ViewTest, DropsOpenOnlyTheFirstFileWhole) {
  // The path has 5 + 300 + 4 = 309 characters, more than the 260 of a MAX_PATH buffer, and must
  // arrive uncut.
  const std::string longName = "/tmp/" + std::string(300, 'a') + ".oyp";
  view.DropFiles({longName, "/tmp/b.oyp", "/tmp/c.oyp"});
  EXPECT_EQ(viewHost.opened, std::vector<std::string>{longName});
  // Without a scene a drop is ignored, so the count of opened files stays at one.
  viewHost.scene = nullptr;
  view.DropFiles({"/tmp/d.oyp"});
  EXPECT_EQ(viewHost.opened.size(), 1u);
}

TEST_F(ViewTest, NewDesignCamerasShowThePlan) {
  // The view ranges over the terrain's lot, which covers the drawing (3000 x 3000 inches).
  terrain->tileSize = 300.0f;
  scene->BuildGrid();
  // An entry to lose: on an empty list the check that the saved views are cleared would prove
  // nothing.
  view.savedViews().push_back({});
  view.ResetCameras(1200, 800);
  EXPECT_EQ(view.ViewKind(), View::kPlan);
  EXPECT_TRUE(view.savedViews().empty());
  // Half of 1200 x 800. Both cameras aim at this middle; the perspective eye stands 40 high over
  // the middle of the edge at z 0.
  EXPECT_EQ(view.record(View::kPlan).target, (Point3{600, 0, 400}));
  EXPECT_EQ(view.record(View::kPerspective).eye, (Point3{600, 40, 0}));
  EXPECT_EQ(view.record(View::kPerspective).target, (Point3{600, 0, 400}));
  // Centring shows the whole lot (the drawing, 3000 x 3000) in the plan.
  view.SetViewKind(View::kPerspective, false);
  // Called from the perspective, so that the return to the plan shows. At eye.y 1500 the plan is 2
  // * 1500 = 3000 inches high, just the depth of the lot.
  view.CenterOnTerrain();
  EXPECT_EQ(view.ViewKind(), View::kPlan);
  EXPECT_EQ(view.CurrentRecord().eye, (Point3{1500, 1500, 1500}));
  EXPECT_EQ(view.CurrentRecord().target, (Point3{1500, 0, 1500}));
}

TEST_F(ViewTest, APhotographsLotIsSeenFromAboveWhole) {
  settings.PerspFov = 60.0f;
  // For 267 x 200 and 100 x 400 the depth decides the height, as width / 1.5 is smaller. For 800 x
  // 200 the width does: 800 / 1.5 = 533 against 200.
  for (const auto& [width, depth] :
       {std::pair{267.0f, 200.0f}, std::pair{800.0f, 200.0f}, std::pair{100.0f, 400.0f}}) {
    view.ResetCamerasOverLot(width, depth);
    EXPECT_EQ(view.ViewKind(), View::kPlan);
    const ViewRecord& persp = view.record(View::kPerspective);
    EXPECT_EQ(persp.target, (Point3{width / 2, 0, depth / 2}));
    // Nearly straight down, facing up the photograph (its far side at the top).
    const Point3 look = persp.target - persp.eye;
    // The forward part stays below a fiftieth of the drop, about 1.1 degrees off vertical, but
    // must not vanish, since it alone gives the view its heading.
    EXPECT_GT(-look.y, 50.0f * std::fabs(look.z)) << width << " x " << depth;
    EXPECT_GT(look.z, 0.0f);
    EXPECT_FLOAT_EQ(persp.eye.x, width / 2);
    // High enough that the lot's depth and its width (for a view half again as wide as high)
    // are within the field of view.
    const float halfAngle = std::atan(0.5f * std::max(depth, width / 1.5f) / persp.eye.y);
    // Twice the half angle is what the lot fills of the 60-degree field. For 800 x 200 the half
    // size is 266.7, so the eye must stand between about 462 and 644 high.
    EXPECT_LT(2.0f * halfAngle, 60.0f * 3.14159265f / 180.0f) << width << " x " << depth;
    EXPECT_GT(2.0f * halfAngle, 45.0f * 3.14159265f / 180.0f) << "not needlessly far";
  }
}

TEST_F(ViewTest, PlaneDragsFollowTheRay) {
  view.SetCamera(View::kPerspective, {500, 300, -200}, {500, 0, 500});
  Plane plane;
  Point3 start;
  Point3 current;
  Point3 delta;
  // The last argument starts a drag: this call sets the plane and the start point and answers no
  // movement. The caller keeps both and passes them to the later calls, which measure from them.
  view.DragOnPlane(delta, {400, 300}, {500, 0, 500}, start, current, plane, true);
  EXPECT_EQ(delta, (Point3{}));
  // A steep view drags on the ground plane: the movement to the right is +x only.
  EXPECT_FLOAT_EQ(plane.b, 1.0f);
  view.DragOnPlane(delta, {500, 300}, {500, 0, 500}, start, current, plane, false);
  EXPECT_GT(delta.x, 0.0f);
  EXPECT_NEAR(delta.y, 0.0f, 1e-3f);

  // The starting call must ignore this far-off leftover and answer 0, not a height measured from
  // it.
  Point3 heightStart{9999999.0f, 0, 0};
  EXPECT_FLOAT_EQ(view.DragHeight({400, 300}, {500, 0, 500}, heightStart, plane, true), 0.0f);
  // The cursor has gone up from row 300 to 200, and window y runs downward, so the height must
  // grow.
  EXPECT_GT(view.DragHeight({400, 200}, {500, 0, 500}, heightStart, plane, false), 0.0f);
}

TEST_F(ViewTest, EdgeScrollingMovesOnlyInTheOuterBand) {
  view.SetCamera(View::kPlan, {1500, 400, 1500}, {1500, 0, 1500});
  EXPECT_FALSE(view.ScrollToward({400, 300}, 1.0f));
  // 799 is the last column of the 800-pixel viewport, and scrolling there takes the target toward
  // +x.
  EXPECT_TRUE(view.ScrollToward({799, 300}, 1.0f));
  EXPECT_GT(view.CurrentRecord().target.x, 1500.0f);
  viewport.size = {19, 19};
  // In a viewport of only 19 x 19 pixels even the corner pixel does not scroll.
  EXPECT_FALSE(view.ScrollToward({0, 0}, 1.0f));
}

}  // namespace
}  // namespace caldrix::test
