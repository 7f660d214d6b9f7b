/*
 * Runs a modal menu whose rows and key legend are painted by hand at the places of the dialog
 * template's items. Mouse and keyboard both end in Choose, which closes the dialog with the same
 * code whatever was picked, so the outcome is read from selectedRow. That field also serves as the
 * highlight while the dialog is open. Rows count from 1 and 0 means none, whereas kRows is indexed
 * from 0.
 */
#include "view/tools/tervalomenu.h"

#include <cmath>

#include "foundation/text/stringtable.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "ui/stripicons.h"
#include "ui/uifont.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {

namespace {

using platform::Vk;

// Each row: its badge, its label (also the label's string) and the key name's string.
struct MenuRow {
  int badge;
  int label;
  uint32_t key;
};
// The order here fixes the row numbers, since the first entry is row 1. Moving an entry means
// adapting the row constants that RowOfKey returns.
constexpr std::array<MenuRow, TervaloMenu::kRowCount> kRows = {{{10568, 10569, 10555},
                                                                {10570, 10571, 10557},
                                                                {10572, 10573, 10559},
                                                                {10574, 10575, 10560},
                                                                {10576, 10577, 10561},
                                                                {10578, 10579, 10554}}};
// The legend: badge, label and the keys shown (0: none).
struct LegendRow {
  int badge;
  int label;
  uint32_t first;
  uint32_t second;
};
constexpr std::array<LegendRow, 3> kLegend = {
    {{10546, 10547, 10564, 10565}, {3138, 10548, 10566, 10567}, {8601, 10549, 10550, 0}}};
constexpr int kMouseBadge = 10580;
constexpr int kMouseLabel = 10581;
constexpr int kFishBadge = 10582;
constexpr int kFishLabel = 10583;
constexpr int kFishIcon = 9;
// The badges end this many dialog units right of their placeholders' left edges.
constexpr int kBadgeUnits = 24;

// Rounds up, so a small distance never vanishes: at 96 dpi 4 stays 4, at 120 dpi 4 becomes 5 and 1
// becomes 2.
int Scaled(int pixels) {
  return static_cast<int>(std::ceil(static_cast<float>(pixels * platform::ScreenDpi()) / 96.0f));
}

}  // namespace

TervaloMenu::TervaloMenu(platform::Wnd* parent) : BaseDialog(kTemplateId), parent_(parent) {
  const Settings* settings = Settings::Global();
  // Without global settings the fish line stays off.
  fishFood_ = settings && settings->FishFood;
}

int TervaloMenu::DoModal() {
  return parent_ ? platform::Dialog::DoModal(parent_) : BaseDialog::DoModal();
}

// Each key carries its own mark, so two keys give mark, first, space, mark, second. An empty
// second key adds neither the space nor a mark.
std::string TervaloMenu::KeyBadge(const std::string& first, const std::string& second) {
  const std::string mark = "\xC3\xBF" + std::to_string(kHelpTextKeyItem);
  std::string text = mark + first;
  if (!second.empty()) text += " " + mark + second;
  return text;
}

// 0 and -1 must stay distinct: 0 closes the menu without a row, -1 leaves the key to the base
// dialog. Function key codes are consecutive, so kF1 + 2 is F3 and kF1 + 6 is F7.
int TervaloMenu::RowOfKey(int virtualKey) {
  switch (virtualKey) {
    case Vk::kEscape:
    case Vk::kF1:
      return 0;
    case Vk::kF1 + 2:
      return kEnvironmentRow;
    case Vk::kF1 + 4:
      return kSaveImageRow;
    case Vk::kF1 + 5:
      return kEditViewsRow;
    case Vk::kF1 + 6:
      return kGraphicsRow;
    default:
      return -1;
  }
}

bool TervaloMenu::OnInitDialog() {
  // Reset before the base class runs, so a dialog opened again starts without the previous choice
  // highlighted.
  selectedRow = 0;
  return BaseDialog::OnInitDialog();
}

platform::Rect TervaloMenu::HitRect(int row) const {
  // The check guards the index below. The empty rectangle it returns contains no point, because
  // RowAt excludes the right and bottom edges.
  if (row < 1 || row > kRowCount) return {};
  platform::Rect rect = ItemRect(kRows[static_cast<size_t>(row - 1)].label);
  // Widens the label's area to the left so that the badge can be clicked too. A horizontal dialog
  // unit is a quarter of the base width, so with a width of 8 the 24 units make 48 pixels.
  rect.left -= kBadgeUnits * DialogUnit().width / 4;
  rect.top -= Scaled(4);
  rect.bottom += Scaled(1);
  return rect;
}

