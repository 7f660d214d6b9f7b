/*
 * Turns two picked corners into a height painter: CreateFromPoints answers null for a rectangle
 * that is too small, and FinishTwoPoints passes the painter or the null to CommitTwoPointObject
 * with the message text.
 */
#include "terrain/heightpainteraddtool.h"

#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "terrain/heightpainter.h"

namespace caldrix {

int32_t AddHeightPainterTool::GetObjectTypeId() { return HeightPainter::TypeId; }

std::vector<Prop>& AddHeightPainterTool::GetDefaultProps() {
  return CreatorTemplate(GetCreatorHeightPainter());
}

HeightPainter* AddHeightPainterTool::CreateFromPoints(const Point3& a, const Point3& b) {
  // Tested before anything is made, so a refused rectangle creates no object.
  if (!HeightPainter::IsLargeEnough(a, b)) return nullptr;
  HeightPainter* painter = NewObjectOf<HeightPainter>();
  if (painter) painter->Setup(a, b);
  return painter;
}

bool AddHeightPainterTool::FinishTwoPoints(const Point3& a, const Point3& b) {
  return CommitTwoPointObject(
      CreateFromPoints(a, b),
      "HeightPainter: the rectangle is too small; pick the second corner again");
}

}  // namespace caldrix
