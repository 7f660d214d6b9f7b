/*
 * Sets up the shared outline tool for pools purely through constructor arguments;
 * AddPoolOutlineTool supplies the behaviour.
 */
#include "pools/pooltool.h"

#include "pools/pool.h"

namespace caldrix {

AddPoolTool::AddPoolTool(int toolIndex)
    : AddPoolOutlineTool(
          toolIndex,
          {kCommandText, kCursorEntry, kPickMask, Pool::TypeId, Pool::kPointTypeRow, kMinPoints, 2},
          kHelpTopic) {}

}  // namespace caldrix
