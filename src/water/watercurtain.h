#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/linestyle.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "render/shaders/water/watercurtainshader.h"
#include "watersurfaces/splashpoint.h"
#include "watersurfaces/watersheet.h"
#include "watersurfaces/watersplash.h"

namespace caldrix {

class ControlCreator;
class Model;
class WideLine;

// The rain streams of one curtain on the GPU: one immutable strip of all streams (pairs of
// vertices at one position that the curtain program widens across the view), with the
// vertices it was made from. The buffer is empty when it could not be created.
struct WaterCurtainRenderGeom {
  std::shared_ptr<platform::gpu::Buffer> vertices;
  std::vector<WaterCurtainVertex> hostVertices;
  int32_t vertexCount = 0;
};

// A curtain of falling water hung from a thin pipe along an open or closed outline: the
// water leaves the pipe at samples along it with a speed set by the flow rate, tilted about
// the pipe, and falls under gravity until it meets something; where it meets water it
// splashes. Rain (single streams at a spacing) or a continuous sheet; its own timed light
// tints the water. In plan it is a wide line. Lengths in inches. UI thread only.
class WaterCurtain : public Object {
 public:
  static constexpr int32_t TypeId = kWaterCurtainTypeId;
  static constexpr int32_t kNameText = 10479;
  static constexpr float kMaxHeight = 3600.0f;
  // Falling water: one time step, the speed it loses each step to gravity, the lowest vertical
  // speed, the most steps, the steps kept after a hit.
  static constexpr float kTimeStep = 0.025f;
  static constexpr float kGravityStep = 9.6f;
  static constexpr float kLowestSpeed = -352.0f;
  static constexpr int kMaxSteps = 512;
  static constexpr int kStepsAfterHit = 4;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kLengthRow = 13;
  static constexpr int32_t kProductRow = 14;
  static constexpr int32_t kPatternRow = 15;
  static constexpr int32_t kDirRow = 16;
  static constexpr int32_t kSpacingRow = 17;
  static constexpr int32_t kFlowRateRow = 18;
  static constexpr int32_t kElevationRow = 19;
  static constexpr int32_t kClosedRow = 20;
  static constexpr int32_t kLineStyleRow = 21;
  static constexpr int32_t kEditPointsRow = 22;
  static constexpr int32_t kShapeOptionsRow = 23;
  static constexpr int32_t kPointTypeRow = 24;
  static constexpr int32_t kHeightRow = 25;
  static constexpr int32_t kLightGroupRow = 26;
  static constexpr int32_t kOnTimeRow = 27;
  static constexpr int32_t kColorRow = 28;
  static constexpr int32_t kBrightnessRow = 29;
  static constexpr int32_t kTemperatureRow = 30;
  static constexpr int32_t kEffectRow = 31;
  static constexpr int32_t kEffectSpeedRow = 32;
  static constexpr int32_t kEffectOffsetRow = 33;

  explicit WaterCurtain(const ObjectRef& handle);
  ~WaterCurtain() override;

  // ---- Creation ---------------------------------------------------------------------------
  static void BuildPropTemplate();
  // The curtain of the creation tool: the settings of the kind's template, one curve through
  // `points` with every point `height` above the base.
  void InitFromTemplate(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                        bool closed, float height);
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "WaterCurtain"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void OnNotify(uint32_t code) override;
  void OnRemovedFromScene() override;
  void Update() override;
  // The falling water, when stale, after the update pass.
  void PostUpdate() override;
  bool UsesFrameHooks() override { return true; }
  void Draw() override;
  void DrawSorted() override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void AddToMaterialList(MaterialList& list) override;
  int32_t GetSurfaceDepth() override { return 3; }
  Shape* GetShape() override { return &outline; }
  bool HasPointHeights() override { return true; }
  Box3 GetBox3() override { return box; }
  Box3 GetRenderBox() override { return renderBox; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  bool MovesAsWhole() override { return true; }
  bool HasElevation() override { return true; }

  bool IsClosed() const;

  // ---- Falling water (watercurtainwater.cpp) ----------------------------------------------
  // Rebuilds the streams or the sheet and the splashes from the samples.
  void BuildWater();
  // How the scene is searched along the water's path; the design's ray pick by default.
  using RayTest = std::function<void(PickRecord& pick)>;
  RayTest rayTest;
  // The direction the water leaves each sample in, before any jitter.
  std::vector<Point3> ExitDirections() const;
  // Exit speed in inches a second (at least 1).
  float ExitSpeed() const;

  // ---- Settings (saved) -------------------------------------------------------------------
  Shape outline{0};
  std::string product;
  uint32_t color = 0xFFFFFFFFu;
  float elevation = 0.0f;
  float spacing = 2.0f;
  float flowRate = 1.0f;
  float dir = 0.0f;
  int32_t pattern = 0;
  float brightness = 100.0f;
  float temperature = 6500.0f;
  int32_t onTime = 0;
  int32_t effect = 0;
  float effectSpeed = 100.0f;
  float effectOffset = 0.0f;
  LineStyle lineStyle{1, 0.1f, 1, 0, 0xFF000000u};

  // ---- Derived ----------------------------------------------------------------------------
  Box3 box;
  Box3 renderBox;
  float baseHeight = 0.0f;
  float length = 0.0f;
  std::vector<Point3> pathPoints;
  std::vector<Point3> samples;
  bool waterStale = true;
  std::unique_ptr<WaterCurtainRenderGeom> rainGeometry;
  std::unique_ptr<WaterSheet> sheet;
  // The sheet pattern's grid as it was handed to the sheet (column i, row j at j x columns + i).
  std::vector<WaterVertex> sheetGrid;
  WaterGridSize sheetSize;
  WaterSplashList splashes;
  // Where the last build's water met something (water or not), in build order.
  SplashPointList hits;

  Model& pipeModel() { return *pipeModel_; }

 private:
  void TakeTemplate(const std::vector<Prop>& props);
  void BuildPath();
  void BuildSamples();
  void BuildPipe();
  void BuildRainStreams(std::vector<Point3> directions);
  void BuildSheet(const std::vector<Point3>& directions);
  void MakeSplashes();
  // Follows one path of water from `position` until it hits or runs out of steps; calls
  // `step(position, velocity, segment, present, k)` after each step.
  template <typename StepFn>
  void TraceFall(Point3 position, Point3 velocity, StepFn&& step);

  std::unique_ptr<Model> pipeModel_;
  std::unique_ptr<WideLine> planLine_;
};

// The factory of WaterCurtain, for the family's registration.
ControlCreator& GetCreatorWaterCurtain();

}  // namespace caldrix
