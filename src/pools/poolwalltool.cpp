/*
 * Configures the shared outline tool for PoolWall, with two points as the minimum and no pick
 * mask.
 */
#include "pools/poolwalltool.h"

#include "pools/poolwall.h"

namespace caldrix {

AddPoolWallTool::AddPoolWallTool(int toolIndex)
    : AddPoolOutlineTool(
          toolIndex,
          {kCommandText, kCursorEntry, 0, PoolWall::TypeId, PoolWall::kPointTypeRow, kMinPoints, 2},
          kHelpTopic) {}

}  // namespace caldrix
