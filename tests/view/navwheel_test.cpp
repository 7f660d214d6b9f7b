/*
 * Tests the navigation wheel both alone and behind the tool manager. The wheel's place follows
 * settings.NavWheelPos and the viewport size; a point inside it is looked up in a mask whose byte
 * names a part. A press on a part starts that part's drag and sets the wheel's mode, which in turn
 * decides the opacity it fades to and the sprite that is lit. Update has to run after a change of
 * position or size, before the rectangle is used.
 */
#include "view/navwheel.h"

#include <gtest/gtest.h>

#include <memory>

#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "view/tools/toolfixture.h"

namespace caldrix::test {
namespace {

// The manager over a perspective view with the wheel at the top left (0, 0, 116, 116 at 96
// dpi) and a one-pixel mask of `maskByte` everywhere.
class NavWheelTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // The manager reaches the wheel through the host, so without this a press would not find it.
    viewHost.navWheel = &wheel;
    settings.NavWheelPos = 5;
    // 128 is the code of the pan part: until a test sets another mask, every point inside the
    // square is pan.
    Mask(128);
    view.SetCamera(View::kPerspective, {500, 400, -500}, {500, 0, 500});
    view.SetViewKind(View::kPerspective, true);
    manager->SetTool(5, 0);
    // Places the wheel; the hit tests and presses that follow need its rectangle.
    wheel.Update({400, 300}, true);
  }
  // One pixel of four bytes, of which the first carries the code. Being a single pixel, it answers
  // alike for every point inside the square.
  void Mask(uint8_t byte) { wheel.SetMask(1, 1, 4, {byte, 0, 0, 255}); }

  NavWheel wheel{viewHost};
};

// The codes are 32 orbit, 64 zoom, 96 height and 128 pan. They lie 32 apart, so 112 is 16 from
// both 96 and 128 and belongs to neither.
TEST_F(NavWheelTest, MaskBytesWithinFifteenOfACodeNameThePart) {
  struct Case {
    int byte;
    int part;
  } cases[] = {
      {128, NavWheel::kPartPan},   {113, NavWheel::kPartPan},  {143, NavWheel::kPartPan},
      {112, NavWheel::kPartNone},  {144, NavWheel::kPartNone}, {96, NavWheel::kPartHeight},
      {81, NavWheel::kPartHeight}, {64, NavWheel::kPartZoom},  {32, NavWheel::kPartOrbit},
      {17, NavWheel::kPartOrbit},  {0, NavWheel::kPartNone},   {255, NavWheel::kPartNone},
  };
  for (const Case& c : cases) {
    Mask(static_cast<uint8_t>(c.byte));
    EXPECT_EQ(wheel.HitTest({58, 58}), c.part) << c.byte;
  }
}

TEST_F(NavWheelTest, HitTestNeedsAPointStrictlyInsideTheSquare) {
  EXPECT_EQ(wheel.HitTest({58, 58}), NavWheel::kPartPan);
  // HitTest is more than a query: a hit switches the wheel to hover and a miss returns it to idle.
  EXPECT_EQ(wheel.mode(), 1);
  EXPECT_EQ(wheel.targetOpacity(), NavWheel::kHoverOpacity);
  EXPECT_EQ(wheel.HitTest({0, 58}), NavWheel::kPartNone);  // on the border: u is 0
  EXPECT_EQ(wheel.HitTest({116, 58}), NavWheel::kPartNone);
  EXPECT_EQ(wheel.HitTest({117, 58}), NavWheel::kPartNone);  // outside
  EXPECT_EQ(wheel.mode(), 0);
  EXPECT_EQ(wheel.targetOpacity(), NavWheel::kIdleOpacity);
}

// Centred is (800 - 116) / 2 = 342 across and (600 - 116) / 2 = 242 down; the far edges are 684
// and 484. Values outside the known positions fall back to the top left, like 5.
TEST_F(NavWheelTest, PlacesFollowTheSetting) {
  // The viewport is 800 x 600; the wheel 116 pixels square.
  struct Case {
    int pos;
    float left;
    float top;
  } cases[] = {{1, 342, 0}, {2, 342, 484}, {3, 0, 242},   {4, 684, 242}, {5, 0, 0},
               {6, 684, 0}, {7, 0, 484},   {8, 684, 484}, {99, 0, 0},    {-3, 0, 0}};
  for (const Case& c : cases) {
    settings.NavWheelPos = c.pos;
    wheel.Update({400, 300}, true);
    EXPECT_EQ(wheel.rect()[0], c.left) << c.pos;
    EXPECT_EQ(wheel.rect()[1], c.top) << c.pos;
    EXPECT_EQ(wheel.rect()[2], c.left + 116) << c.pos;
    EXPECT_EQ(wheel.rect()[3], c.top + 116) << c.pos;
  }
  // A resize moves it too.
  settings.NavWheelPos = 8;
  viewport.size = {400, 300};
  wheel.Update({0, 0}, true);
  // 400 - 116 = 284 across and 300 - 116 = 184 down.
  EXPECT_EQ(wheel.rect()[0], 284);
  EXPECT_EQ(wheel.rect()[1], 184);
}

