#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace caldrix {

class PropDlg;
struct Prop;

// Makes a kind's own page over its creation template (not yet created); the caller owns it.
using CreationPageFactory = PropDlg* (*)(std::vector<Prop>* props, int32_t typeId);

// Attaches the page a creation tool of kind `typeId` shows (null detaches it). Libraries
// attach theirs at start-up. UI thread only.
void AttachCreationPage(int32_t typeId, CreationPageFactory factory);
// A page over `props`, the template of kind `typeId`: the kind's attached page, else the
// plain panel. Constructed, not yet created.
std::unique_ptr<PropDlg> MakeCreationPage(std::vector<Prop>* props, int32_t typeId);
// Detaches every page (shut-down, tests).
void ResetCreationPages();

}  // namespace caldrix
