#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/typeids.h"
#include "water/dugwater.h"
#include "water/pondfishhost.h"

namespace caldrix {

class ControlCreator;

// A garden pond: a ground area whose outline digs the ground by its depth (the bed is the
// lowered ground painted with the fill material), filled with still water up to a share of
// the depth, with rocks along the edges flagged for them; during the walkthrough fish swim in
// it when "AddFish" is on. Lengths in inches. UI thread only.
class Pond : public DugWater, public FishPond {
 public:
  static constexpr int32_t TypeId = kPondTypeId;
  static constexpr int32_t kVersion = 103;
  static constexpr uint32_t kPondUpdatePriority = 0x6000000u;
  static constexpr int32_t kNameText = 6470;
  static constexpr const char* kFillTexture = "data\\retwall\\stone188.jpg";
  static constexpr const char* kFillFolders =
      "#material,data\\region\\,data\\retwall\\,data\\washes\\,data\\hatch\\";
  static constexpr float kMinDepth = 12.0f;
  static constexpr float kMaxDepth = 240.0f;
  // The edit mode while the rock border is edited with the rock-border tool.
  static constexpr int32_t kEditRockBorder = 5;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 82;
  static constexpr int32_t kOptionsGroupRow = 37;
  static constexpr int32_t kDepthRow = 38;
  static constexpr int32_t kTaperRow = 39;
  static constexpr int32_t kEdgeStyleRow = 40;
  static constexpr int32_t kWaterLevelRow = 99;
  static constexpr int32_t kWaterEffectRow = 100;
  static constexpr int32_t kAddSteamRow = 101;
  static constexpr int32_t kAddFishRow = 102;
  static constexpr int32_t kVolumeRow = 103;
  static constexpr float kDefaultRockSize = 18.0f;
  static constexpr RockEdgingRows kRockRows{83, 84, 85, 95, 97, 96, 98, 9319, "Pond"};

  explicit Pond(const ObjectRef& handle);
  ~Pond() override;

  // ---- Creation ---------------------------------------------------------------------------
  // The pond of the creation tool: the closed outline through `points`, the settings `values`,
  // rocks on every edge, drawn above the areas of `objects` (when given).
  void InitFromOutline(const std::vector<Point3>& points, const std::vector<int32_t>& pointTypes,
                       const std::vector<Prop>& values, const SceneObjectList* objects = nullptr);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Properties (pondprops.cpp) ---------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void AddToMaterialList(MaterialList& list) override;

  // ---- Water, rocks, drawing and picking (pondbuild.cpp) ----------------------------------
  void Update() override;
  void PostUpdate() override;
  // The terrain pass reached the ponds: the water is laid before any of them digs.
  void PrepareGradingRun() override;
  bool UsesFrameHooks() override { return true; }
  // The flat water at the fill level (none at level 0 or on flat ground), with its height.
  void BuildWaterSurface() override;
  void Draw() override;

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Pond"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void SetUpdatePriority(uint32_t /*priority*/) override { updatePriority = kPondUpdatePriority; }
  bool HasWaterReflection() override { return waters.AnyActive(); }
  void DrawReflectionMasks() override { waters.DrawReflectionMasks(); }
  // New fish (the old ones go) when "AddFish" is on.
  void OnWalkthroughStart() override;

  // ---- FishPond (pondbuild.cpp) -----------------------------------------------------------
  bool FishOutlineClosed() const override { return shape.outline.closed; }
  bool FishOutlineContains(float x, float z) const override;
  Box3 FishOutlineBounds() const override;
  Box3 FishPondBox() override { return GetBox3(); }
  float FishWaterLevel() const override { return waterHeight; }
  int32_t FishWaterEffect() const override { return waterEffect; }
  void FishRayTest(PickRecord& pick) const override;
  void AddFishRipple(const Point3& point, float span, float offset) override;
  PondFishSchool* FishSchool() override { return fish.get(); }

  float WaterHeight() const { return waterHeight; }
  // The outline's ground-plane area and Depth x area x 0.75.
  float Area() const;
  float Volume() const;

  // --- Settings (saved) ---
  int32_t waterEffect = 2;
  bool addSteam = false;
  bool addFish = true;

  // --- Derived by the last build ---
  float waterHeight = 0.0f;
  std::unique_ptr<PondFishSchool> fish;

 protected:
  void PickWater(PickRecord& pick) override;

 private:
  void ApplyPondValues(const std::vector<Prop>& values);
};

// The factory of Pond, for the family's registration.
ControlCreator& GetCreatorPond();

}  // namespace caldrix
