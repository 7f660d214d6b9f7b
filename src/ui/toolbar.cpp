/*
 * Runs a button bar whose pictures are rendered once, in the constructor, so that painting only
 * picks one of four images for a button. The constructor lays the entries out in a line;
 * LayOutOverflow, run when the size changes, decides from which index on they are hidden.
 * Painting, hit testing and the overflow menu share that decision through firstHidden. Mouse
 * events and a polling timer keep pressedEntry and hoverEntry current, and commands are posted to
 * the parent from a press or, for a menu choice, from OnCommand.
 */
#include "ui/toolbar.h"

#include <algorithm>
#include <sstream>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/superfilemgr.h"
#include "platform/canvas.h"
#include "platform/menu.h"
#include "platform/screen.h"
#include "ui/bitmap.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

// The icon's top in a labelled button; the label takes the room below.
constexpr int kLabelledIconTop = 6;

int ToolbarGap() { return DpiScale(2); }
int ToolbarLabelPadding() { return DpiScale(4); }
int ToolbarIconSize() { return UiMetric(32); }
// The overflow chevron's thickness along the bar.
int ChevronSize() { return DpiScale(16); }

// Hover belongs to the main frame: while a dialog, menu or other program has the user, no
// button lights up.
bool FrameHasTheUser() {
  const UiHost* host = GetUiHost();
  if (host && (!host->IsAppActive() || host->openDialogCount > 0)) return false;
  return !platform::PopupOrModalOpen();
}

}  // namespace

// These four are defined here, where Bitmap is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete the images.
ToolbarButton::ToolbarButton() = default;
ToolbarButton::~ToolbarButton() = default;
ToolbarButton::ToolbarButton(ToolbarButton&&) noexcept = default;
ToolbarButton& ToolbarButton::operator=(ToolbarButton&&) noexcept = default;

// Runs of blanks count as one and words past the third are dropped: "Save a copy now" gives "Save
// a" over "copy".
std::string Toolbar::MakeLabel(const std::string& commandText) {
  const std::string firstLine = commandText.substr(0, commandText.find('\n'));
  std::istringstream in(firstLine);
  std::vector<std::string> words;
  for (std::string word; in >> word && words.size() < 3;) words.push_back(word);
  switch (words.size()) {
    case 0:
      return {};
    case 1:
      return words[0];
    case 2:
      return words[0] + "\n" + words[1];
    default:
      return words[0] + " " + words[1] + "\n" + words[2];
  }
}

bool LoadToolbarSkin(std::string_view file, std::unique_ptr<Bitmap>& skin,
                     std::unique_ptr<Bitmap>& mask) {
  skin = std::make_unique<Bitmap>();
  mask.reset();
  const UITheme* theme = GetUITheme();
  const std::string path = theme ? theme->folder() + std::string(file) : std::string();
  // The texture cache stands a default picture in for a missing file: ask first.
  SuperFileMgr* files = GetSuperFileMgr();
  // Without a file manager the existence check is skipped and the load alone decides. A load that
  // fails may have touched the outputs, so both are emptied below.
  if (theme && !theme->folder().empty() && (!files || files->Exists(path)) &&
      skin->ConstructFromFile(path, &mask))
    return true;
  skin.reset();
  mask.reset();
  return false;
}

