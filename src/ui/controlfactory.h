#pragma once

#include <memory>

#include "platform/dialogtemplate.h"

namespace caldrix {

namespace platform {
class Wnd;
}

// The program's own control for a dialog template item: Static, Groupbox, Button,
// Checkbox, RadioButton, Edit (one line) and ComboBox; null for every other kind (the
// toolkit's own controls, placeholders and the dialog's custom controls), and when the
// window cannot be made. The program's dialogs make their items through it.
std::unique_ptr<platform::Wnd> CreateProgramControl(platform::Wnd* parent,
                                                    const platform::DialogItem& item,
                                                    const platform::Rect& rect);

}  // namespace caldrix
