#pragma once

#include <string>
#include <vector>

#include "platform/droplist.h"

namespace caldrix {

// The program's drop-down list of texts: the closed field (text, arrow, border) and the rows
// of the open list drawn in theme colours, every text shown through the locale table. It
// can show a fixed display text in place of its last item. The wheel never changes the
// selection of the closed list; the open list stays inside the work area of its screen.
class ComboBox : public platform::DropList {
 public:
  // Shown in the closed field, in place of the last item or when nothing is selected;
  // what owners read as the control's text.
  std::string displayText;
  // The item texts are data paths, shown by their display names.
  bool showResourceNames = false;

  // Makes the list, shown; the rectangle's height is that of the open list.
  virtual bool Create(platform::Wnd* parent, const platform::Rect& rect, int id,
                      unsigned flags = kTabStop);

  // Replaces the items; `selection` -1 selects nothing.
  void SetItems(const std::vector<std::string>& texts, int selection);

  // What the closed field shows for the current selection.
  std::string FieldText() const;

  // Draws one row of the open list, or the closed field's text part (draw.field).
  virtual void DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw);

  // The height of the closed field's text and of the list's rows, from the interface font.
  static int RowHeight();

 protected:
  // Sets the painters and heights; Create runs it.
  void Attach();
  // The text of `draw`'s item as shown: the display text in the field when it stands for
  // the item, the item's own otherwise, localised.
  std::string ShownText(const platform::DropListDraw& draw) const;

 private:
  void PaintField(platform::Canvas& canvas, const platform::DropListDraw& draw);
};

}  // namespace caldrix
