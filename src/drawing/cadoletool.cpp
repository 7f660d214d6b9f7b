#include "drawing/cadoletool.h"

#include "drawing/cadole.h"
#include "objects/proptemplates.h"
#include "persist/appservices.h"

namespace caldrix {

int32_t AddCadOleTool::GetObjectTypeId() { return CadOle::TypeId; }

std::vector<Prop>& AddCadOleTool::GetDefaultProps() { return KindTemplate<CadOle>(); }

bool AddCadOleTool::Activate() {
  // The kind's locks and the layer's are told first, as for every creation tool.
  if (!CreateTool::Activate()) return false;
  CreateTool::Deactivate();
  ShowErrorById(kCannotCreateText);
  return false;
}

}  // namespace caldrix
