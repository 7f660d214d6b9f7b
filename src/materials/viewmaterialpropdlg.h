#pragma once

#include <cstdint>

#include "materials/objectmaterialpropdlg.h"
#include "panels/materialsubpage.h"

namespace caldrix {

class PropDlg;

// The companion of a property page for a plan look (24 rows from a base id): the tab bar of
// the two looks appears with the custom-appearance switch, and only the rows of the look
// being edited are shown (the plan look's transparency and line style with it). While the
// switch is off, the plan rows show the 3D values when `mirror` is set. No window of its own.
class ViewMaterialPropDlg : public MaterialSubPage {
 public:
  ViewMaterialPropDlg() = default;

  // Remembers page, base id and mirror flag, initialises the two slot companions (base+2 and
  // base+12) and selects the tab of the current view.
  void Init(int32_t baseId, PropDlg* panel, bool mirror);
  // The switch syncs the tab and answers true; the tab bar answers true; other ids go to the
  // two slot companions.
  bool OnControl(int32_t id) override;
  // Selects the Plan tab in the plan view, else the Perspective tab.
  void SyncTab() override;
  bool UpdateRows() override;

 private:
  PropDlg* panel_ = nullptr;
  ObjectMaterialPropDlg perspective_;
  ObjectMaterialPropDlg plan_;
  int32_t baseId_ = -1;
  bool mirror_ = false;
};

}  // namespace caldrix
