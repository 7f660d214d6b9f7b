/*
 * Only passes the tool index on to the shared base.
 */
#include "solids/lathetool.h"

namespace caldrix {

AddLatheTool::AddLatheTool(int toolIndex) : AddExtrusionKindTool(toolIndex) {}

}  // namespace caldrix
