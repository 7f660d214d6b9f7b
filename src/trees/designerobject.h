#pragma once

#include <cstdint>
#include <string>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/object.h"

namespace caldrix {

class Range;

// The base of the tree designers (the plant and the seed designer): an object that stands at
// one ground position with one heading, moved, turned and scaled about a pivot as a whole;
// scaling moves the position away from the pivot and leaves the designer's own size. The kind
// rebuilds what it shows when its placement changed (PlacementChanged). UI thread only.
class DesignerObject : public Object {
 public:
  explicit DesignerObject(const ObjectRef& handle) : Object(handle) {}

  Point3 GetPivot() override { return Pos; }
  Point3 GetRotatePivot() override { return Pos; }
  Point3 GetScalePivot() override { return Pos; }
  float GetAngle() override { return Angle; }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool flag, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& pivot, float baseAngle,
                   float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& pivot,
                  const Point3& baseScale, const Point3& deltaScale) override;

  Point3 Pos{0, 0, 0};
  float Angle = 0;

 protected:
  virtual void PlacementChanged() = 0;
};

// What the designers' property rows share.
// `value` within [minimum, maximum], as a row's whole number.
int32_t ClampDesignerInt(int64_t value, int32_t minimum, int32_t maximum);
// A typed or pasted range keeps the row's limits: a text cannot widen them, and its values are
// brought inside. A text that is no range leaves `target` as it was.
void SetDesignerRangeText(Range& target, const std::string& text);
// Builds the class template of designer kind `typeId` once: the title row `titleRow` with
// string `titleText`, then the base object's rows.
void BuildDesignerTemplate(int32_t typeId, int32_t titleRow, uint32_t titleText);

}  // namespace caldrix
