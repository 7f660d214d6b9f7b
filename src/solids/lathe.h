#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solids/outlinesolid.h"

namespace caldrix {

class ControlCreator;

// The solid of revolution: an outline drawn in plan turned about a horizontal axis that lies
// beside it in the ground plane, at a chosen angle and distance, through the sweep angle, so
// that it rises out of the ground (a vase, a column, a torus, an arch). The outline's matrix
// carries the plan position and heading; AxisAngle turns with it. UI thread only.
class Lathe : public OutlineSolid {
 public:
  static constexpr int32_t TypeId = kLatheTypeId;
  static constexpr int32_t kLabelText = 7117;
  static constexpr int32_t kSidesRow = 29;
  static constexpr int32_t kSweepRow = 30;
  static constexpr int32_t kAxisOffsetRow = 31;
  static constexpr int32_t kCapsRow = 32;
  static constexpr int32_t kSmoothRow = 33;
  static constexpr int32_t kClosedRow = 34;
  static constexpr int32_t kEditPointsRow = 35;
  static constexpr int32_t kShapeOptionsRow = 36;
  static constexpr int32_t kPointTypeRow = 37;
  static constexpr int32_t kInfoGroupRow = 38;
  static constexpr int32_t kTrianglesRow = 39;
  static constexpr Rows kRows{kCapsRow,         kSmoothRow,    kClosedRow,    kEditPointsRow,
                              kShapeOptionsRow, kPointTypeRow, kInfoGroupRow, kTrianglesRow};

  explicit Lathe(const ObjectRef& handle);

  // A new lathe's outline through `points` of `kinds` and its settings from the tool's
  // template, placed at the origin.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& kinds,
                      bool closed);

  // ---- GeomObj --------------------------------------------------------------------------
  // As the first operand of a clip, or turned full circle when closed or capped.
  bool IsClosedSolid(int32_t operation, bool first) override;

  // ---- Object ---------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  float GetAngle() override { return AxisAngle; }
  // Turns the outline and the axis with it.
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  // Transforms the outline; the axis turns with it, and a mirroring matrix reverses the sweep.
  void TransformShape(const Matrix& matrix) override;

  int32_t NumSides = 24;
  float SweepAngle = 360.0f;  // degrees
  float AxisOffset = 12.0f;   // inches beyond the outline's side
  float AxisAngle = 0.0f;     // radians, the axis direction in the ground plane
  // Saved as the lathe's own "Mirror": the sweep runs the other way, the axis on the other side.
  bool SweepMirror = false;
  // The axis as two points, on the surface below, from the last build (not saved).
  std::vector<Point3> axisLine;

 protected:
  void DrawExtras() override;
};

ControlCreator& GetCreatorLathe();

}  // namespace caldrix
