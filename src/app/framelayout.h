#pragma once

#include "platform/geometry.h"

namespace caldrix {

// What the frame's layout is computed from, all in pixels unless said otherwise.
struct FrameLayoutInputs {
  platform::Rect client;        // the frame's client area
  int paletteButtonHeight = 0;  // the first button of the palette's first row (its thickness)
  int editButtonWidth = 0;      // the first button of the edit toolbar
  int toolbarPad = 0;           // DpiScale(2)
  int charWidth = 0;            // the interface font's dialog base units
  int charHeight = 0;
  int helpbarHeight = 0;     // DpiScale(28)
  bool showHelpbar = true;   // the program setting "ShowHelpbar"
  int propDlgWidth = 0;      // the profile's "PropDlgWidth", dialog units
  int minPanelWidth = 0;     // DpiScale(30)
  int gapUnit = 0;           // DpiScale(12): the gap left of the layer bar is twice it
  int paletteTabHeight = 0;  // the row of palette tabs over the palette; 0: none
  int viewTabWidth = 0;      // the view tabs under the view, left of the layer bar; 0: none
};

// Where the frame's children go. The strip between the view tabs (or the edit toolbar) and
// the layer bar belongs to no child and shows the frame's background.
struct FrameLayout {
  platform::Rect paletteTabs;  // over the palette, as wide as the frame
  platform::Rect mainTools;
  platform::Rect propPanel;
  platform::Rect helpbar;  // zero height while the help bar is hidden
  platform::Rect layerCtrl;
  platform::Rect view;
  platform::Rect editToolbar;
  platform::Rect viewTabs;  // under the view, at its left edge, as high as the layer bar
  int panelWidth = 0;
};

// The palette's tabs and the palette across the top, the edit toolbar down the left, the
// property panel on the right (its stored width in dialog units, kept between DpiScale(30)
// pixels and the room that leaves the toolbar and the panel's neighbours their width), the
// view tabs and the layer bar under the view and the help bar along the bottom.
FrameLayout ComputeFrameLayout(const FrameLayoutInputs& in);

// A stored normal-position rectangle made safe to open at: the left and top edges between 0
// and 200 pixels inside the far edge of the virtual screen, each side at least 200 pixels.
platform::Rect ClampStoredFrameRect(const platform::Rect& stored,
                                    const platform::Rect& virtualScreen);

}  // namespace caldrix
