/*
 * Passes the tool index to the shared extrusion-kind tool, which does the work.
 */
#include "solids/lofttool.h"

namespace caldrix {

AddLoftTool::AddLoftTool(int toolIndex) : AddExtrusionKindTool(toolIndex) {}

}  // namespace caldrix
