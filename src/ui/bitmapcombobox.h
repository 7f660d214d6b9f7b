#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "ui/combobox.h"

namespace caldrix {

// A ComboBox whose items carry a small picture in front of their text (line styles, hatch
// patterns). Magenta pixels of a picture are transparent.
class BitmapComboBox : public ComboBox {
 public:
  struct Item {
    std::string text;
    int data = 0;
    platform::Image bitmap;  // empty: no picture
  };

  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id,
              unsigned flags = kTabStop) override;

  // Appends an item; `bitmap` may be empty.
  int AddItem(std::string_view text, int data, const platform::Image& bitmap);
  const Item* ItemRecord(int index) const;

  int widestItem = 0;  // the widest text with its margins seen so far
  int textOffset = 0;  // where texts start in rows with a picture

  void DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw) override;

 private:
  std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace caldrix
