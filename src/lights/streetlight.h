#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lights/light.h"

namespace caldrix {

class ControlCreator;

// The street lamp placed along roads: a light whose models come from the road-light library.
// It saves and loads exactly as a light. UI thread only.
class StreetLight : public Light {
 public:
  static constexpr int32_t TypeId = kStreetLightTypeId;
  static constexpr int32_t kTitlePropId = 116;
  static constexpr uint32_t kNameText = 8306;
  static constexpr uint32_t kLibraryTitleText = 8105;
  static constexpr const char* kLibraryFolder = "data\\road\\light\\";
  static constexpr const char* kDefaultModelPath = "data\\road\\light\\Street Light7.cxm";

  explicit StreetLight(const ObjectRef& handle) : Light(handle) {}

  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "StreetLight"; }
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Listed under "Road" as "Street Light" with its model.
  void AddToMaterialList(MaterialList& list) override;

 protected:
  Prop MakeModelRow(const std::string& path, int32_t optionsButton) const override;
  int32_t TitlePropId() const override { return kTitlePropId; }
  uint32_t NameText() const override { return kNameText; }
};

ControlCreator& GetCreatorStreetLight();

}  // namespace caldrix
