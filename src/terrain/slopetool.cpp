#include "terrain/slopetool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "terrain/slope.h"

namespace caldrix {

int32_t AddSlopeTool::GetObjectTypeId() { return Slope::TypeId; }

std::vector<Prop>& AddSlopeTool::GetDefaultProps() {
  GetCreatorSlope().BuildPropTemplate();
  return GetPropTemplate(Slope::TypeId);
}

Slope* AddSlopeTool::CreateFromPoints(const Point3& first, const Point3& second) {
  if (!Slope::IsLongEnough(first, second)) return nullptr;
  GetCreatorSlope().BuildPropTemplate();
  Slope* slope = NewObjectOf<Slope>();
  if (slope) slope->Setup(first, second);
  return slope;
}

bool AddSlopeTool::FinishTwoPoints(const Point3& a, const Point3& b) {
  // Too short a run has no direction to rise in: the foot stays for another try.
  return CommitTwoPointObject(
      CreateFromPoints(a, b),
      "Slope: the two points are closer than the shortest run; pick the second again");
}

}  // namespace caldrix
