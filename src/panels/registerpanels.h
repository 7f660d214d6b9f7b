#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/prop.h"

namespace caldrix {

class PropDlg;

// Attaches the property panels to the object model: Object::CreatePropDlg then makes a plain
// panel over the selection (constructed, not yet created). Called once at start-up.
void AttachPanels();

// The page of a kind over a creation tool's settings (constructed, not yet created).
using CreationPageFactory = PropDlg* (*)(std::vector<Prop>* props, int32_t typeId);
// A family attaches its kind's own page at start-up; null detaches it.
void AttachCreationPage(int32_t typeId, CreationPageFactory factory);
// The kind's attached page over `props`, else the plain panel.
std::unique_ptr<PropDlg> MakeCreationPage(std::vector<Prop>* props, int32_t typeId);

}  // namespace caldrix