Toolbar::Toolbar(platform::Wnd* parent, int controlId, const std::vector<ToolbarButtonDesc>& descs,
                 const ToolbarBitmaps& bitmaps, bool isVertical, bool withLabels)
    : labels(withLabels), vertical(isVertical) {
  if (!Create(parent, {0, 0, 1, 1}, 0, controlId)) {
    ReportFatalError("Error creating toolbar");
    return;
  }
  SetTimer(kHoverTimer, kHoverPeriodMs);
  toolTip = std::make_unique<ToolTip>(*this, this);
  // The reason is looked up when the tip asks for it, so whyDisabled may be set after
  // construction. A button that is not grayed, or an unknown command, gives an empty note.
  toolTip->SetNoteSource([this](int commandId) {
    for (const ToolbarButton& button : buttons) {
      if (button.commandId != commandId) continue;
      return button.state == -1 && whyDisabled ? whyDisabled(commandId) : std::string();
    }
    return std::string();
  });
  std::unique_ptr<platform::Font> labelFont;
  if (labels) {
    // The label font is asked for by its cell height (the line), which fonts reach with a
    // smaller em.
    platform::FontDesc desc;
    desc.face = "Segoe UI";
    desc.pixelHeight = UiMetric(14);
    labelFont = std::make_unique<platform::Font>(desc);
    // Shrinks the em a pixel at a time until the line fits. If the target is 14 and a 14-pixel em
    // gives a line of 19, it tries 13, then 12 and so on; the floor of 1 ends the loop for a font
    // that never fits.
    while (desc.pixelHeight > 1 && labelFont->Height() > UiMetric(14)) {
      --desc.pixelHeight;
      labelFont = std::make_unique<platform::Font>(desc);
    }
  }
  const int g = ToolbarGap();
  // One skin row, scaled, sets the buttons' height and, in both directions, a separator's length.
  // Without a skin it is 0.
  const int m = bitmaps.skin ? DpiScale(bitmaps.skin->height() / 4) : 0;
  // Layout starts two gaps in and leaves one gap between entries: with a gap of 2 and buttons 40
  // wide, the left edges are 4, 46 and 88.
  platform::Point at{2 * g, 2 * g};
  for (const ToolbarButtonDesc& desc : descs) {
    ToolbarButton entry;
    if (desc.iconSlot < 0) {
      // The id tells OnPaint which way the line runs. It is two pixels thick and two pixels short
      // at both ends, so a row height of 36 gives a line of 32.
      entry.commandId = vertical ? -2 : -1;
      entry.rect = vertical ? platform::Rect{at.x + 2, at.y, at.x + m - 2, at.y + 2}
                            : platform::Rect{at.x, at.y + 2, at.x + 2, at.y + m - 2};
    } else {
      entry = MakeButton(desc.commandId, desc.iconSlot, at, bitmaps, labelFont.get());
      // Commands without a tip text get a tip only while they are grayed, to say why (and no
      // "missing" log line).
      if (const ToolTipText* text = FindToolTipText(desc.commandId)) {
        entry.toolTipId = text->helpTopic;
        toolTip->AddToolById(desc.commandId, nullptr, vertical, entry.rect);
      } else {
        toolTip->AddNoteOnlyTool(desc.commandId,
                                 GetCommandTextPart(0, static_cast<uint32_t>(desc.commandId)),
                                 vertical, entry.rect);
      }
    }
    // An entry with `stay` leaves the position alone, so the next one lands on the same spot.
    // Painting and hit testing skip invisible entries, so hiding one leaves the other to be seen
    // and clicked.
    if (!desc.stay) {
      if (vertical)
        at.y = entry.rect.bottom + g;
      else
        at.x = entry.rect.right + g;
    }
    buttons.push_back(std::move(entry));
  }
  endOfButtons = at.x;
  if (bitmaps.logo && bitmaps.logoMask && !bitmaps.logo->IsEmpty()) {
    const int width = DpiScale(bitmaps.logo->width());
    const int height = DpiScale(bitmaps.logo->height());
    // The logo is flattened onto the bar colour here, so painting is a plain copy. The picture
    // itself is not stretched: if a 100 x 20 logo scales to 150 x 30, it sits at x 50, y 5,
    // right-aligned and centred in height.
    logo = Bitmap::ConstructSized(width, height);
    platform::Canvas canvas(logo->image());
    canvas.FillRect({0, 0, width, height}, ThemeColor(GetThemeColors().BackColor));
    const int y = height > bitmaps.logo->height() ? (height - bitmaps.logo->height()) / 2 : 0;
    BlendBitmapsByMask(*bitmaps.logo, *logo, {width - bitmaps.logo->width(), y},
                       {0, 0, bitmaps.logo->width(), bitmaps.logo->height()}, *bitmaps.logoMask);
  }
}

