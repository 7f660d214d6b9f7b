/*
 * Lets the general outline tool collect the points and supplies what is particular to clouds: the
 * template and the filling of the new object.
 */
#include "drawing/cadcloudtool.h"

#include "drawing/cadcloud.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddCadCloudTool::AddCadCloudTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, CadCloud::TypeId,
                                 CadCloud::kCurveTypeProp, 2, 0}) {}

std::vector<Prop>& AddCadCloudTool::GetDefaultProps() { return KindTemplate<CadCloud>(); }

bool AddCadCloudTool::FillFromPoints(Object& made, bool closed) {
  auto* cloud = dynamic_cast<CadCloud*>(&made);
  if (!cloud) return false;
  // Flattens a copy, so the cloud lies at height 0 while the tool's own points keep their heights.
  std::vector<Point3> flat = points_;
  for (Point3& point : flat) point.y = 0.0f;
  const std::vector<Prop>& values = GetDefaultProps();
  cloud->InitFromOutline(flat, pointTypes_, closed,
                         GetPropValueFloat(values, CadCloud::kTransparencyProp, 0.0f), values);
  return true;
}

}  // namespace caldrix
