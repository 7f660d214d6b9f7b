#pragma once

#include <memory>

#include "panels/propdlg.h"

namespace caldrix {

// The panel of a selection that holds objects of several kinds: no properties, only a title
// bar with string 6460 and the help button.
class MultiPropDlg : public PropDlg {
 public:
  static constexpr uint32_t kTitleTextId = 6460;

  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  bool IsMulti() const override { return true; }
};

// What the main frame's panel reset asks: true when `panel` must be replaced by a new empty
// panel (a plain one, or the mixed one for `mixedSelection`): there is none, it shows
// properties, or its kind does not fit the selection.
bool NeedsEmptyPanel(const PropDlg* panel, bool mixedSelection);
// That new empty panel, constructed but not yet created.
std::unique_ptr<PropDlg> MakeEmptyPanel(bool mixedSelection);

}  // namespace caldrix
