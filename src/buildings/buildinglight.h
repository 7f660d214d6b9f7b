#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "buildings/wallobject.h"
#include "lights/lightsource.h"
#include "objects/resref.h"

namespace caldrix {

class ControlCreator;
class MaterialList;

// A lamp on a house wall: a wall object 4 to 48 inches wide and high (scaled evenly unless
// told otherwise) that shows a fixture from the house-light library and lights the scene
// through its light source when its switching mode lights it at the pass's hour. UI thread only.
class BuildingLight : public WallObject {
 public:
  static constexpr int32_t TypeId = kBuildingLightTypeId;
  static constexpr int32_t kVersion = 101;
  static constexpr int32_t kTitleRow = 36;
  static constexpr int32_t kModelRow = 13;
  // The model row's button: the custom materials of the edited lights.
  static constexpr int32_t kMaterialsButton = 17;
  static constexpr uint32_t kNameText = 6432;
  static constexpr float kDefaultElevation = 70.0f;
  static constexpr const char* kLibraryFolder = "data\\building\\light\\";
  static constexpr const char* kDefaultModel = "data\\building\\light\\House Light59.cxm";
  static constexpr const char* kDefaultSymbol = "data\\symbol\\other\\Light1.sym";

  explicit BuildingLight(const ObjectRef& handle);

  // The current symbol when there is one, else the lamp's.
  static std::string ChooseSymbol(const std::string& current);
  bool CutsWall() const override { return false; }

  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // "Version" 101, the light keys, then the wall object's keys.
  void Save(PersistStream& stream) override;
  void Load(PersistStream& stream) override;
  void Update() override;
  void Draw() override;
  void DrawSorted() override;
  void Pick(PickRecord& pick) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  Box3 GetRenderBox() override;
  void CollectModels(std::vector<Model*>& models) override;
  void AddPathTracerLights(PtScene& scene, int32_t a, int32_t b) override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "BuildingLight"; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;

  LightSource light;

 protected:
  std::string FallbackSymbol() const override { return kDefaultSymbol; }
  float DefaultWidth() const override { return 8.0f; }
  float DefaultHeight() const override { return 14.0f; }
  // The library fixture, fitted to the width and height, on the wall frame.
  void BuildLook(const Matrix& frame, uint32_t trimColor) override;

 private:
  // A new instance of the model path's fixture (none without a model cache).
  void TakeFixture();

  ResRef<Model> fixture_;
  std::string fixturePath_;
};

// The factory of BuildingLight, for the family's registration.
ControlCreator& GetCreatorBuildingLight();

}  // namespace caldrix