Toolbar::~Toolbar() = default;

ToolbarButton Toolbar::MakeButton(int commandId, int slot, platform::Point at,
                                  const ToolbarBitmaps& bitmaps,
                                  const platform::Font* labelFont) const {
  ToolbarButton button;
  button.commandId = commandId;
  const int m = bitmaps.skin ? DpiScale(bitmaps.skin->height() / 4) : 0;
  int w = UiMetric(40);
  std::string label;
  if (labelFont) {
    label = MakeLabel(GetResString(commandId));
    const int labelWidth = platform::MeasureText(label, *labelFont, platform::kTextNoPrefix).width;
    // A label sets the width once it outgrows the minimum: with a padding of 4, a 50-pixel label
    // gives 58, while a short one gets UiMetric(44).
    w = std::max(UiMetric(44), std::max(labelWidth + 2 * ToolbarLabelPadding(), UiMetric(40)));
  }
  button.rect = {at.x, at.y, at.x + w, at.y + m};
  // The pictures take in the theme colours of this moment. RenderImage is called from here only,
  // so a later theme change does not reach them.
  for (int i = 0; i < 4; ++i) RenderImage(button, i, slot, label, bitmaps, labelFont);
  return button;
}

// Builds one state's picture from back to front: bar colour, skin row, icon, label. The order
// matters because each layer is drawn over the last; a layer whose bitmaps are missing is skipped.
void Toolbar::RenderImage(ToolbarButton& button, int index, int slot, const std::string& label,
                          const ToolbarBitmaps& bitmaps, const platform::Font* labelFont) const {
  const int w = button.rect.Width();
  const int m = button.rect.Height();
  std::unique_ptr<Bitmap> image = Bitmap::ConstructSized(std::max(w, 1), std::max(m, 1));
  {
    platform::Canvas canvas(image->image());
    canvas.FillRect({0, 0, w, m}, ThemeColor(GetThemeColors().BackColor));
  }
  if (bitmaps.skin && bitmaps.skinMask && !bitmaps.skin->IsEmpty() && m > 0) {
    const int t = bitmaps.skin->width();
    const int rowHeight = bitmaps.skin->height() / 4;
    const platform::Rect row{0, index * rowHeight, t, (index + 1) * rowHeight};
    // Only the height is stretched, from rowHeight to m. The width stays the skin's own, so the
    // caps keep their width at any scale.
    std::unique_ptr<Bitmap> skinRow = Bitmap::ConstructSized(t, m);
    std::unique_ptr<Bitmap> maskRow = Bitmap::ConstructSized(t, m);
    {
      platform::Canvas skinCanvas(skinRow->image());
      bitmaps.skin->StretchDraw(skinCanvas, {0, 0, t, m}, &row, false);
      platform::Canvas maskCanvas(maskRow->image());
      bitmaps.skinMask->StretchDraw(maskCanvas, {0, 0, t, m}, &row, false);
    }
    // Three slices: the caps as they are, the middle column repeated between them.
    const int half = t / 2;
    // With a skin 9 wide and a button 40 wide, half is 4: columns 0 to 3 go to the left edge,
    // column 4 fills 4 to 35, and columns 5 to 8 start at 36.
    BlendBitmapsByMask(*skinRow, *image, {0, 0}, {0, 0, half, m}, *maskRow);
    for (int x = half; x < w - half; ++x)
      BlendBitmapsByMask(*skinRow, *image, {x, 0}, {half, 0, half + 1, m}, *maskRow);
    BlendBitmapsByMask(*skinRow, *image, {w - half, 0}, {half + 1, 0, half + 1 + half, m},
                       *maskRow);
  }
  // The dimmed strip is blended through the normal strip's mask, so both must have the same
  // layout.
  const Bitmap* strip = index == 3 ? bitmaps.disabledStrip : bitmaps.strip;
  if (strip && bitmaps.stripMask) {
    const int s = ToolbarIconSize();
    // The strip's cells must already have the drawn size, as the icon is copied without scaling:
    // with 32-pixel icons, slot 3 covers columns 96 to 127.
    const platform::Point at{w / 2 - s / 2, label.empty() ? m / 2 - s / 2 : kLabelledIconTop};
    BlendBitmapsByMask(*strip, *image, at, {slot * s, 0, slot * s + s, s}, *bitmaps.stripMask);
  }
  if (!label.empty() && labelFont) {
    const ThemeColors& theme = GetThemeColors();
    platform::Canvas canvas(image->image());
    canvas.DrawText(label, {0, DpiScale(8) + ToolbarIconSize(), w, m}, *labelFont,
                    ThemeColor(index == 3 ? theme.DlgDisabledTextColor : theme.ToolbarTextColor),
                    platform::kTextCenter | platform::kTextNoPrefix);
  }
  button.images[index] = std::move(image);
}

