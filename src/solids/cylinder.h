#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solids/geomobj.h"

namespace caldrix {

class ControlCreator;

// The cylinder solid: an upright cylinder or truncated cone (a cone when a radius is 0) with
// a number of sides, smooth or faceted, its axis the object's Y axis, its bottom ring on the
// origin. The user draws it as a circle with AddCylinderTool. UI thread only.
class Cylinder : public GeomObj {
 public:
  static constexpr int32_t TypeId = kCylinderTypeId;
  static constexpr int32_t kLabelText = 7081;
  // The creation mode rows of the tool's template.
  static constexpr int32_t kCreationGroupRow = 29;
  static constexpr int32_t kCentreModeRow = 30;
  static constexpr int32_t kRimModeRow = 31;
  // The cylinder's own rows.
  static constexpr int32_t kHeightRow = 32;
  static constexpr int32_t kRadius1Row = 33;
  static constexpr int32_t kRadius2Row = 34;
  static constexpr int32_t kSidesRow = 35;
  static constexpr int32_t kSmoothRow = 36;
  static constexpr int32_t kInfoGroupRow = 37;
  static constexpr int32_t kAreaRow = 38;
  static constexpr int32_t kVolumeRow = 39;
  // The rows' limits, which the build and the scale keep too.
  static constexpr float kMinHeight = 0.25f;
  static constexpr float kMaxHeight = 3600.0f;
  static constexpr float kMinRadius = 0.25f;
  static constexpr float kMaxRadius = 1200.0f;
  static constexpr int32_t kMinSides = 3;
  static constexpr int32_t kMaxSides = 60;

  explicit Cylinder(const ObjectRef& handle);

  // Both end faces and the slanted side, and the enclosed volume, from the current values.
  float Area() const;
  float Volume() const;

  // ---- GeomObj --------------------------------------------------------------------------
  bool IsClosedSolid(int32_t /*operation*/, bool /*first*/) override { return true; }

  // ---- Object ---------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Keeps the values within the rows' limits (a radius may be 0 for a cone, not both),
  // builds the mesh and places it.
  void Update() override;
  Point3 GetScale() override { return {Radius1, Height, Radius2}; }
  // One factor (1 + delta.x) for both radii and the height.
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& startSize, const Point3& delta) override;

  float Height = 48.0f;
  float Radius1 = 24.0f;  // bottom
  float Radius2 = 0.0f;   // top
  int32_t Sides = 24;
  bool Smooth = true;
};

ControlCreator& GetCreatorCylinder();

}  // namespace caldrix
