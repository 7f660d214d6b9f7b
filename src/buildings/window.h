#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/wallobject.h"

namespace caldrix {

class ControlCreator;
class MaterialList;

// A window set into a building wall: a wall object 2 to 240 inches wide, at 36 inches above
// the base when made; its plan symbol is the window's, or the awning's for an awning model. UI thread only.
class Window : public WallObject {
 public:
  static constexpr int32_t TypeId = kWindowTypeId;
  static constexpr int32_t kTitleRow = 36;
  static constexpr float kDefaultElevation = 36.0f;
  static constexpr const char* kLibraryFolder = "data\\building\\window\\";
  static constexpr const char* kDefaultModel = "data\\building\\window\\window23.cxm";
  static constexpr const char* kDefaultSymbol = "data\\symbol\\other\\Window2.sym";
  static constexpr const char* kAlternateSymbol = "data\\symbol\\other\\Awning2.sym";

  explicit Window(const ObjectRef& handle);

  // The plan symbol for a model: with a model whose name holds "Awning" (any case) the
  // window's alternate symbol unless `current` already is such a symbol; with another model the
  // default symbol in place of an empty or alternate one; without a model `current`, or the
  // default when it is empty.
  static std::string GetDefaultSymbol(std::string_view modelPath, std::string_view current);

  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Window"; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override;

 protected:
  float DefaultWidth() const override { return 36.0f; }
  float DefaultHeight() const override { return 48.0f; }
  const char* DefaultModel() const override { return kDefaultModel; }
  std::string SymbolForModel() const override { return GetDefaultSymbol(modelPath, symbolPath); }
  std::string FallbackSymbol() const override { return GetDefaultSymbol(modelPath, ""); }
};

// The factory of Window, for the family's registration.
ControlCreator& GetCreatorWindow();

}  // namespace caldrix
