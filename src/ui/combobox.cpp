/*
 * Draws a drop-down list in theme colours through two painters that Attach hands to the base
 * class. The field painter narrows the rectangle to make room for the arrow and then calls
 * DrawItem, so rows and field share one text path. ShownText picks the string for both and for
 * FieldText.
 */
#include "ui/combobox.h"

#include "objects/resourcedisplayname.h"
#include "persist/localize.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/wnd.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {

// A quarter more than the font height: 16 gives rows of 20, and a field 26 high in Attach.
int ComboBox::RowHeight() { return UIFont().Height() * 10 / 8; }

bool ComboBox::Create(platform::Wnd* parent, const platform::Rect& rect, int id, unsigned flags) {
  if (!DropList::Create(parent, rect, flags, id)) return false;
  Attach();
  Show(true);
  return true;
}

void ComboBox::Attach() {
  SetFont(UIFont());
  // The field's text row and its border.
  SetFieldHeight(RowHeight() + 6);
  SetItemHeight(RowHeight());
  // Both painters capture this, so the object must stay at its address while the list can paint.
  SetFieldPainter([this](platform::Canvas& canvas, const platform::DropListDraw& draw) {
    PaintField(canvas, draw);
  });
  SetItemPainter([this](platform::Canvas& canvas, const platform::DropListDraw& draw) {
    DrawItem(canvas, draw);
  });
}

void ComboBox::SetItems(const std::vector<std::string>& texts, int selection) {
  Clear();
  for (const std::string& text : texts) AddItem(text);
  if (selection != -1) SetCurSel(selection);
  Invalidate();
}

std::string ComboBox::FieldText() const {
  platform::DropListDraw draw;
  draw.field = true;
  draw.index = CurSel();
  return ShownText(draw);
}

std::string ComboBox::ShownText(const platform::DropListDraw& draw) const {
  std::string text;
  // With three items the display text stands in for index 2, or for -1 when nothing is selected;
  // rows of the open list do not use it.
  if (draw.field && !displayText.empty() && (draw.index == -1 || Count() == draw.index + 1))
    text = displayText;
  else if (draw.index >= 0)
    text = showResourceNames ? GetResourceDisplayName(ItemText(draw.index)) : ItemText(draw.index);
  return Localize(text);
}

void ComboBox::DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw) {
  const ThemeColors& theme = GetThemeColors();
  platform::Rect rect = draw.rect;
  // Only the text moves in; the background below still covers all of draw.rect.
  if (rect.left < 4) rect.left = 3;
  const bool highlighted = draw.selected && !draw.field;
  canvas.FillRect(draw.rect,
                  ThemeColor(highlighted ? theme.SelTextBackColor : theme.EditBackColor));
  const uint32_t color = draw.disabled ? theme.DlgDisabledTextColor
                         : highlighted ? theme.SelTextColor
                                       : theme.DlgTextColor;
  canvas.DrawText(ShownText(draw), rect, UIFont(), ThemeColor(color),
                  platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix);
}

void ComboBox::PaintField(platform::Canvas& canvas, const platform::DropListDraw& draw) {
  const ThemeColors& theme = GetThemeColors();
  const platform::Rect client = draw.rect;
  canvas.FillRect(client, ThemeColor(theme.EditBackColor));
  // The arrow takes three quarters of the height plus DpiScale(1): a field 26 high gives 19 plus
  // that.
  const platform::Rect arrow{client.right - DpiScale(1) - client.Height() * 3 / 4, client.top,
                             client.right, client.bottom};
  platform::DropListDraw field = draw;
  field.rect = {client.left, client.top, arrow.left - 1, client.bottom};
  DrawItem(canvas, field);
  const bool hot = ScreenRect().Contains(GetHoverCursorPos()) && IsEnabled() && IsVisible();
  DrawComboArrow(canvas, arrow, hot, draw.disabled);
  // Framed last, since the background fill reaches the edge and would cover the border.
  canvas.FrameRect(client, ThemeColor(theme.EditBorderColor));
}

}  // namespace caldrix
