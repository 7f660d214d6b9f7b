#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/prop.h"
#include "panels/propdlg.h"

namespace caldrix {

class Object;

// The property page of plants, over the selected plants or over the plant tool's settings
// (the next plant to be placed). To the plain panel it adds: the two tabs (the plant, its
// plan symbol) showing their own rows; rows shown by the kinds of the selected plants
// (pictures, models, seeds); the plant chooser listing the library plants; on the tool's
// page, the per-plant defaults kept in step with what the user picks; the custom material
// dialog. UI thread only.
class PlantPropDlg : public PropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 62;
  static constexpr int32_t kObjectHelpTopic = 246;
  static constexpr int kCustomMaterialDialog = 4084;

  explicit PlantPropDlg(const std::vector<Object*>& selection);
  PlantPropDlg(std::vector<Prop>* props, int32_t typeId);

  // Fills key, size, symbol and "use default symbol" from the per-plant defaults of `path`.
  void LoadDefaults(const std::string& path);
  // Shows, hides and enables rows by the plant kinds and the current tab.
  void UpdateControls();

  // ---- PropDlg ---------------------------------------------------------------------------
  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void RefreshControls() override;
  void OnControl(int32_t id, const std::string& text, bool final) override;
  void OnButton(int32_t id) override;

 protected:
  UIControl* CreateControl(const Prop& prop, UIControl* owner) override;

 private:
  const Prop* Row(int32_t id) const;
  bool SymbolTabShown();
};

PropDlg* MakePlantPropDlg(const std::vector<Object*>& selection);
PropDlg* MakePlantCreationPage(std::vector<Prop>* props, int32_t typeId);

// The plant files of the library folders, in folder order, each once.
std::vector<std::string> ListLibraryPlants();

}  // namespace caldrix
