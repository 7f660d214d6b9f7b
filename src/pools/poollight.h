#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lights/light.h"
#include "lights/lightpage.h"

namespace caldrix {

class ControlCreator;

// A garden light for pools: its models come from the pool light library and it always sticks
// to the surface it is placed on (a pool wall, the floor, the coping), so its list offers no
// switch for that. Light, drawing and picking are the garden light's. UI thread only.
class PoolLight : public Light {
 public:
  static constexpr int32_t TypeId = kPoolLightTypeId;
  static constexpr int32_t kTitlePropId = 116;
  static constexpr int32_t kVersion = 300;
  static constexpr uint32_t kNameText = 6528;
  static constexpr const char* kLibraryFolder = "data\\pool\\light\\";
  static constexpr const char* kDefaultModelPath = "data\\pool\\light\\Pool Light1.cxm";

  explicit PoolLight(const ObjectRef& handle);

  static void BuildPropTemplate();
  // Another model turns sticking to surfaces back on.
  void SetModel(std::string_view path) override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PoolLight"; }
  // The light's keys, then "Version" 300.
  void Save(PersistStream& stream) override;
  void Load(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Listed under "Pool" as "Bazénové světlo" with its model.
  void AddToMaterialList(MaterialList& list) override;

 protected:
  Prop MakeModelRow(const std::string& path, int32_t optionsButton) const override;
  int32_t TitlePropId() const override { return kTitlePropId; }
  uint32_t NameText() const override { return kNameText; }
};

class PoolLightPropDlg : public LightPropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 69;
  static constexpr int32_t kObjectHelpTopic = 254;

  using LightPropDlg::LightPropDlg;
  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
};

ControlCreator& GetCreatorPoolLight();

}  // namespace caldrix
