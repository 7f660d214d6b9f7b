#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lights/cordlight.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class Model;

// An LED strip (a light tape or rope light) laid along a drawn outline: under a handrail,
// along a step or a bed edge. A thin cord shows it in 3D; its light comes from lit segments
// along the whole outline, switched, coloured and animated as every lit object's. The strip
// keeps its drawn shape at a common level over the lowest ground under it. Lengths in inches.
// UI thread only.
class StripLight : public CordLight {
 public:
  static constexpr int32_t TypeId = kStripLightTypeId;
  static constexpr uint32_t kNameText = 10197;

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

  // A new strip from the tool: one curve through `points` of `types`, each point `height`
  // above the base, lit towards -90 degrees; the light settings from the tool's template.
  void InitFromTool(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                    bool closed, float height);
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
  void AddPathTracerLights(PtScene& scene, int32_t a, int32_t b) override;
  void Pick(PickRecord& pick) override;

  Model& model() { return *cordModel_; }

  // ---- Settings ---------------------------------------------------------------------------
  uint32_t colourFilter = 0xFFFFFFFFu;  // red in the lowest byte
  float temperature = 6500.0f;
  int32_t effect = 0;

 private:
  void TakeKindTemplate(const std::vector<Prop>& props) override;

  float shownGlow_ = -1.0f;
  Point3 shownColour_{-1, -1, -1};
};

ControlCreator& GetCreatorStripLight();

}  // namespace caldrix
