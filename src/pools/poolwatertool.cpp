/*
 * Configures the shared outline tool for PoolWater, which needs three points and, unlike walls, a
 * non-zero pick mask.
 */
#include "pools/poolwatertool.h"

#include "pools/poolwater.h"

namespace caldrix {

AddPoolWaterTool::AddPoolWaterTool(int toolIndex)
    : AddPoolOutlineTool(toolIndex,
                         {kCommandText, kCursorEntry, kPickMask, PoolWater::TypeId,
                          PoolWater::kPointTypeRow, kMinPoints, 2},
                         kHelpTopic) {}

}  // namespace caldrix
