#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class ModelPart;
class WideLine;

// An irrigation sprinkler: the sprinkler model placed as an accessory, with the area it waters
// (a disc, or a pie for a sector below 360 degrees) shown in the editing views as a
// translucent fill and an outline in its own line style. In the walkthrough the area hides and,
// unless switched off, the nozzle pops up and water jets spray as far as the radius. The model
// keeps its own size and stays upright; scaling changes the radius. Lengths in inches, angles
// in degrees. UI thread only.
class SprinklerHead : public Accessory {
 public:
  static constexpr int32_t TypeId = kSprinklerHeadTypeId;
  static constexpr int32_t kVersion = 200;
  static constexpr uint32_t kNameText = 6478;
  static constexpr const char* kModelPath = "data\\sprinkler\\sprinkler head.cxm";
  // The effect definition of one jet, made for a radius of kJetRadius.
  static constexpr const char* kJetEffect = "sprn";
  static constexpr float kJetRadius = 15.0f;
  static constexpr float kMinRadius = 12.0f;
  static constexpr float kMaxRadius = 2400.0f;
  // The area's fill and line sort after the other see-through surfaces of the model.
  static constexpr float kAreaSortValue = 9999997.0f;

  // Panel rows beside the accessory's.
  static constexpr int32_t kEditTitleRow = 29;
  static constexpr int32_t kWalkthroughRow = 30;
  static constexpr int32_t kAngleRow = 31;
  static constexpr int32_t kRadiusRow = 32;
  static constexpr int32_t kTransparencyRow = 34;
  static constexpr int32_t kProductRow = 35;
  static constexpr int32_t kLineStyleRow = 36;

  explicit SprinklerHead(const ObjectRef& handle);
  ~SprinklerHead() override;

  // Sets a new head (the tool's preview) up at `point` from the tool's settings `values`.
  void InitFromTool(const Point3& point, const std::vector<Prop>& values);

  // The number of jets a sector of `angleDegrees` runs: the nearest whole number to angle / 45
  // (halves away from zero).
  static int32_t JetLimit(float angleDegrees);
  // The area colour: the "SprinklerAreaColor" option ("r,g,b" in 0..1), light blue by default,
  // with the opacity of `transparency` percent, packed with red in the low byte.
  static uint32_t AreaColor(float transparency);

  // ---- Object -------------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "SprinklerHead"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // Rebuilds the model, the watered area's fill and outline and the bounds (the area's box).
  void Update() override;
  void Draw() override;
  // Hits the watered area in the plane of the model's placement; the model itself is not hit.
  void Pick(PickRecord& pick) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  Point3 GetScale() override { return {radius, radius, radius}; }
  // Only the radius changes: the start radius times the largest factor, within its limits.
  void ScaleAbout(const Matrix& startXform, const Point3& center, const Point3& start,
                  const Point3& baseScale, const Point3& deltaScale) override;
  void AddToMaterialList(MaterialList& list) override;
  void OnWalkthroughStart() override;
  void OnWalkthroughStop() override;

  // ---- Accessory ----------------------------------------------------------------------------
  // The accessory's, then finds the nozzle and hides it.
  void SetModel(std::string_view path) override;
  // Mirror and heading only: size, tilt and surface snapping do not apply.
  void BuildLocalMatrix(Matrix& m) override;
  // Jet parts are the walkthrough's; no model part makes an effect through the update.
  bool ClassifyPart(const EffectSetEntry& entry) override;

  bool onDuringTervalo = true;
  float angle = 360.0f;
  float radius = 120.0f;
  // The watered area in world coordinates, closed.
  Polyline outline;
  LineStyle lineStyle{1, 1.0f, 0, 0, 0xFF404040u};
  float transparency = 50.0f;
  std::string product;
  // The running jets (dead handles where a jet could not be made).
  std::vector<ObjectRef> extraEffects;

  ModelPart* areaPart() const { return areaPart_; }
  ModelPart* nozzlePart() const { return nozzlePart_; }
  const WideLine* areaLine() const { return areaLine_.get(); }
  // The watered area in the model's own coordinates, as last built.
  const std::vector<Point3>& areaPoints() const { return areaPoints_; }

 private:
  // Builds the area's point list in model space.
  void BuildAreaPoints();
  void BuildAreaPart();
  // Makes the jets of the model's "sprn" parts that the sector runs.
  void StartJets();
  void AddSpray(int32_t jet, const Point3& position, const Point3& direction);
  void StopJets();
  void SetPartVisible(ModelPart* part, bool visible);

  ModelPart* areaPart_ = nullptr;
  ModelPart* nozzlePart_ = nullptr;
  std::vector<Point3> areaPoints_;
  std::unique_ptr<WideLine> areaLine_;
};

ControlCreator& GetCreatorSprinklerHead();

}  // namespace caldrix
