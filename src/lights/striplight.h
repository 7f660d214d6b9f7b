#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/linestyle.h"
#include "lights/lightsegments.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class Model;
class WideLine;

// An LED strip (a light tape or rope light) laid along a drawn outline: under a handrail,
// along a step or a bed edge. A thin cord shows it in 3D; its light comes from lit segments
// along the whole outline, switched, coloured and animated as every lit object's. The strip
// keeps its drawn shape at a common level over the lowest ground under it. Lengths in inches.
// UI thread only.
class StripLight : public Object {
 public:
  static constexpr int32_t TypeId = kStripLightTypeId;
  static constexpr uint32_t kNameText = 10197;
  static constexpr float kMaxHeight = 3600.0f;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kLengthRow = 13;
  static constexpr int32_t kProductRow = 14;
  static constexpr int32_t kBrightnessRow = 15;
  static constexpr int32_t kBeamAngleRow = 16;
  static constexpr int32_t kOnTimeRow = 17;
  static constexpr int32_t kElevationRow = 18;
  static constexpr int32_t kClosedRow = 19;
  static constexpr int32_t kShowCordRow = 20;
  static constexpr int32_t kStartRangeRow = 21;
  static constexpr int32_t kEndRangeRow = 22;
  static constexpr int32_t kLineStyleRow = 23;
  static constexpr int32_t kEditPointsRow = 24;
  static constexpr int32_t kShapeOptionsRow = 25;
  static constexpr int32_t kPointTypeRow = 26;
  static constexpr int32_t kHeightRow = 27;
  static constexpr int32_t kDirectionRow = 28;
  static constexpr int32_t kColourGroupRow = 29;
  static constexpr int32_t kTemperatureRow = 30;
  static constexpr int32_t kColorRow = 31;
  static constexpr int32_t kEffectRow = 32;
  static constexpr int32_t kFxSpeedRow = 33;
  static constexpr int32_t kFxOffsetRow = 34;

  explicit StripLight(const ObjectRef& handle);
  ~StripLight() override;

  // A new strip from the tool: one curve through `points` of `types`, each point `height`
  // above the base, lit towards -90 degrees; the light settings from the tool's template.
  void InitFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                    bool closed, float height);
  bool IsClosed() const;
  // The light colour (linear, candela per foot) and the cord's glow colour now.
  void GetColours(float clock, Point3& light, Point3& display) const;

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "StripLight"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void DrawSelectionGlow() override;
  void AddPathTracerLights(PtScene& scene, int32_t a, int32_t b) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 3; }
  Shape* GetShape() override { return &outline; }
  bool HasPointHeights() override { return true; }
  Box3 GetBox3() override { return boundsBox; }
  Box3 GetRenderBox() override { return lightBox; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  bool MovesAsWhole() override { return true; }
  bool HasElevation() override { return true; }
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  void AddToMaterialList(MaterialList& list) override;

  Model& model() { return *model_; }

  // ---- Settings ---------------------------------------------------------------------------
  Shape outline{0};
  std::string product;
  float elevation = 0.0f;
  float brightness = 300.0f;
  float startRange = 0.0f;
  float endRange = 48.0f;
  float beamAngle = 90.0f;
  int32_t onTime = 3;
  bool showShapeTervalo = true;
  uint32_t colourFilter = 0xFFFFFFFFu;  // red in the lowest byte
  float temperature = 6500.0f;
  int32_t effect = 0;
  float fxSpeed = 100.0f;
  float fxOffset = 0.0f;
  LineStyle lineStyle{1, 0.1f, 1, 0, 0xFF000000u};

  // ---- Derived ----------------------------------------------------------------------------
  Box3 boundsBox;
  Box3 lightBox;
  float baseHeight = 0.0f;
  float length = 0.0f;
  std::vector<LightSegmentGroup> groups;

 private:
  void TakeTemplate(const std::vector<Prop>& props);

  std::unique_ptr<Model> model_;
  std::unique_ptr<WideLine> planLine_;
  float shownGlow_ = -1.0f;
  Point3 shownColour_{-1, -1, -1};
};

ControlCreator& GetCreatorStripLight();

}  // namespace caldrix
