/*
 * Pairs each row of a drop-down list with an icon and a text. Create gives the closed field and
 * the open list one row height and one painter. AddItem keeps a record in `items_` and stores that
 * record's position as the row's data; painting goes back from row to record through ItemRecord.
 */
#include "ui/objectcombobox.h"

#include "platform/canvas.h"
#include "ui/dpiscale.h"
#include "ui/stripicons.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

namespace caldrix {
namespace {

constexpr platform::Color kWhite{255, 255, 255, 255};
constexpr platform::Color kBlack{0, 0, 0, 255};

}  // namespace

int ObjectComboBox::IconSize() { return UiMetric(32); }
int ObjectComboBox::Margin() { return DpiScale(3); }

bool ObjectComboBox::Create(platform::Wnd* parent, const platform::Rect& rect, int id,
                            unsigned flags) {
  if (!DropList::Create(parent, rect, flags, id)) return false;
  SetFont(UIFont());
  // An icon of 32 pixels with margins of 3 gives a row of 32 + 2 * 3 = 38.
  const int row = IconSize() + 2 * Margin();
  SetFieldHeight(row);
  SetItemHeight(row);
  // The painter captures `this`, so the list must stay at its address while the painters are set.
  auto painter = [this](platform::Canvas& canvas, const platform::DropListDraw& draw) {
    DrawItem(canvas, draw);
  };
  SetFieldPainter(painter);
  SetItemPainter(painter);
  Show(true);
  return true;
}

int ObjectComboBox::AddItem(std::string_view text, int typeId) {
  auto item = std::make_unique<Item>();
  item->text = std::string(text);
  item->typeId = typeId;
  if (UiHost* host = GetUiHost()) item->iconIndex = host->ObjectTypeIcon(typeId);
  item->icon = MakeIconBitmap(item->iconIndex, 0xFFFFFF);
  // The size is read before the push below, so it is the index the new record will get. Rows find
  // their record by this number, not by their own position.
  const int index = DropList::AddItem(text, static_cast<int>(items_.size()));
  items_.push_back(std::move(item));
  return index;
}

// Null for a row outside the list or for row data that names no record; DrawItem then leaves the
// area white.
const ObjectComboBox::Item* ObjectComboBox::ItemRecord(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  const int record = ItemData(index);
  return record >= 0 && record < static_cast<int>(items_.size()) ? items_[record].get() : nullptr;
}

void ObjectComboBox::DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw) {
  canvas.FillRect(draw.rect, kWhite);
  const Item* item = ItemRecord(draw.index);
  if (item) {
    const int m = Margin();
    const int s = IconSize();
    if (item->icon) item->icon->BlitAtPoint(canvas, {draw.rect.left + m, draw.rect.top + m});
    canvas.DrawText(item->text,
                    {draw.rect.left + s + 2 * m, draw.rect.top, draw.rect.right, draw.rect.bottom},
                    UIFont(), kBlack,
                    platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix);
  }
  // The frame marks the selected row in the open list; the closed field goes without it.
  if (draw.selected && !draw.field) canvas.FrameRect(draw.rect, kBlack);
}

}  // namespace caldrix
