#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "roads/sidewalk.h"

namespace caldrix {

// A free-standing curb along a drawn line: a sidewalk that builds its curb band alone. Its
// lists offer no "None" curb type, so the curb type it shows is the stored one less one, and
// its one width row is the curb width. UI thread only.
class Curb : public Sidewalk {
 public:
  static constexpr int32_t TypeId = kCurbTypeId;
  static constexpr int32_t kNameText = 8303;
  static constexpr int32_t kEditTitleRow = 77;

  explicit Curb(const ObjectRef& handle);

  bool IsCurb() const override { return true; }
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Curb"; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;
};

ControlCreator& GetCreatorCurb();

}  // namespace caldrix
