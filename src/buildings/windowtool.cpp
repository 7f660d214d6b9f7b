#include "buildings/windowtool.h"

#include "buildings/window.h"
#include "objects/proptemplates.h"

namespace caldrix {

int32_t AddWindowTool::GetObjectTypeId() { return Window::TypeId; }

std::vector<Prop>& AddWindowTool::GetDefaultProps() {
  Window::BuildPropTemplate();
  return GetPropTemplate(Window::TypeId);
}

}  // namespace caldrix
