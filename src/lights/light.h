#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "accessories/accessory.h"
#include "lights/lightsource.h"

namespace caldrix {

class ControlCreator;

// The garden light: an accessory that places a library light model and lights the scene
// through its light source. The light rows stand on its page before the size rows; its size
// sliders reach 120 inches. It is lit in 3D views when its switching mode says so for the
// hour of the pass. UI thread only.
class Light : public Accessory {
 public:
  static constexpr int32_t TypeId = kLightTypeId;
  static constexpr int32_t kTitlePropId = 29;
  static constexpr int32_t kVersion = 102;
  static constexpr uint32_t kNameText = 6456;
  static constexpr uint32_t kLibraryTitleText = 5319;
  static constexpr float kSliderMaxSize = 120.0f;
  static constexpr const char* kLibraryFolder = "data\\light\\";
  static constexpr const char* kDefaultModelPath = "data\\light\\Light174.cxm";

  explicit Light(const ObjectRef& handle);

  // Places the light at `point` from a tool's settings: model (13), elevation (16); it sticks
  // to surfaces when its model says so.
  void Setup(const Point3& point, const std::vector<Prop>& props);

  // The light forgets the old instance's parts before the accessory takes the new one.
  void SetModel(std::string_view path) override;

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Light"; }
  // The accessory's keys, "Version" 102, then the light keys.
  void Save(PersistStream& stream) override;
  // Light keys missing from the block take the garden-light template's values.
  void Load(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // Listed as "Zahradní světlo" with its model.
  void AddToMaterialList(MaterialList& list) override;
  // The lights of a lit light for path-traced pictures (the fixture comes through the
  // accessories' source).
  void AddPathTracerLights(PtScene& scene, int32_t a, int32_t b) override;

  // Whether the light is lit in the current pass: 3D views at an hour its mode lights.
  bool IsLitInCurrentPass() const;

  LightSource light;

 protected:
  // Lights of files before version 102 from the light library: a quarter-turned heading, a
  // light lying on its side turned upright, and the size fitted to the model's proportions.
  void ConvertLegacyPlacement();
  // The model row of the kind: its library folder and title.
  virtual Prop MakeModelRow(const std::string& path, int32_t optionsButton) const;
  virtual int32_t TitlePropId() const { return kTitlePropId; }
  virtual uint32_t NameText() const { return kNameText; }
};

// The garden light's model row over the light library.
Prop MakeLightModelRow(const std::string& path, int32_t typeId, int32_t optionsButton);
// The rows of `props` from the first size group (20) on are moved after the light rows.
void InsertLightRows(std::vector<Prop>& props, const LightSource& light,
                     const std::string& typeName, int32_t typeId);

ControlCreator& GetCreatorLight();

}  // namespace caldrix
