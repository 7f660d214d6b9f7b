/*
 * Draws drop-down rows with a picture ahead of the text and keeps the measurements that line the
 * texts up. AddItem stores a record in items_ and gives the base list the record's position as its
 * data, which ItemRecord turns back into the record for DrawItem. Create resets textOffset, so it
 * has to run before the first AddItem.
 */
#include "ui/bitmapcombobox.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/font.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

int AverageCharWidth() { return platform::MeasureDialogUnits(UIFont()).width; }

}  // namespace

bool BitmapComboBox::Create(platform::Wnd* parent, const platform::Rect& rect, int id,
                            unsigned flags) {
  textOffset = AverageCharWidth() / 2;
  return ComboBox::Create(parent, rect, id, flags);
}

int BitmapComboBox::AddItem(std::string_view text, int data, const platform::Image& bitmap) {
  auto item = std::make_unique<Item>();
  item->text = std::string(text);
  item->data = data;
  item->bitmap = bitmap;
  const int u = AverageCharWidth();
  // textOffset grows first because widestItem includes it. With u = 8, a picture 32 wide gives 2 +
  // 32 = 34, and a text 50 wide then needs 50 + 2 + 34 = 86.
  if (!bitmap.IsEmpty()) textOffset = std::max(textOffset, u / 4 + bitmap.width());
  widestItem =
      std::max(widestItem, platform::MeasureText(text, UIFont()).width + u / 4 + textOffset);
  // The base class holds the record number, taken before the push, so the caller's own `data` must
  // be read from the record and not through ItemData.
  const int index = ComboBox::AddItem(text, static_cast<int>(items_.size()));
  items_.push_back(std::move(item));
  return index;
}

const BitmapComboBox::Item* BitmapComboBox::ItemRecord(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  const int record = ItemData(index);
  return record >= 0 && record < static_cast<int>(items_.size()) ? items_[record].get() : nullptr;
}

void BitmapComboBox::DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw) {
  const ThemeColors& theme = GetThemeColors();
  const bool highlighted = draw.selected && !draw.field;
  canvas.FillRect(draw.rect,
                  ThemeColor(highlighted ? theme.SelTextBackColor : theme.EditBackColor));
  const Item* item = ItemRecord(draw.index);
  std::string text = item ? item->text : std::string();
  // displayText replaces the item's text only in the closed field, and only while the last row is
  // the one shown.
  if (draw.field && !displayText.empty() && Count() == draw.index + 1) text = displayText;
  int left = draw.rect.left + 3;
  if (item && !item->bitmap.IsEmpty()) {
    const platform::Image& bitmap = item->bitmap;
    const int top = draw.rect.top + (draw.rect.Height() - bitmap.height()) / 2;
    const platform::Rect visible =
        platform::Rect{draw.rect.left, top, draw.rect.left + bitmap.width(), top + bitmap.height()}
            .Intersect(draw.rect);
    if (!visible.IsEmpty()) {
      canvas.DrawImageKeyed(bitmap, {visible.left, visible.top},
                            visible.Offset(-draw.rect.left, -top));
    }
    left = draw.rect.left + textOffset;
  }
  if (text.empty()) return;
  const uint32_t color = draw.disabled ? theme.DlgDisabledTextColor
                         : highlighted ? theme.SelTextColor
                                       : theme.DlgTextColor;
  canvas.DrawText(text, {left, draw.rect.top, draw.rect.right, draw.rect.bottom}, UIFont(),
                  ThemeColor(color),
                  platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix);
}

}  // namespace caldrix
