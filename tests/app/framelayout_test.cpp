#include "app/framelayout.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

using platform::Rect;

// A 96-dpi frame: 7 x 14 dialog base units, 44-pixel buttons, pads of 2, help bar 28.
FrameLayoutInputs Inputs(int width, int height, int propDlgWidth, bool helpbar = true) {
  FrameLayoutInputs in;
  in.client = {0, 0, width, height};
  in.paletteButtonHeight = 44;
  in.editButtonWidth = 40;
  in.toolbarPad = 2;
  in.charWidth = 7;
  in.charHeight = 14;
  in.helpbarHeight = 28;
  in.showHelpbar = helpbar;
  in.propDlgWidth = propDlgWidth;
  in.minPanelWidth = 30;
  in.gapUnit = 12;
  return in;
}

TEST(FrameLayoutTest, TheChildrenTileTheClientArea) {
  const FrameLayout l = ComputeFrameLayout(Inputs(1600, 900, 190));
  // Palette 44 + 8 high, edit toolbar 40 + 8 wide, layer bar 21 * 14 / 8 = 36 high.
  EXPECT_EQ(l.mainTools, (Rect{0, 0, 1600, 52}));
  EXPECT_EQ(l.panelWidth, 190 * 7 / 4);
  EXPECT_EQ(l.propPanel, (Rect{1600 - 332, 52, 1600, 872}));
  EXPECT_EQ(l.helpbar, (Rect{0, 872, 1600, 900}));
  EXPECT_EQ(l.layerCtrl, (Rect{48 + 24, 836, 1600 - 332, 872}));
  EXPECT_EQ(l.view, (Rect{48, 52, 1600 - 332, 836}));
  EXPECT_EQ(l.editToolbar, (Rect{0, 52, 48, 872}));
}

// The palette's tabs take a row over the palette; the view's tabs the start of the layer
// bar's row, the bar keeping its gap after them.
TEST(FrameLayoutTest, TheTabBarsTakeTheirRowsAndTheRestMovesAside) {
  FrameLayoutInputs in = Inputs(1600, 900, 190);
  in.paletteTabHeight = 30;
  in.viewTabWidth = 160;
  const FrameLayout l = ComputeFrameLayout(in);
  EXPECT_EQ(l.paletteTabs, (Rect{0, 0, 1600, 30}));
  EXPECT_EQ(l.mainTools, (Rect{0, 30, 1600, 82}));
  EXPECT_EQ(l.view, (Rect{48, 82, 1600 - 332, 836}));
  EXPECT_EQ(l.editToolbar, (Rect{0, 82, 48, 872}));
  EXPECT_EQ(l.propPanel.top, 82);
  EXPECT_EQ(l.viewTabs, (Rect{48, 836, 48 + 160, 872}));
  EXPECT_EQ(l.layerCtrl, (Rect{48 + 160 + 24, 836, 1600 - 332, 872}));
  // In a frame too narrow for both, the view tabs and the layer bar end at the panel.
  in.client = {0, 0, 300, 600};
  const FrameLayout small = ComputeFrameLayout(in);
  EXPECT_LE(small.viewTabs.right, small.propPanel.left);
  EXPECT_LE(small.layerCtrl.left, small.layerCtrl.right);
}

TEST(FrameLayoutTest, AHiddenHelpBarLetsTheLayerBarAndPanelReachTheBottom) {
  const FrameLayout l = ComputeFrameLayout(Inputs(1600, 900, 190, false));
  EXPECT_EQ(l.helpbar.Height(), 0);
  EXPECT_EQ(l.helpbar.top, 900);
  EXPECT_EQ(l.layerCtrl.bottom, 900);
  EXPECT_EQ(l.propPanel.bottom, 900);
  EXPECT_EQ(l.editToolbar.bottom, 900);
  EXPECT_EQ(l.view.bottom, 900 - 36);
}

TEST(FrameLayoutTest, ThePanelWidthIsClampedByTheStoredValueTheRoomAndTheMinimum) {
  // Wkeep = 105 + 2 * 31 + 4 * 5 = 187; room = width - 48 - 24 - 187.
  struct Case {
    int width;
    int stored;
    int minimum;
    int panel;
  } cases[] = {
      {4000, 5, 10, 10 * 7 / 4},       // below 10 dialog units reads as 10
      {4000, 5, 30, 30},               // ... but never under the minimum
      {4000, 5000, 30, 1000 * 7 / 4},  // above 1000 reads as 1000
      {600, 1000, 30, 600 - 259},      // the room beside the toolbar and the neighbours
      {280, 1000, 30, 30},             // no room: never under the minimum
      {100, 5, 30, 30},
  };
  for (const Case& c : cases) {
    FrameLayoutInputs in = Inputs(c.width, 700, c.stored);
    in.minPanelWidth = c.minimum;
    const FrameLayout l = ComputeFrameLayout(in);
    EXPECT_EQ(l.panelWidth, c.panel) << c.width << " " << c.stored;
    EXPECT_EQ(l.propPanel.left, c.width - c.panel);
  }
}

TEST(FrameLayoutTest, StoredPlacementsAreKeptOnTheScreen) {
  const Rect screen{0, 0, 1920, 1080};
  struct Case {
    Rect stored;
    Rect opened;
  } cases[] = {
      {{-500, 100, 300, 700}, {0, 100, 800, 700}},
      {{2500, -40, 3300, 560}, {1720, 0, 2520, 600}},
      {{100, 100, 150, 150}, {100, 100, 300, 300}},
      {{10, 20, 1010, 820}, {10, 20, 1010, 820}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClampStoredFrameRect(c.stored, screen), c.opened);
}

}  // namespace
}  // namespace caldrix