// Time comes from viewHost.clock, which the test sets by hand. The opacity climbs from 0.25 to 1
// in 0.25 s, so halfway it is 0.25 + 0.75 / 2 = 0.625.
TEST_F(NavWheelTest, FadesToActiveInAQuarterSecond) {
  viewHost.clock = 10.0f;
  wheel.Update({400, 300}, false);
  wheel.OnButton({58, 58}, kDragPan);
  EXPECT_EQ(wheel.mode(), 5);
  EXPECT_EQ(wheel.targetOpacity(), NavWheel::kActiveOpacity);
  viewHost.clock = 10.125f;
  wheel.Update({58, 58}, false);
  EXPECT_NEAR(wheel.opacity(), 0.625f, 1e-4f);
  viewHost.clock = 10.25f;
  wheel.Update({58, 58}, false);
  EXPECT_FLOAT_EQ(wheel.opacity(), 1.0f);
  viewHost.clock = 11.0f;
  wheel.Update({58, 58}, false);
  EXPECT_FLOAT_EQ(wheel.opacity(), 1.0f);  // never past the target
}

TEST_F(NavWheelTest, HiddenInThePlanAndWithPositionZero) {
  wheel.OnButton({58, 58}, kDragOrbit);
  EXPECT_EQ(wheel.mode(), 6);
  std::array<NavWheelSprite, 8> sprites;
  EXPECT_EQ(wheel.BuildSprites(sprites), 8);

  // Hiding acts on drawing and hit tests at once, with no Update in between.
  settings.NavWheelPos = 0;
  EXPECT_EQ(wheel.BuildSprites(sprites), 0);
  EXPECT_EQ(wheel.HitTest({58, 58}), NavWheel::kPartNone);

  settings.NavWheelPos = 5;
  view.SetViewKind(View::kPlan, true);
  EXPECT_EQ(wheel.BuildSprites(sprites), 0);
  EXPECT_EQ(wheel.HitTest({58, 58}), NavWheel::kPartNone);
  // A frame while hidden drops the active part, without moving the cursor.
  wheel.Update({58, 58}, true);
  EXPECT_EQ(wheel.mode(), 0);
  EXPECT_EQ(wheel.targetOpacity(), NavWheel::kIdleOpacity);
  view.SetViewKind(View::kPerspective, true);
  wheel.OnButton({58, 58}, kDragOrbit);
  settings.NavWheelPos = 0;
  wheel.SetMode({58, 58}, 0);  // nothing while hidden
  // The mode outlives the hiding until the next Update clears it.
  EXPECT_EQ(wheel.mode(), 6);
  wheel.Update({58, 58}, true);
  EXPECT_EQ(wheel.mode(), 0);
  // Neither way of hiding the wheel during a drag moves the cursor, unlike a release.
  EXPECT_TRUE(viewport.cursorMoves.empty());
}

TEST_F(NavWheelTest, SpritesLightTheActivePartInWhite) {
  wheel.OnButton({58, 58}, kDragZoom);
  EXPECT_EQ(wheel.mode(), 8);
  std::array<NavWheelSprite, 8> sprites;
  ASSERT_EQ(wheel.BuildSprites(sprites), 8);
  // Disc, pan icon, orbit segment and icon, zoom segment and icon, height segment and icon.
  EXPECT_EQ(sprites[0].kind, NavWheelSprite::kDisc);
  EXPECT_EQ(sprites[1].iconCell, NavWheel::kPanIcon);
  EXPECT_EQ(sprites[2].angleDegrees, 240.0f);
  EXPECT_EQ(sprites[3].iconCell, NavWheel::kOrbitIcon);
  // Offsets from the wheel's middle at (58, 58), half of its 116 pixels.
  EXPECT_EQ(sprites[3].x, 58.0f - 30.0f);
  EXPECT_EQ(sprites[3].y, 58.0f - 20.0f);
  EXPECT_EQ(sprites[4].angleDegrees, 120.0f);
  EXPECT_EQ(sprites[5].iconCell, NavWheel::kZoomIcon);
  EXPECT_EQ(sprites[6].angleDegrees, 0.0f);
  EXPECT_EQ(sprites[7].y, 58.0f + 38.0f);
  EXPECT_EQ(sprites[0].halfSize, 58.0f);
  EXPECT_EQ(sprites[1].halfSize, 14.0f);
  // Opacity still 0.25: the active zoom part at full factor, the others at half.
  const uint32_t full = static_cast<uint32_t>(0.25f * 255.0f);
  // The casts cut off the fraction: 63.75 becomes 63 for the active part and 31.875 becomes 31 for
  // the others.
  const uint32_t half = static_cast<uint32_t>(0.5f * 0.25f * 255.0f);
  // Alpha is the top byte, above red, green and blue.
  EXPECT_EQ(sprites[4].colour, (full << 24) | 0xFFFFFF);
  EXPECT_EQ(sprites[2].colour >> 24, half);
  EXPECT_NE(sprites[2].colour & 0xFFFFFF, 0xFFFFFFu);
  // The icons stand out of their faces: in their own colours over the tinted faces (not in
  // the faces' grey), dark over the active part's white one.
  for (int icon : {1, 3, 7}) EXPECT_EQ(sprites[icon].colour & 0xFFFFFF, 0xFFFFFFu) << icon;
  EXPECT_EQ(sprites[3].colour >> 24, half);
  const uint32_t activeIcon = sprites[5].colour & 0xFFFFFF;
  // The three channels together stay under 384, half of white's 765, so the icon is dark on
  // average whatever its tint.
  EXPECT_LT((activeIcon & 0xFF) + ((activeIcon >> 8) & 0xFF) + (activeIcon >> 16), 3u * 0x80);
  EXPECT_EQ(sprites[5].colour >> 24, full);
}

