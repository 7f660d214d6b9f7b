#pragma once

#include <string>
#include <string_view>

#include "ui/combobox.h"

namespace caldrix {

namespace platform {
class Dialog;
}

// A ComboBox of the installed fonts, each name drawn in its own face in the open list.
class FontComboBox : public ComboBox {
 public:
  // The fill measures every name once per process; later lists reuse the width.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id,
              unsigned flags = kTabStop) override;
  // Makes the list over the dialog's placeholder control 4446, with its id.
  bool CreateFromPlaceholder(platform::Dialog& dialog);
  static constexpr int kPlaceholderId = 4446;

  // Fills the list from the program's font list; each item's data is the font's position in
  // that list.
  void Fill();
  // The selected font's name; empty when none is selected.
  std::string GetSelectedText() const;
  // Selects the item named exactly `name`; an empty or unknown name selects nothing.
  void SelectFont(std::string_view name);

  void DrawItem(platform::Canvas& canvas, const platform::DropListDraw& draw) override;

  // The widest name seen by any font list of the process (pixels).
  static int SharedWidestName();
};

}  // namespace caldrix
