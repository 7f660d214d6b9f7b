#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solids/outlinesolid.h"

namespace caldrix {

class ControlCreator;

// The extruded solid: an outline drawn on the ground (one curve, or an outer curve with holes)
// pushed straight up by a height, optionally narrowed towards the top, with or without end
// faces. The outline's points and matrix carry the plan position and heading; the build
// recentres them, so Pos holds the outline's centre afterwards and Angles stay 0. UI thread
// only.
class Extrusion : public OutlineSolid {
 public:
  static constexpr int32_t TypeId = kExtrusionTypeId;
  static constexpr int32_t kLabelText = 7082;
  static constexpr int32_t kHeightRow = 29;
  static constexpr int32_t kTaperRow = 30;
  static constexpr int32_t kCapsRow = 31;
  static constexpr int32_t kSmoothRow = 32;
  static constexpr int32_t kClosedRow = 33;
  static constexpr int32_t kEditPointsRow = 34;
  static constexpr int32_t kShapeOptionsRow = 35;
  static constexpr int32_t kPointTypeRow = 36;
  static constexpr int32_t kInfoGroupRow = 37;
  static constexpr int32_t kTrianglesRow = 38;
  static constexpr Rows kRows{kCapsRow,         kSmoothRow,    kClosedRow,    kEditPointsRow,
                              kShapeOptionsRow, kPointTypeRow, kInfoGroupRow, kTrianglesRow};
  // Bends gentler than this (radians, 49 degrees) shade smoothly when Smooth is on.
  static constexpr float kSmoothingAngle = 0.8552113f;

  explicit Extrusion(const ObjectRef& handle);

  // A new extrusion's outline through `points` of `kinds`, its height and options from the
  // tool's template; placed at the origin (the build moves Pos to the outline's centre).
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& kinds,
                      bool closed);

  // ---- GeomObj --------------------------------------------------------------------------
  bool IsClosedSolid(int32_t /*operation*/, bool /*first*/) override { return AddCaps; }

  // ---- Object ---------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  float GetAngle() override { return 0.0f; }

  float Height = 12.0f;
  float Taper = 0.0f;  // percent
};

ControlCreator& GetCreatorExtrusion();

}  // namespace caldrix
