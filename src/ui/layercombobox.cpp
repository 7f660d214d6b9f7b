/*
 * Paints one entry of the layer list: background first, then the state icons from the right edge
 * inwards, then the name in the space they leave.
 */
#include "ui/layercombobox.h"

#include "objects/layertable.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "ui/dpiscale.h"
#include "ui/icontables.h"
#include "ui/stripicons.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

void LayerComboBox::DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw) {
  const ThemeColors& theme = GetThemeColors();
  // The closed field keeps the plain colours even though its entry is the selected one.
  const bool highlighted = draw.selected && !draw.field;
  canvas.FillRect(draw.rect,
                  ThemeColor(highlighted ? theme.SelTextBackColor : theme.EditBackColor));
  int textRight = draw.rect.right;
  // An entry whose data is no valid layer index is drawn with its name alone.
  if (layers && layers->IsValidIndex(draw.data)) {
    const Layer& layer = layers->layers[static_cast<size_t>(draw.data)];
    const int gap = DpiScale(2);
    // With a right edge of 200, a gap of 2 and icons 18 wide, the lock takes 180 to 198, the
    // hidden mark 162 to 180, and the name ends at 160.
    int right = draw.rect.right - gap;
    // The lock sits at the right edge, the hidden mark to its left (or at the edge alone).
    auto drawIcon = [&](int icon) {
      const int width = SmallIconTable()[icon].width > 0 ? SmallIconTable()[icon].width
                                                         : DpiScale(kSmallIconDefaultSize);
      const platform::Rect at{right - width, draw.rect.top, right, draw.rect.bottom};
      DrawStripIcon(canvas, at, icon, false);
      right = at.left;
      textRight = at.left - gap;
    };
    if (layer.locked) drawIcon(kLockedIcon);
    if (layer.hidden) drawIcon(kHiddenIcon);
  }
  const platform::Rect text{draw.rect.left + UIUnitX() * 3 / 4, draw.rect.top, textRight,
                            draw.rect.bottom};
  // A negative index has no text to fetch.
  if (text.IsEmpty() || draw.index < 0) return;
  const uint32_t color = highlighted ? theme.SelTextColor : theme.DlgTextColor;
  canvas.DrawText(ItemText(draw.index), text, UIFont(), ThemeColor(color),
                  platform::kTextSingleLine | platform::kTextVCenter | platform::kTextNoPrefix |
                      platform::kTextEndEllipsis);
}

}  // namespace caldrix