void Toolbar::SetButtonState(int commandId, int state) {
  for (ToolbarButton& button : buttons) {
    if (button.commandId != commandId) continue;
    if (button.state != state) {
      button.state = state;
      Invalidate();
    }
    return;
  }
}

void Toolbar::ClearButtonStates() {
  bool changed = false;
  for (ToolbarButton& button : buttons) {
    // Compared before it is cleared, so one repaint covers the whole bar and an unchanged bar gets
    // none. Grayed buttons become normal too.
    changed |= button.state != 0;
    button.state = 0;
  }
  if (changed) Invalidate();
}

int Toolbar::HitTest(platform::Point point) const {
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    const ToolbarButton& button = buttons[i];
    if (!IsShown(i) || !button.rect.Contains(point)) continue;
    // A disabled entry ends the search, so another entry at the same place does not take the point
    // instead.
    return button.state == -1 ? -1 : i;
  }
  return -1;
}

// Everything from firstHidden on counts as hidden, even an entry that would fit by itself, so the
// menu can list one unbroken tail.
bool Toolbar::IsShown(int index) const {
  return index >= 0 && index < static_cast<int>(buttons.size()) &&
         buttons[static_cast<size_t>(index)].visible && (firstHidden < 0 || index < firstHidden);
}

void Toolbar::LayOutOverflow() {
  const platform::Rect client = ClientRect();
  const int end = vertical ? client.bottom : client.right;
  const auto farEdge = [this](const ToolbarButton& b) {
    return vertical ? b.rect.bottom : b.rect.right;
  };
  int hidden = -1;
  platform::Rect place;
  // Asks first whether all entries fit without a chevron; only if not is room taken for it. With
  // entries ending at 150, 190 and 230, a bar of 200 and a chevron of 16, the limit is 184, so
  // hiding starts at index 1 although 190 lies inside the bar.
  const bool fits = std::none_of(buttons.begin(), buttons.end(), [&](const ToolbarButton& b) {
    return b.visible && farEdge(b) > end;
  });
  if (!fits && end > 0) {
    const int limit = end - ChevronSize();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
      if (buttons[static_cast<size_t>(i)].visible &&
          farEdge(buttons[static_cast<size_t>(i)]) > limit) {
        hidden = i;
        break;
      }
    }
    place = vertical ? platform::Rect{client.left, limit, client.right, end}
                     : platform::Rect{limit, client.top, end, client.bottom};
  }
  if (hidden == firstHidden && place == chevron) return;
  firstHidden = hidden;
  chevron = place;
  // A hover must not stay on an entry that has just been hidden.
  if (hoverEntry >= 0 && !IsShown(hoverEntry)) hoverEntry = -1;
  Invalidate();
}

void Toolbar::OnSize(int /*width*/, int /*height*/) { LayOutOverflow(); }

