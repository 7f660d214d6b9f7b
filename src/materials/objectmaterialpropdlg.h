#pragma once

#include <cstdint>

#include "panels/materialsubpage.h"

namespace caldrix {

class PropDlg;

// The companion of a property page for one material slot (ten rows from a base id): while
// the slot follows the display settings (its check box ticked) the metallic, roughness,
// transparency and emission rows are hidden. No window of its own; inert until Init.
class ObjectMaterialPropDlg : public MaterialSubPage {
 public:
  ObjectMaterialPropDlg() = default;

  // Remembers the page and the slot's base id; the page calls it once its controls exist.
  void Init(int32_t baseId, PropDlg* panel);
  // Shows and hides the rows; true when a row changed and the panel is visible (the page
  // then lays itself out again).
  bool UpdateRows() override;
  // Never handles a control: the page's refresh calls UpdateRows instead.
  bool OnControl(int32_t id) override;

  int32_t baseId() const { return baseId_; }

 private:
  PropDlg* panel_ = nullptr;
  int32_t baseId_ = -1;
};

// Shows or hides the control of a row as UpdateRows does: hiding takes its window away at
// once; showing clears the mark unless the row is hidden for good, and the window comes back
// at the next layout. True when the control's state changed.
class UIControl;
bool SetRowShown(UIControl& control, bool shown);

}  // namespace caldrix
