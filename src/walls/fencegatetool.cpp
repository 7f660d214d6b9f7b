/*
 * Gives the gate tool's destructor its one definition, with default behaviour.
 */
#include "walls/fencegatetool.h"

namespace caldrix {

AddFenceGateTool::~AddFenceGateTool() = default;

}  // namespace caldrix