void Toolbar::ShowOverflowMenu() {
  if (firstHidden < 0) return;
  std::vector<platform::MenuItemTemplate> items;
  for (size_t i = static_cast<size_t>(firstHidden); i < buttons.size(); ++i) {
    const ToolbarButton& button = buttons[i];
    if (!button.visible) continue;
    platform::MenuItemTemplate item;
    if (button.IsSeparator()) {
      // Groups keep their separators, but never two in a row nor one at the top.
      if (items.empty() || items.back().kind == platform::MenuItemTemplate::Kind::kSeparator)
        continue;
      item.kind = platform::MenuItemTemplate::Kind::kSeparator;
    } else {
      item.id = button.commandId;
      item.text = GetCommandTextPart(0, static_cast<uint32_t>(button.commandId));
      if (button.state == -1) item.flags |= platform::MenuItemTemplate::kGrayed;
      if (button.state == 1) item.flags |= platform::MenuItemTemplate::kChecked;
    }
    items.push_back(std::move(item));
  }
  // The check in the loop looks only backwards, so a separator that ends up last is removed here.
  if (!items.empty() && items.back().kind == platform::MenuItemTemplate::Kind::kSeparator)
    items.pop_back();
  const platform::Menu menu(items);
  const platform::Point at =
      ClientToScreen(vertical ? platform::Point{chevron.right, chevron.top}
                              : platform::Point{chevron.left, chevron.bottom});
  // The bar itself is the menu's window, so the choice comes back to OnCommand, which passes it
  // on.
  menu.TrackPopup(*this, at, ScreenRect());
}

void Toolbar::OnCommand(const platform::CommandEvent& event) {
  // A choice of the overflow menu: the parent hears it as it hears a pressed button.
  if (platform::Wnd* parent = Parent()) parent->PostCommand(event.id, 0, this);
}

void Toolbar::PaintChevron(platform::Canvas& canvas) const {
  DrawOverflowChevron(canvas, chevron, GetThemeColors().ToolbarTextColor, vertical);
}

void Toolbar::OnHelpLink(int topic) { OpenHelpLink(topic); }

void Toolbar::OnHelpLink(std::string_view /*message*/, int toolId) { OnHelpLink(toolId); }

// The early return matters because the timer calls this up to ten times a second and would
// otherwise repaint each time.
void Toolbar::SetHover(int entry) {
  if (entry == hoverEntry) return;
  hoverEntry = entry;
  Invalidate();
}

void Toolbar::OnMouse(const platform::MouseEvent& event) {
  using platform::MouseAction;
  if (toolTip) toolTip->RelayEvent(*this, event);
  const int hit = HitTest(event.point);
  switch (event.action) {
    case MouseAction::kDown:
    case MouseAction::kDoubleClick: {
      // HitTest does not know the chevron, so it is tried before the check below gives up on a
      // click that hit no button.
      if (event.button == platform::MouseButton::kLeft && pressedEntry < 0 &&
          chevron.Contains(event.point)) {
        ShowOverflowMenu();
        return;
      }
      if (event.button != platform::MouseButton::kLeft || hit < 0) return;
      if (pressedEntry < 0) {
        // The capture brings the release here even when the pointer has left the bar; without it
        // pressedEntry could stay set.
        SetCapture();
        pressedEntry = hit;
      }
      hoverEntry = -1;
      pressedInside = true;
      Invalidate();
      // The command fires on the press, so a tool starts as soon as its button goes down.
      if (platform::Wnd* parent = Parent())
        parent->PostCommand(buttons[pressedEntry].commandId, 0, this);
      return;
    }
    case MouseAction::kMove:
      // During a press, moves only show the held button up or down as the pointer leaves and
      // re-enters it; other buttons do not light up.
      if (pressedEntry >= 0) {
        const bool inside = hit == pressedEntry;
        if (inside == pressedInside) return;
        pressedInside = inside;
        Invalidate();
      } else {
        SetHover(FrameHasTheUser() ? hit : -1);
      }
      return;
    case MouseAction::kUp:
      if (event.button != platform::MouseButton::kLeft || pressedEntry < 0) return;
      // Cleared before ReleaseCapture, so OnCaptureLost finds no press to end if the release calls
      // it. Letting go outside the button does not take back the command, which was posted on the
      // press.
      pressedEntry = -1;
      pressedInside = false;
      hoverEntry = -1;
      ReleaseCapture();
      Invalidate();
      return;
  }
}

