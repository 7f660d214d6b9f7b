/*
 * Ties the fountain tool to the fountain kind: its type id and its creator's template of defaults.
 */
#include "water/fountaintool.h"

#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "water/fountain.h"

namespace caldrix {

int32_t AddFountainTool::GetObjectTypeId() { return Fountain::TypeId; }

std::vector<Prop>& AddFountainTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorFountain());
}

}  // namespace caldrix
