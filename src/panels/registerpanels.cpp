/*
 * Installs the function that builds a plain property panel, so the object code can make one
 * without knowing the panel's construction steps.
 */
#include "panels/registerpanels.h"

#include <vector>

#include "objects/object.h"
#include "panels/propdlg.h"

namespace caldrix {

namespace {

PropDlg* MakePlainPropDlg(const std::vector<Object*>& selection) {
  auto* panel = new PropDlg();
  panel->ConstructForObjects(selection);
  return panel;
}

}  // namespace

void AttachPanels() { SetPlainPropDlgFactory(&MakePlainPropDlg); }

}  // namespace caldrix
