#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "panels/propdlg.h"

namespace caldrix {

class Object;

// The property page of accessories, the base of the accessory family's pages. To the plain
// panel it adds the rules between the rows: align to terrain only for accessories that
// neither stick to surfaces nor keep an absolute height, the x and z angles not typed while
// the terrain decides them, the wind and movie rows only for models that have cloth or a
// movie screen, and the model chooser's "edit materials" entry opening the custom material
// dialog for the selection. UI thread only.
class AccessoryPropDlg : public PropDlg {
 public:
  // The help topics of the page over a creation tool's settings and over placed objects.
  static constexpr int32_t kTemplateHelpTopic = 46;
  static constexpr int32_t kObjectHelpTopic = 9;
  // The custom material dialog's layout.
  static constexpr int kCustomMaterialDialog = 4010;

  // Over the selected accessories.
  explicit AccessoryPropDlg(const std::vector<Object*>& selection);
  // Over a creation tool's settings (not owned).
  AccessoryPropDlg(std::vector<Prop>* props, int32_t typeId);

  // Enables, disables, shows and hides rows by the rules above.
  virtual void UpdateControls();

  // ---- PropDlg ---------------------------------------------------------------------------
  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void RefreshControls() override;
  void OnButton(int32_t id) override;

 private:
  // The merged value of row `id`; empty when the row is missing or its values differ.
  const Prop* Row(int32_t id) const;
  // The import button: a video is imported and, when the selection has movie screens, they
  // show it (one undo step, each screen's own movie back on undo).
  void ImportMovieForSelection();
};

// The page of a selection of accessories, for Accessory::CreatePropDlg.
PropDlg* MakeAccessoryPropDlg(const std::vector<Object*>& selection);
// The page over the accessory tool's settings, attached as the kind's creation page.
PropDlg* MakeAccessoryCreationPage(std::vector<Prop>* props, int32_t typeId);

}  // namespace caldrix
