#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font.h"
#include "platform/wnd.h"
#include "ui/tooltip.h"

namespace caldrix {

class Bitmap;

// One entry of a toolbar as its maker lists it.
struct ToolbarButtonDesc {
  int commandId = -1;  // -1 for a separator
  int iconSlot = -1;   // large-strip slot; negative makes a separator
  bool stay = false;   // the next entry goes to the same place
};

// The pictures a toolbar is drawn from, owned by the main frame: the button skin (four equal
// rows: normal, hover, down, disabled) with its mask, the large icon strip with its mask and
// dimmed variant, and an optional logo with its mask.
struct ToolbarBitmaps {
  const Bitmap* skin = nullptr;
  const Bitmap* skinMask = nullptr;
  const Bitmap* strip = nullptr;
  const Bitmap* stripMask = nullptr;
  const Bitmap* disabledStrip = nullptr;
  const Bitmap* logo = nullptr;
  const Bitmap* logoMask = nullptr;
};

// The toolbar skins of a theme folder: the tool palette's with labels and without, and the
// vertical edit toolbar's. Each holds the four state rows; its alpha is its mask.
inline constexpr std::string_view kMainToolbarSkin = "ui_maintoolbar_buttons.dds";
inline constexpr std::string_view kMainToolbarSmallSkin = "ui_maintoolbarsm_buttons.dds";
inline constexpr std::string_view kEditToolbarSkin = "ui_edittoolbar_buttons.dds";

// Loads one of those skins from the current theme's folder, with its mask. False, both empty,
// without a theme or when the file gives no picture.
bool LoadToolbarSkin(std::string_view file, std::unique_ptr<Bitmap>& skin,
                     std::unique_ptr<Bitmap>& mask);

struct ToolbarButton {
  ToolbarButton();
  ~ToolbarButton();
  ToolbarButton(ToolbarButton&&) noexcept;
  ToolbarButton& operator=(ToolbarButton&&) noexcept;

  // The command id; a separator holds its kind: -1 a vertical line (horizontal bar), -2 a
  // horizontal line (vertical bar).
  int commandId = 0;
  int toolTipId = 0;                  // the help topic of the command's tip; 0 for none
  std::unique_ptr<Bitmap> images[4];  // normal, hover, down, disabled
  platform::Rect rect;                // bar coordinates
  int state = 0;                      // 0 normal, 1 down (checked), -1 disabled
  bool visible = true;

  bool IsSeparator() const { return commandId == -1 || commandId == -2; }
};

// The program's own button bar: icons of the large strip on a three-slice themed skin, with
// optional one- or two-line labels. A press posts the button's command to the parent
// (OnCommand{id, 0, bar}) at once; the release only ends the press.
class Toolbar : public platform::Wnd, public ToolTipOwner {
 public:
  // Makes the bar, hidden, at (0, 0, 1, 1) of `parent` (which sizes and shows it) and renders
  // every button's four pictures. Failing to make the window is fatal.
  Toolbar(platform::Wnd* parent, int controlId, const std::vector<ToolbarButtonDesc>& descs,
          const ToolbarBitmaps& bitmaps, bool vertical, bool labels);
  ~Toolbar() override;

  // The first entry with the command gets the state (0, 1 or -1); the bar repaints when it
  // changed. An unknown command changes nothing.
  void SetButtonState(int commandId, int state);
  void ClearButtonStates();
  // The first visible entry holding the point; -1 for none or a disabled one.
  int HitTest(platform::Point point) const;
  // A help link of the bar's tips was clicked: opens the topic.
  void OnHelpLink(int topic);
  void OnHelpLink(std::string_view message, int toolId) override;

  // A command's label: the first line of its text, one word as it is, two words on two
  // lines, of more words the first two on line one and the third on line two.
  static std::string MakeLabel(const std::string& commandText);

  // The entry at `index` shows: it is visible and not hidden behind the overflow chevron.
  bool IsShown(int index) const;
  // Opens the menu of the entries hidden behind the chevron below (or right of) it; a
  // chosen entry's command goes to the parent as a press of its button would. Nothing when
  // every entry fits.
  void ShowOverflowMenu();

  int pressedEntry = -1;
  bool pressedInside = false;
  int hoverEntry = -1;
  std::vector<ToolbarButton> buttons;
  bool labels = false;
  bool vertical = false;
  std::unique_ptr<Bitmap> logo;
  // The rich tips of the buttons (each button's part of the bar is its tool): the command's
  // tool-tip text where it has one; a grayed button also says why it is grayed.
  std::unique_ptr<ToolTip> toolTip;
  // Why the grayed button of a command is grayed, for its tip (empty: nothing to say).
  std::function<std::string(int commandId)> whyDisabled;
  int endOfButtons = 0;
  // A bar smaller than its entries shows those that fit and, at its end, a chevron that
  // lists the others: the first entry hidden (-1 when all fit) and the chevron's place.
  int firstHidden = -1;
  platform::Rect chevron;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnCaptureLost(platform::Wnd* newOwner) override;
  void OnTimer(int id) override;
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  // Finds the entries that do not fit in the client area and places the chevron.
  void LayOutOverflow();
  void PaintChevron(platform::Canvas& canvas) const;
  ToolbarButton MakeButton(int commandId, int slot, platform::Point at,
                           const ToolbarBitmaps& bitmaps, const platform::Font* labelFont) const;
  void RenderImage(ToolbarButton& button, int index, int slot, const std::string& label,
                   const ToolbarBitmaps& bitmaps, const platform::Font* labelFont) const;
  void SetHover(int entry);
  static constexpr int kHoverTimer = 1;
  static constexpr int kHoverPeriodMs = 100;  // pointer polling, as the hover of every bar
};

}  // namespace caldrix
