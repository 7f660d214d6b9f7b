#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class MaterialList;

// A road-side model (a street sign, a hydrant, a bollard ...) placed with one click: an
// accessory in every respect (keys, model, placement, page rows) whose model chooser browses
// the road accessory library only, and which the materials list counts under "Road".
// UI thread only.
class RoadAccessory : public Accessory {
 public:
  static constexpr int32_t TypeId = kRoadAccessoryTypeId;
  static constexpr int32_t kTitlePropId = 29;
  static constexpr uint32_t kNameText = 8307;
  static constexpr const char* kLibraryFolder = "data\\road\\accessory\\";
  static constexpr const char* kDefaultModel = "data\\road\\accessory\\Street Sign4.cxm";

  explicit RoadAccessory(const ObjectRef& handle) : Accessory(handle) {}

  static void BuildPropTemplate();
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "RoadAccessory"; }
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // "Road Accessory", one per object; objects of one model add up.
  void AddToMaterialList(MaterialList& list) override;
};

// The model chooser row of road accessories: `path` from the road accessory library.
Prop MakeRoadAccessoryModelRow(const std::string& path, int32_t optionsButton);

ControlCreator& GetCreatorRoadAccessory();

}  // namespace caldrix
