/*
 * Runs the symbol page for either placed objects or a tool's settings, and after each refresh
 * adjusts the depth field and the break button to match.
 */
#include "drawing/cadsymbolpage.h"

#include "drawing/cadsymbol.h"
#include "ui/uihost.h"

namespace caldrix {

CadSymbolPropDlg::CadSymbolPropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

CadSymbolPropDlg::CadSymbolPropDlg(std::vector<Prop>* props, int32_t typeId) {
  isTemplate = true;
  ConstructForProps(props, typeId);
}

void CadSymbolPropDlg::RefreshControls() {
  PropDlg::RefreshControls();
  UpdateControls();
}

void CadSymbolPropDlg::UpdateControls() {
  if (isTemplate) {
    EnableControls(IsTicked(CadSymbol::kLockAspectProp), CadSymbol::kDepthProp,
                   CadSymbol::kDepthProp);
  }
  // Only symbols made of parts can be broken; a picture symbol is one piece already.
  bool breakable = false;
  // One symbol made of parts is enough to offer the button, whatever else is selected.
  for (Object* object : selection_) {
    auto* symbol = dynamic_cast<CadSymbol*>(object);
    breakable = breakable || (symbol && !symbol->ShowsPicture());
  }
  // Lays out here only when ShowControls raised the request; one pending from before is left
  // standing.
  const bool wasShown = layoutRequested;
  ShowControls(!isTemplate && breakable, CadSymbol::kBreakProp, CadSymbol::kBreakProp);
  if (layoutRequested && !wasShown) Layout();
}

void CadSymbolPropDlg::OnButton(int32_t id) {
  if (id != CadSymbol::kBreakProp || selection_.empty()) return;
  // The break is posted to the host as a command, not carried out inside the button handler.
  if (UiHost* host = GetUiHost()) host->PostFrameCommand(kBreakCommand);
}

}  // namespace caldrix
