#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "accessories/accessory.h"
#include "materials/objectmaterial.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;

// A single boulder placed with one click: a library model of the rock folder faced with one
// rock material that wins over every material of the model. Everything about placing, sizing,
// turning and drawing is the accessory's; an exchanged model keeps the rock's proportions and
// relative size. Lengths in inches. UI thread only.
class Rock : public Accessory {
 public:
  static constexpr int32_t TypeId = kRockTypeId;
  static constexpr int32_t kVersion = 100;
  static constexpr int32_t kNameText = 6474;
  static constexpr const char* kDefaultModelPath = "data\\rock\\model\\HD Boulder14.cxm";
  static constexpr const char* kModelFolder = "data\\rock\\model\\";
  static constexpr const char* kDefaultTexture = "data\\rock\\rock176.jpg";
  static constexpr const char* kTextureFolders = "#material,data\\rock\\";
  static constexpr int32_t kListNameText = 5333;
  // Rows beside the accessory's.
  static constexpr int32_t kRockTitleRow = 29;
  static constexpr int32_t kMaterialGroupRow = 30;
  static constexpr int32_t kMaterialRow = 31;
  // Scale factors at or below this do not carry over to an exchanged model.
  static constexpr float kMinKeptScale = 0.00001f;

  explicit Rock(const ObjectRef& handle);
  ~Rock() override;

  // The rock of the creation tool at ground point `point`: the tool's material, the model at
  // `path` at its own size, upright, at `elevation`.
  void InitFromPoint(std::string_view path, const Point3& point, float elevation);
  // The size a rock of scale factors `scale` takes for a model of size `newNative`: the same
  // factors, or `fallback` when any factor is too small to carry.
  static Point3 KeptSize(const Point3& scale, const Point3& newNative, const Point3& fallback);
  // The rock's volume for the materials list, in cubic inches.
  float Volume() const { return size.x * size.y * size.z; }

  // ---- Object -----------------------------------------------------------------------------
  static void BuildPropTemplate();
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Rock"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // The accessory's placement, then the rock material on every mesh of the placed model.
  void Update() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
  // A library texture of this name changed on disk: the material takes it again at its
  // real-world size. False, and nothing changes, when the rock does not show it.
  bool RefreshTexture(std::string_view textureName);

  ObjectMaterial rockMaterial;
};

ControlCreator& GetCreatorRock();

}  // namespace caldrix
