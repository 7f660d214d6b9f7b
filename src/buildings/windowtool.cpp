/*
 * Supplies the wall-object tool with the window's type id and its default property rows.
 */
#include "buildings/windowtool.h"

#include "buildings/window.h"
#include "objects/proptemplates.h"

namespace caldrix {

int32_t AddWindowTool::GetObjectTypeId() { return Window::TypeId; }

std::vector<Prop>& AddWindowTool::GetDefaultProps() { return KindTemplate<Window>(); }

}  // namespace caldrix
