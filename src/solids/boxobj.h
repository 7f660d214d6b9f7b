#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "solids/geomobj.h"

namespace caldrix {

class ControlCreator;

// The box solid: a rectangular block centred on its origin in x and z and standing on it,
// sized by three lengths (inches). The user draws its footprint with AddBoxTool. UI thread
// only.
class BoxObj : public GeomObj {
 public:
  static constexpr int32_t TypeId = kBoxObjTypeId;
  static constexpr int32_t kLabelText = 7079;
  // The rows of the box's own sizes and information.
  static constexpr int32_t kWidthRow = 29;
  static constexpr int32_t kDepthRow = 30;
  static constexpr int32_t kHeightRow = 31;
  static constexpr int32_t kInfoGroupRow = 32;
  static constexpr int32_t kAreaRow = 33;
  static constexpr int32_t kVolumeRow = 34;
  // Every side is kept within these at the build and when scaled.
  static constexpr float kMinSide = 0.1f;
  static constexpr float kMaxSide = 36000.0f;

  explicit BoxObj(const ObjectRef& handle);

  // The box's surface area and volume from the current Size.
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
  // Clamps Size, builds the block's mesh and places it.
  void Update() override;
  Point3 GetScale() override { return Size; }
  // One factor per axis (1 + delta) for the side of the same letter, whatever the rotation;
  // Pos moves away from the pivot with it.
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& startSize, const Point3& delta) override;

  // Width along the object's X, height along Y, depth along Z.
  Point3 Size{1.0f, 1.0f, 1.0f};
};

ControlCreator& GetCreatorBoxObj();

}  // namespace caldrix
