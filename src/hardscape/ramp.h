#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solids/geomobj.h"

namespace caldrix {

class ControlCreator;

// A wedge-shaped block: a rectangular footprint whose top slopes from height1 at the object's
// -z end to height2 at its +z end (inches). The user draws its footprint with AddRampTool.
// UI thread only.
class Ramp : public GeomObj {
 public:
  static constexpr int32_t TypeId = kRampTypeId;
  static constexpr int32_t kLabelText = 7080;
  // The ramp's own rows, after the solids' shared ones.
  static constexpr int32_t kWidthRow = 29;
  static constexpr int32_t kLengthRow = 30;
  static constexpr int32_t kHeight1Row = 31;
  static constexpr int32_t kHeight2Row = 32;
  static constexpr int32_t kInfoGroupRow = 33;
  static constexpr int32_t kAreaRow = 34;
  static constexpr int32_t kVolumeRow = 35;
  static constexpr int32_t kAngleRow = 36;
  static constexpr int32_t kGradeRow = 37;
  // The rows' limits; loads, builds and scales keep the sizes within them too, so a design with
  // zero or missing sizes still gives a sound block and a finite slope.
  static constexpr float kMinSide = 1.0f;
  static constexpr float kMaxSide = 36000.0f;
  static constexpr float kMaxHeight = 3600.0f;

  explicit Ramp(const ObjectRef& handle);

  // From the current sizes: the slope as rise over length, its angle in degrees, the surface
  // area (ends, top and bottom counted flat, sides) and the volume.
  float SlopeRatio() const;
  float Area() const;
  float Volume() const;
  // The information rows' texts: "6°" and "10%" (rounded half away from zero).
  std::string AngleText() const;
  std::string GradeText() const;
  // Brings width, length and both heights into their rows' limits (not a number: the least).
  void ClampSizes();

  // ---- GeomObj --------------------------------------------------------------------------
  bool IsClosedSolid(int32_t /*operation*/, bool /*first*/) override { return true; }

  // ---- Object ---------------------------------------------------------------------------
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Clamps the sizes, builds the wedge's mesh and places it.
  void Update() override;
  // The scale basis: (width, height1, length).
  Point3 GetScale() override { return {width, height1, length}; }
  // The scale record also keeps height2 at the start, so the scale (and its undo) can
  // restore it.
  ScaleObj* NewScaleObj() override;
  void ApplyScale(ScaleObj& record) override;
  void RevertScale(ScaleObj& record) override;
  // A uniform scale by 1 + delta.x of all four sizes; Pos moves away from the pivot with it.
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& startSize, const Point3& delta) override;

  float width = 1.0f;
  float height1 = 1.0f;
  float length = 1.0f;
  float height2 = 48.0f;
};

ControlCreator& GetCreatorRamp();

}  // namespace caldrix
