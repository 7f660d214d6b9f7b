#include "app/framelayout.h"

#include <algorithm>

namespace caldrix {

namespace {

// The smallest stored frame side, and how far inside the virtual screen's far edge a stored
// frame must start.
constexpr int kMinStoredSide = 200;

}  // namespace

FrameLayout ComputeFrameLayout(const FrameLayoutInputs& in) {
  platform::Rect c = in.client;
  const int tabsTop = c.top;
  c.top += in.paletteTabHeight;
  const int toolsHeight = in.paletteButtonHeight + 4 * in.toolbarPad;
  const int editWidth = in.editButtonWidth + 4 * in.toolbarPad;
  const int layerHeight = (21 * in.charHeight) / 8;
  const int helpHeight = in.showHelpbar ? in.helpbarHeight : 0;
  const int gap = 2 * in.gapUnit;
  // The room the panel's neighbours keep: a name column and two value columns with padding.
  const int keep =
      (60 * in.charWidth) / 4 + 2 * ((18 * in.charWidth) / 4) + 4 * ((3 * in.charWidth) / 4);
  const int preferred = (std::clamp(in.propDlgWidth, 10, 1000) * in.charWidth) / 4;
  const int room = c.right - c.left - editWidth - gap - keep;
  const int panel =
      std::max(in.minPanelWidth, std::min(preferred, std::max(room, in.minPanelWidth)));
  const int bottom2 = c.bottom - helpHeight;
  const int bottom3 = bottom2 - layerHeight;

  FrameLayout out;
  out.panelWidth = panel;
  out.paletteTabs = {c.left, tabsTop, c.right, c.top};
  out.mainTools = {c.left, c.top, c.right, c.top + toolsHeight};
  out.propPanel = {c.right - panel, c.top + toolsHeight, c.right, bottom2};
  out.helpbar = {c.left, bottom2, c.right, c.bottom};
  // The view tabs take the start of the layer bar's row; the bar keeps its gap after them.
  const int viewTabsRight = std::min(c.left + editWidth + in.viewTabWidth, c.right - panel);
  out.viewTabs = {c.left + editWidth, bottom3, viewTabsRight, bottom2};
  const int layerLeft = in.viewTabWidth > 0 ? viewTabsRight + gap : c.left + editWidth + gap;
  out.layerCtrl = {std::min(layerLeft, c.right - panel), bottom3, c.right - panel, bottom2};
  out.view = {c.left + editWidth, c.top + toolsHeight, c.right - panel, bottom3};
  out.editToolbar = {c.left, c.top + toolsHeight, c.left + editWidth, bottom2};
  return out;
}

platform::Rect ClampStoredFrameRect(const platform::Rect& stored,
                                    const platform::Rect& virtualScreen) {
  const int width = std::max(stored.right - stored.left, kMinStoredSide);
  const int height = std::max(stored.bottom - stored.top, kMinStoredSide);
  const int x = std::max(0, std::min(stored.left, virtualScreen.right - kMinStoredSide));
  const int y = std::max(0, std::min(stored.top, virtualScreen.bottom - kMinStoredSide));
  return {x, y, x + width, y + height};
}

}  // namespace caldrix
