#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "objects/typeids.h"
#include "watersurfaces/watervertex.h"

namespace caldrix {

class ControlCreator;
class Mesh;

// A jumping-jet fountain: a fixture model ("data\jumpingjet\jumping_jet.cxm") from whose
// nozzle (its "fx_jet..." marker part) a thin laminar stream leaps in an arc under gravity and
// lands on whatever lies below, with a splash there. The jet pulses (OnTime seconds on,
// OffTime off, after StartDelay) and the water visibly travels along the arc. The fixture may
// light the water. Always at the model's own size; the scale tool changes only the flow rate.
// Lengths in inches, times in seconds of the animation clock. UI thread only.
class JumpingJet : public Accessory {
 public:
  static constexpr int32_t TypeId = kJumpingJetTypeId;
  static constexpr uint32_t kNameText = 6455;
  static constexpr const char* kModelPath = "data\\jumpingjet\\jumping_jet.cxm";
  static constexpr const char* kSplashEffect = "jumpingjet_splash";
  // The arc: one time step, gravity, the most steps, the tube's radius.
  static constexpr float kTimeStep = 0.025f;
  static constexpr float kGravity = 384.0f;
  static constexpr int kMaxSteps = 2400;
  static constexpr float kTubeRadius = 0.8f;
  static constexpr float kMinFlowRate = 25.0f;
  static constexpr float kMaxFlowRate = 100.0f;
  // Rows of the property list beside the accessory's.
  static constexpr int32_t kTitleRow = 29;
  static constexpr int32_t kPitchRow = 30;
  static constexpr int32_t kHeadingRow = 31;
  static constexpr int32_t kElevationRow = 32;
  static constexpr int32_t kStartDelayRow = 33;
  static constexpr int32_t kOnTimeRow = 34;
  static constexpr int32_t kOffTimeRow = 35;
  static constexpr int32_t kFlowRateRow = 36;
  static constexpr int32_t kTravelTimeRow = 37;
  static constexpr int32_t kShowFixtureRow = 38;
  static constexpr int32_t kLightGroupRow = 39;
  static constexpr int32_t kLightOnTimeRow = 40;
  static constexpr int32_t kColorRow = 41;
  static constexpr int32_t kBrightnessRow = 42;
  static constexpr int32_t kTemperatureRow = 43;
  static constexpr int32_t kEffectRow = 44;
  static constexpr int32_t kEffectSpeedRow = 45;
  static constexpr int32_t kEffectOffsetRow = 46;

  explicit JumpingJet(const ObjectRef& handle);
  ~JumpingJet() override;

  static void BuildPropTemplate();
  // Places the fixture at `point` with the kind's template values.
  void InitFromTemplate(const Point3& point);

  // ---- Object -------------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "JumpingJet"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  void OnNotify(uint32_t code) override;
  void OnRemovedFromScene() override;
  void Update() override;
  // Every frame: the pulse's timing and the travelling water.
  void PostUpdate() override;
  // Then the arc again when the scene below it changed.
  void LateUpdate() override;
  bool UsesFrameHooks() override { return true; }
  void Draw() override;
  Point3 GetScale() override { return {flowRate, flowRate, flowRate}; }
  // The scale tool sets the flow rate (held to 25..100); the fixture keeps its size.
  void ScaleAbout(const Matrix& startXform, const Point3& center, const Point3& start,
                  const Point3& baseScale, const Point3& deltaScale) override;

  // ---- Accessory ----------------------------------------------------------------------------
  bool ClassifyPart(const EffectSetEntry& entry) override;
  void SetModel(std::string_view path) override;

  // ---- The arc ------------------------------------------------------------------------------
  // Traces the arc from the nozzle until it meets something and makes the tube, its water
  // surface and mesh, and the landing splash.
  void BuildJet();
  // Moves the water along the arc up to `now`.
  void AdvanceWater(float now);
  // The tube around `points` of `radius`: 9 vertices a ring, 48 indices a segment.
  static void BuildTube(const std::vector<Point3>& points, float radius, float startV,
                        std::vector<WaterVertex>& vertices, std::vector<uint32_t>& indices);
  // The pulse's switch at `now`.
  void StepPulse(float now);

  // How the scene is searched along the arc (the design's ray pick by default) and the clock
  // (the animation clock by default).
  std::function<void(PickRecord& pick)> rayTest;
  std::function<float()> clock;
  float Now() const;

  // ---- Settings (saved) ---------------------------------------------------------------------
  float flowRate = 50.0f;
  float onTime = 0.0f;
  float offTime = 0.0f;
  float startDelay = 0.0f;
  int32_t lightOnTime = 0;
  uint32_t color = 0xFFFFFFFFu;
  float brightness = 100.0f;
  float temperature = 6500.0f;
  int32_t effect = 0;
  float effectSpeed = 100.0f;
  float effectOffset = 0.0f;
  bool showFixture = true;

  // ---- State --------------------------------------------------------------------------------
  float splashScale = 50.0f;
  float travelTime = 0.0f;
  int32_t pathPointCount = 0;
  bool jetOn = false;
  float switchTime = 0.0f;
  float startTime = 0.0f;
  float lastAdvanceTime = 0.0f;
  float lastRippleTime = 0.0f;
  bool rebuildRequested = true;
  std::vector<Point3> arc;
  std::vector<uint8_t> samples;
  std::vector<WaterVertex> tube;
  std::vector<uint32_t> tubeIndices;
  ObjectRef splashEmitter{-1, 0};
  std::unique_ptr<Mesh> jetMesh;
  ModelPart* basePart = nullptr;
  Matrix baseRest;

 private:
  void TakeTemplate(const std::vector<Prop>& props);
  void PlaceBase();
  void BuildJetMesh();
  bool SplashAlive(bool emitting);
};

ControlCreator& GetCreatorJumpingJet();

}  // namespace caldrix
