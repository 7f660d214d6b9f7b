/*
 * Supplies the panels for selections without properties to list, and decides when the present
 * panel must give way to one.
 */
#include "panels/multipropdlg.h"

#include "foundation/text/stringtable.h"
#include "panels/uititle.h"

namespace caldrix {

// The title bar is added once the base class has created the panel, and before Layout runs, so
// that the layout includes it.
bool MultiPropDlg::Create(platform::Wnd* parent, const platform::Rect& rect) {
  if (!PropDlg::Create(parent, rect)) return false;
  const Prop title(0, GetResString(kTitleTextId), Prop::kTitle);
  auto* control = new UITitle(this, title.id, title.value, typeId_, true);
  controls_.push_back(control);
  children.push_back(control);
  Layout();
  return true;
}

bool NeedsEmptyPanel(const PropDlg* panel, bool mixedSelection) {
  // An existing panel without properties is kept while its IsMulti matches the selection.
  return !panel || !panel->props().empty() || panel->IsMulti() != mixedSelection;
}

std::unique_ptr<PropDlg> MakeEmptyPanel(bool mixedSelection) {
  std::unique_ptr<PropDlg> panel;
  if (mixedSelection) {
    panel = std::make_unique<MultiPropDlg>();
  } else {
    panel = std::make_unique<PropDlg>();
  }
  panel->ConstructForProps(nullptr, 0);
  return panel;
}

}  // namespace caldrix
