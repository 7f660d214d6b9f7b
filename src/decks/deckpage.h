#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The deck's page, over the selected decks ("deck properties") or over the deck creation
// tool's template (the settings of new decks). Besides the outline controls it offers the
// railing mode (the deck railing tool is current while its toggle is pressed), "Save
// Style...", and it enables rows as their check boxes change. UI thread only.
class DeckPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 148;
  static constexpr int32_t kToolHelpTopic = 22;

  explicit DeckPropDlg(const std::vector<Object*>& selection);
  DeckPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;

 private:
  void ToggleRailingMode();
  void SaveStyleAs();
};

}  // namespace caldrix