// Should the enlarged rectangles of neighbouring rows overlap, the lower row number wins, as the
// search stops at the first match.
int TervaloMenu::RowAt(platform::Point point) const {
  for (int row = 1; row <= kRowCount; ++row) {
    const platform::Rect rect = HitRect(row);
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
        point.y < rect.bottom)
      return row;
  }
  return 0;
}

void TervaloMenu::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  canvas.FillRect(ClientRect(), ThemeColor(theme.BackColor));
  const platform::Color text = ThemeColor(theme.DlgTextColor);
  const uint32_t textRef = theme.DlgTextColor;
  const auto badge = [&](int id, const std::string& content) {
    const platform::Rect place = ItemRect(id);
    platform::Size size;
    // This call has no canvas and only measures. The size is needed first because badges are
    // right-aligned: with the right edge at 58, a badge 20 wide starts at 38.
    DrawHelpText(nullptr, {0, 0}, content, 0, 0, &size);
    const int right = place.left + kBadgeUnits * DialogUnit().width / 4;
    const int centre = (place.top + place.bottom) / 2;
    DrawHelpText(&canvas, {right - size.width, centre - size.height / 2}, content, centre,
                 textRef);
  };
  const auto label = [&](int id, bool underline) {
    const platform::Rect rect = ItemRect(id);
    const std::string caption = GetResString(static_cast<uint32_t>(id));
    canvas.DrawText(caption, rect, font(), text,
                    platform::kTextLeft | platform::kTextVCenter | platform::kTextSingleLine |
                        platform::kTextNoPrefix);
    if (underline) {
      // The underline follows the text but is cut at the item's width, so a long caption does not
      // draw it beyond its rectangle.
      const int width = std::min(platform::MeasureText(caption, font()).width, rect.Width());
      canvas.FillRect({rect.left, rect.bottom - 1, rect.left + width, rect.bottom}, text);
    }
  };
  for (size_t i = 0; i < kRows.size(); ++i) {
    badge(kRows[i].badge, KeyBadge(GetResString(kRows[i].key)));
    label(kRows[i].label, selectedRow == static_cast<int>(i) + 1);
  }
  for (const LegendRow& row : kLegend) {
    badge(row.badge,
          KeyBadge(GetResString(row.first), row.second ? GetResString(row.second) : std::string()));
    label(row.label, false);
  }
  // The mouse: a body with its two buttons, right-aligned like the badges.
  const platform::Rect place = ItemRect(kMouseBadge);
  const int right = place.left + kBadgeUnits * DialogUnit().width / 4;
  const int height = place.Height();
  // Two thirds of the height, but at least 6 pixels: a height of 18 gives 12, while a height of 6
  // would give 4 and is raised to 6.
  const int width = std::max(height * 2 / 3, 6);
  const platform::Rect mouse{right - width, place.top, right, place.top + height};
  canvas.FrameRect(mouse, text);
  // A line down the upper third parts the two buttons, and the next one closes them off below. At
  // a height of 18 they meet 6 pixels down.
  canvas.FillRect({mouse.left + width / 2, mouse.top, mouse.left + width / 2 + 1,
                   mouse.top + height / 3},
                  text);
  canvas.FillRect({mouse.left, mouse.top + height / 3, mouse.right, mouse.top + height / 3 + 1},
                  text);
  label(kMouseLabel, false);
  if (fishFood_) {
    // The icon is a square with the placeholder's height as its side, and it shares the right edge
    // worked out for the mouse.
    const platform::Rect fish = ItemRect(kFishBadge);
    const int side = fish.Height();
    DrawStripIcon(canvas, {right - side, fish.top, right, fish.top + side}, kFishIcon, false);
    label(kFishLabel, false);
  }
}

void TervaloMenu::OnMouse(const platform::MouseEvent& event) {
  const int row = RowAt(event.point);
  // Repaints only when the row changes, so moves within a row cost nothing. Leaving the rows gives
  // 0 and removes the underline.
  if (row != selectedRow) {
    selectedRow = row;
    Invalidate();
  }
  if (event.action == platform::MouseAction::kDown &&
      event.button == platform::MouseButton::kLeft && row > 0)
    Choose(row);
}

void TervaloMenu::OnKeyDown(const platform::KeyEvent& event) {
  const int row = RowOfKey(event.vk);
  // Row 0 counts as handled, so Escape and F1 close the menu here and do not reach the base
  // dialog.
  if (row >= 0) {
    Choose(row);
    return;
  }
  BaseDialog::OnKeyDown(event);
}

void TervaloMenu::OnCancel() { Choose(0); }

void TervaloMenu::Choose(int row) {
  // Stored before the dialog ends, since hovering may have left another row in the field, for
  // instance when a key makes the choice.
  selectedRow = row;
  EndDialog(platform::kIdOk);
}

}  // namespace caldrix