TEST_F(NavWheelTest, APressStartsThePartsDragAndTheReleasePutsTheCursorBack) {
  EXPECT_TRUE(manager->OnLButtonDown({50, 60}));
  EXPECT_EQ(Current().dragKind(), kDragPan);
  EXPECT_EQ(wheel.mode(), 5);
  EXPECT_TRUE(viewport.capture);
  // Moves far off the wheel, so the return to the press point can be told from staying in place.
  manager->OnMouseMove({300, 200});
  EXPECT_TRUE(manager->OnLButtonUp({300, 200}));
  EXPECT_EQ(Current().dragKind(), kDragNone);
  EXPECT_EQ(wheel.mode(), 0);
  ASSERT_EQ(viewport.cursorMoves.size(), 1u);
  EXPECT_EQ(viewport.cursorMoves[0], (platform::Point{50, 60}));
  // The host's remembered mouse point goes back together with the cursor.
  EXPECT_EQ(viewHost.LastMousePoint(), (platform::Point{50, 60}));
}

TEST_F(NavWheelTest, AZoomOnTheWheelIsAnchoredAtTheViewsMiddle) {
  Mask(64);
  EXPECT_TRUE(manager->OnLButtonDown({58, 58}));
  EXPECT_EQ(Current().dragKind(), kDragZoom);
  // The middle of the 800 x 600 viewport, not the pressed point (58, 58).
  EXPECT_EQ(Current().dragAnchor().x, 400);
  EXPECT_EQ(Current().dragAnchor().y, 300);
  EXPECT_EQ(wheel.mode(), 8);
}

// Two separate reasons: first the point is inside the square but its mask byte names no part, then
// the byte names pan but the wheel is hidden.
TEST_F(NavWheelTest, APressBesideTheWheelStartsNothing) {
  Mask(0);
  EXPECT_FALSE(manager->OnLButtonDown({58, 58}));
  EXPECT_EQ(Current().dragKind(), kDragNone);
  settings.NavWheelPos = 0;
  Mask(128);
  EXPECT_FALSE(manager->OnLButtonDown({58, 58}));
}

TEST_F(NavWheelTest, EscDuringAWheelDragResetsTheWheel) {
  Mask(32);
  manager->OnLButtonDown({58, 58});
  EXPECT_EQ(wheel.mode(), 6);
  manager->OnKeyDown(platform::Vk::kEscape);
  EXPECT_EQ(wheel.mode(), 0);
  // Esc puts the cursor back just as a release does.
  EXPECT_EQ(viewport.cursorMoves.size(), 1u);
}

TEST_F(NavWheelTest, TheShippedMaskNamesEveryPartAndAMissingOneHitsNothing) {
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  auto files = std::make_unique<SuperFileMgr>();
  SetSuperFileMgr(files.get());
  NavWheel shipped(viewHost);
  // The wheel reads its mask while it is constructed, so the manager is needed for that one line;
  // clearing it here also leaves the second wheel without data.
  SetSuperFileMgr(nullptr);
  ASSERT_TRUE(shipped.HasMask());
  viewHost.navWheel = &shipped;
  shipped.Update({400, 300}, true);
  EXPECT_EQ(shipped.HitTest({58, 58}), NavWheel::kPartPan);
  // 42 pixels straight below the middle. The next two points lie up and to the left and up and to
  // the right, and (2, 2) is in the corner, outside the disc.
  EXPECT_EQ(shipped.HitTest({58, 100}), NavWheel::kPartHeight);
  EXPECT_EQ(shipped.HitTest({30, 30}), NavWheel::kPartOrbit);
  EXPECT_EQ(shipped.HitTest({86, 30}), NavWheel::kPartZoom);
  EXPECT_EQ(shipped.HitTest({2, 2}), NavWheel::kPartNone);

  NavWheel missing(viewHost);  // no data files installed
  EXPECT_FALSE(missing.HasMask());
  viewHost.navWheel = &missing;
  missing.Update({400, 300}, true);
  EXPECT_EQ(missing.HitTest({58, 58}), NavWheel::kPartNone);
  // The two local wheels end with this test, so the host must not keep pointing at one of them.
  viewHost.navWheel = &wheel;
}

}  // namespace
}  // namespace caldrix::test
