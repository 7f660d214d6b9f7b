#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/linestyle.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class WideLine;

// An irrigation pipe run drawn point by point on the ground: a plan line in its own style that
// follows the terrain and counts by its length along the ground in the materials list. It has
// no 3D model and never shows in the walkthrough. Lengths in inches. UI thread only.
class SprinklerLine : public Object {
 public:
  static constexpr int32_t TypeId = kSprinklerLineTypeId;
  static constexpr int32_t kVersion = 100;
  static constexpr uint32_t kNameText = 6479;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kLengthRow = 13;
  static constexpr int32_t kProductRow = 14;
  static constexpr int32_t kLineStyleRow = 15;
  static constexpr int32_t kEditPointsRow = 16;
  static constexpr int32_t kShapeOptionsRow = 17;
  static constexpr int32_t kPointTypeRow = 18;

  explicit SprinklerLine(const ObjectRef& handle);
  ~SprinklerLine() override;

  // A new open line through `points` of `types` in the line style of the tool's template.
  void InitFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types);

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "SprinklerLine"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 1; }
  Shape* GetShape() override { return &outline; }
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  void Pick(PickRecord& pick) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  void AddToMaterialList(MaterialList& list) override;

  Shape outline{0};
  Box3 box;
  float length = 0.0f;
  LineStyle lineStyle{1, 0.1f, 1, 0, 0xFF000000u};
  std::string product;

  const WideLine* planLine() const { return planLine_.get(); }

 private:
  std::unique_ptr<WideLine> planLine_;
};

ControlCreator& GetCreatorSprinklerLine();

}  // namespace caldrix