// Ends a press whose release may never arrive because another window took the capture. A capture
// that passes to the bar itself leaves the press running.
void Toolbar::OnCaptureLost(platform::Wnd* newOwner) {
  if (newOwner == this || pressedEntry < 0) return;
  pressedEntry = -1;
  hoverEntry = -1;
  pressedInside = false;
}

// Polling notices the pointer leaving the bar, which sends no move here unless the bar holds the
// capture. It stands aside during a press or while a window has the capture, leaving that state to
// OnMouse.
void Toolbar::OnTimer(int id) {
  if (id != kHoverTimer) return;
  const UiHost* host = GetUiHost();
  if (IsShuttingDown() || platform::CaptureWnd() || pressedEntry >= 0 || !IsVisible() ||
      (host && !host->IsAppActive()))
    return;
  const bool recorded = host && host->IsTestPlayerRunning();
  const platform::Point screen = recorded ? GetHoverCursorPos() : platform::CursorPos();
  int hit = HitTest(ScreenToClient(screen));
  if (!FrameHasTheUser()) hit = -1;
  SetHover(hit);
}

void Toolbar::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(theme.BackColor));
  // The logo gives way to the buttons. With endOfButtons at 300, a client width of 350 and a logo
  // 100 wide, it starts at 300 instead of 250 and its last 50 pixels fall outside the bar.
  if (!vertical && logo && firstHidden < 0 && client.Height() >= logo->height()) {
    const int left = std::max(endOfButtons, client.right - logo->width());
    canvas.DrawImage(logo->image(), {left, 0});
  }
  canvas.SetPen(ThemeColor(theme.DivLineColor));
  // A vertical bar's line stops above the bottom by 21/8 of the font height, 42 pixels for a
  // height of 16. Multiplying before dividing keeps the fraction that 21 / 8 alone would lose.
  if (vertical)
    canvas.Line({client.right - 1, client.top},
                {client.right - 1, client.bottom - UIFont().Height() * 21 / 8});
  else
    canvas.Line({client.left, client.bottom - 1}, {client.right, client.bottom - 1});
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    const ToolbarButton& button = buttons[i];
    if (!IsShown(i)) continue;
    const platform::Rect& r = button.rect;
    if (button.commandId == -1) {
      canvas.FillRect({r.left, r.top, r.left + 1, r.bottom}, ThemeColor(theme.ToolbarDivColor0));
      canvas.FillRect({r.left + 1, r.top, r.left + 2, r.bottom},
                      ThemeColor(theme.ToolbarDivColor1));
      continue;
    }
    if (button.commandId == -2) {
      canvas.FillRect({r.left, r.top, r.right, r.top + 1}, ThemeColor(theme.ToolbarDivColor0));
      canvas.FillRect({r.left, r.top + 1, r.right, r.top + 2}, ThemeColor(theme.ToolbarDivColor1));
      continue;
    }
    // Disabled beats checked, and checked or held beats hover. A held button shows its normal
    // picture while the pointer is off it, because the press has cleared hoverEntry.
    int image = 0;
    if (button.state == -1)
      image = 3;
    else if (button.state == 1 || (i == pressedEntry && pressedInside))
      image = 2;
    else if (i == hoverEntry)
      image = 1;
    if (button.images[image]) canvas.DrawImage(button.images[image]->image(), {r.left, r.top});
  }
  PaintChevron(canvas);
}

}  // namespace caldrix
