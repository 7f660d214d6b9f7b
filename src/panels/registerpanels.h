#pragma once

namespace caldrix {

// Attaches the property panels to the object model: Object::CreatePropDlg then makes a plain
// panel over the selection (constructed, not yet created). Called once at start-up.
void AttachPanels();

}  // namespace caldrix
