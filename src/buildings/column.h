#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class MaterialList;

// A free-standing post from the column library (a porch column, a pillar): an accessory with
// its own library and page, never aligned to the terrain, whose size sliders reach 360 inches.
// Saved exactly as an accessory. UI thread only.
class Column : public Accessory {
 public:
  static constexpr int32_t TypeId = kColumnTypeId;
  static constexpr int32_t kTitleRow = 29;
  static constexpr uint32_t kNameText = 6435;
  static constexpr uint32_t kLibraryTitleText = 5307;
  static constexpr float kSliderMaxSize = 360.0f;
  static constexpr const char* kLibraryFolder = "data\\column\\";
  static constexpr const char* kDefaultModel = "data\\column\\column9.cxm";

  explicit Column(const ObjectRef& handle);

  // A new column at `point` from the tool's settings: its model and elevation, upright, at the
  // model's own size, neither aligned to the terrain nor stuck to a surface.
  void InitFromTool(const Point3& point, const std::vector<Prop>& props);

  static void BuildPropTemplate();
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Column"; }
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
};

// The factory of Column and the page over the column tool's settings, for the family's
// registration.
ControlCreator& GetCreatorColumn();
PropDlg* MakeColumnCreationPage(std::vector<Prop>* props, int32_t typeId);

}  // namespace caldrix
