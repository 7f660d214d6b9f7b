/*
 * Fills a drop-down list with the names from the program's font list and draws each one in its own
 * face while the list is open. Creation sets the row height, then fills; the fill also measures
 * the names and sizes the dropped list to the widest. That width lives in one variable shared by
 * all these lists, where zero means nothing has been measured yet.
 */
#include "ui/fontcombobox.h"

#include <algorithm>
#include <vector>

#include "foundation/text/fontlist.h"
#include "foundation/text/textutils.h"
#include "platform/canvas.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

int widestName = 0;

// The height the open list draws each name at, in its own face.
int ListFontHeight() { return UIFont().Height() * 14 / 8 - UIFont().Height() * 2 / 8; }

platform::Font FaceFont(const std::string& name, int pixelHeight) {
  platform::FontDesc desc;
  desc.face = name;
  desc.pixelHeight = std::max(pixelHeight, 1);
  return platform::Font(desc);
}

}  // namespace

int FontComboBox::SharedWidestName() { return widestName; }

bool FontComboBox::Create(platform::Wnd* parent, const platform::Rect& rect, int id,
                          unsigned flags) {
  if (!ComboBox::Create(parent, rect, id, flags)) return false;
  SetItemHeight(UIFont().Height() * 14 / 8);
  Fill();
  return true;
}

bool FontComboBox::CreateFromPlaceholder(platform::Dialog& dialog) {
  const platform::Rect rect = dialog.ItemRect(kPlaceholderId);
  if (rect.IsEmpty()) return false;
  return Create(&dialog, rect, kPlaceholderId);
}

void FontComboBox::Fill() {
  std::vector<std::string> names;
  SplitString(GetFontList().listText(), names, ',');
  // The first piece of the split text is not offered; the test matters because erasing from an
  // empty vector is undefined.
  if (!names.empty()) names.erase(names.begin());
  // Decided before the loop, since widestName stops being zero after the first name and a test
  // inside would skip the rest.
  const bool measure = widestName == 0;
  // Names are measured a little larger than they are drawn: a UI font 16 high gives 28 here and 28
  // - 4 = 24 in ListFontHeight.
  const int height = UIFont().Height() * 14 / 8;
  Clear();
  for (size_t i = 0; i < names.size(); ++i) {
    AddItem(names[i], static_cast<int>(i));
    if (measure) {
      widestName =
          std::max(widestName, platform::MeasureText(names[i], FaceFont(names[i], height)).width);
    }
  }
  // Two borders and a scroll bar besides the names.
  SetDroppedWidth(2 * DpiScale(1) + DpiScale(17) + widestName);
}

std::string FontComboBox::GetSelectedText() const {
  const int selected = CurSel();
  return selected >= 0 ? ItemText(selected) : std::string();
}

void FontComboBox::SelectFont(std::string_view name) {
  if (!name.empty()) {
    for (int i = 0; i < Count(); ++i) {
      if (ItemText(i) == name) {
        SetCurSel(i);
        return;
      }
    }
  }
  SetCurSel(-1);
}

void FontComboBox::DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw) {
  const ThemeColors& theme = GetThemeColors();
  // Painted before the empty-name return, so a field with nothing selected is still cleared.
  canvas.FillRect(draw.rect,
                  ThemeColor(draw.selected ? theme.SelTextBackColor : theme.EditBackColor));
  const std::string name = draw.index >= 0 ? ItemText(draw.index) : std::string();
  if (name.empty()) return;
  const uint32_t color = draw.disabled   ? theme.DlgDisabledTextColor
                         : draw.selected ? theme.SelTextColor
                                         : theme.DlgTextColor;
  platform::Rect rect = draw.rect;
  // Field text starts at least 3 pixels in, and open rows 3 more: from a left edge of 0, at 3 and
  // 6.
  rect.left = std::max(rect.left, 3);
  const unsigned flags =
      platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix;
  if (draw.field) {
    canvas.DrawText(name, rect, UIFont(), ThemeColor(color), flags);
  } else {
    rect.left += 3;
    canvas.DrawText(name, rect, FaceFont(name, ListFontHeight()), ThemeColor(color), flags);
  }
}

}  // namespace caldrix
