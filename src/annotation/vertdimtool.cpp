/*
 * Ties the placing tool to its object type and restyles the live preview from the kind's shared
 * template at each given point.
 */
#include "annotation/vertdimtool.h"

#include "annotation/vertdim.h"
#include "objects/proptemplates.h"

namespace caldrix {

int32_t AddVertDimTool::GetObjectTypeId() { return VertDim::TypeId; }

std::vector<Prop>& AddVertDimTool::GetDefaultProps() { return KindTemplate<VertDim>(); }

void AddVertDimTool::ApplySettings(const Point3& point) {
  // A null preview or one of another type is left as it is.
  if (auto* dimension = dynamic_cast<VertDim*>(preview())) {
    dimension->InitFromTool(point, GetDefaultProps());
  }
}

}  // namespace caldrix
