#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "accessories/accessorypage.h"

namespace caldrix {

class ControlCreator;

// A library model placed at a pool: steps, a slide, a spa tub, a fountain bowl. Every part of
// its model whose name begins with "pool" (in any letter case) is water with the accessory's
// own water effect, reflecting; the water rows are offered only for such a model. Placement and
// everything else are the accessory's. UI thread only.
class PoolAccessory : public Accessory {
 public:
  static constexpr int32_t TypeId = kPoolAccessoryTypeId;
  static constexpr int32_t kFileVersion = 101;
  static constexpr int32_t kTitleRow = 29;
  static constexpr int32_t kWaterEffectRow = 30;
  static constexpr int32_t kAddSteamRow = 31;
  static constexpr int32_t kDefaultWaterEffect = 3;
  static constexpr const char* kLibraryFolder = "data\\pool\\accessory\\";
  static constexpr const char* kDefaultModelPath = "data\\pool\\accessory\\Stairs1.cxm";

  explicit PoolAccessory(const ObjectRef& handle) : Accessory(handle) {}

  static void BuildPropTemplate();
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PoolAccessory"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  // The "pool" parts' water with this accessory's effect.
  void RebuildWater() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // Listed under "Pool" as "Příslušenství" with its model.
  void AddToMaterialList(MaterialList& list) override;

  int32_t waterEffect = kDefaultWaterEffect;
  bool addSteam = false;
  // The model had a "pool" part at the last update (not saved).
  bool hasPoolPart = false;
};

// The page of pool accessories: the accessory page with the water rows shown only when the
// first selected accessory with water has some, steam only with a water effect.
class PoolAccessoryPropDlg : public AccessoryPropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 68;
  static constexpr int32_t kObjectHelpTopic = 252;

  using AccessoryPropDlg::AccessoryPropDlg;
  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

ControlCreator& GetCreatorPoolAccessory();

}  // namespace caldrix
