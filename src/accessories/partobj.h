#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accessories/accessory.h"

namespace caldrix {

class ControlCreator;

// A primitive modelling part (a sphere, cone, torus ...) from the part library, placed as an
// accessory in every respect; its size sliders reach 360 inches and its model chooser browses
// the part library only. UI thread only.
class PartObj : public Accessory {
 public:
  static constexpr int32_t TypeId = kPartObjTypeId;
  static constexpr int32_t kTitlePropId = 29;
  static constexpr uint32_t kLabelText = 7130;
  static constexpr uint32_t kClearedFlags = 0x20000;
  static constexpr float kSliderMaxSize = 360.0f;
  static constexpr const char* kLibraryFolder = "data\\part\\";
  static constexpr const char* kDefaultPartPath = "data\\part\\Smooth Sphere2.cxm";

  explicit PartObj(const ObjectRef& handle);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PartObj"; }
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
};

// The model chooser row of parts: `path` chosen from the part library.
Prop MakePartModelRow(const std::string& path, int32_t optionsButton);

ControlCreator& GetCreatorPartObj();

}  // namespace caldrix
