#include "walls/fencegatetool.h"

namespace caldrix {

AddFenceGateTool::~AddFenceGateTool() = default;

void AddFenceGateTool::ApplySettings(Object& gate) {
  static_cast<FenceGate&>(gate).ApplyTemplateValues();
}

}  // namespace caldrix
