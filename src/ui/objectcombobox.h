#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/droplist.h"
#include "ui/bitmap.h"

namespace caldrix {

// The main window's list of design objects, each with its object type's icon, drawn in
// black on white whatever the theme.
class ObjectComboBox : public platform::DropList {
 public:
  struct Item {
    std::string text;
    int typeId = 0;
    int iconIndex = -1;  // the type's large-strip icon; -1 when it has none
    // That icon on white (the default building icon for -1); plain white without the strips.
    std::unique_ptr<Bitmap> icon;
  };

  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id, unsigned flags = kTabStop);
  // Appends an object: its text and its type, whose icon the main frame knows.
  int AddItem(std::string_view text, int typeId);
  const Item* ItemRecord(int index) const;

  // The icon size and the margin around it, and so each row's height.
  static int IconSize();
  static int Margin();

 private:
  void DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw);
  std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace caldrix
