#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outline/shape.h"
#include "solids/geomobj.h"

namespace caldrix {

// The base of the solids built from an outline drawn in plan (the extrusion, the lathe): the
// outline carries their plan position and heading in its matrix, which moves, turns and
// scales; Elevation still lifts them. It holds the rows both kinds show for the outline: the
// closed flag (whose undo keeps the holes), the point-editing controls, the curve type of the
// points and the triangle count. UI thread only.
class OutlineSolid : public GeomObj {
 public:
  // The ids a kind gives the shared rows.
  struct Rows {
    int32_t caps = 0;
    int32_t smooth = 0;
    int32_t closed = 0;
    int32_t editPoints = 0;
    int32_t shapeOptions = 0;
    int32_t pointType = 0;
    int32_t infoGroup = 0;
    int32_t triangles = 0;
  };

  static constexpr uint32_t kCapsText = 6721;
  static constexpr uint32_t kEditPointsText = 6286;

  OutlineSolid(const ObjectRef& handle, int32_t typeId, int32_t labelText, const Rows& rows);

  // The editing rows (toggle, shape options, curve type) of a kind's template, the curve type of
  // new points `pointType`.
  static void AppendTemplateEditingRows(std::vector<Prop>& props, const Rows& rows,
                                        int32_t pointType);

  // Whether the outline's first curve is closed (false without curves).
  bool IsOutlineClosed() const;

  // ---- Object ---------------------------------------------------------------------------
  // Handles the shared rows; others go to GeomObj.
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void Draw() override;
  Shape* GetShape() override { return &outline; }
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  Matrix GetXform() override { return outline.matrix; }
  // Vertical moves change Elevation; the others move, turn and scale the outline's matrix.
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& baseScale, const Point3& deltaScale) override;

  Shape outline{0};
  bool AddCaps = true;
  bool Smooth = true;

 protected:
  // The rows of the two options and of the closed flag.
  Prop CapsRow() const;
  Prop SmoothRow() const;
  Prop ClosedRow() const;
  // Takes the rotation rows out of a list: the outline carries the heading.
  static void RemoveRotationRows(std::vector<Prop>& props);
  // The point-editing toggle, the shape options, the curve type and the information rows.
  void PutEditingRows(std::vector<Prop>& props, const char* typeName);
  // What a kind draws in the overlay beside the outline (the lathe's axis).
  virtual void DrawExtras() {}

  Rows rows_;
};

}  // namespace caldrix
