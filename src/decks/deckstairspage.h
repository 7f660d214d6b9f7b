#pragma once

#include <cstdint>
#include <vector>

#include "materials/objectmaterialpropdlg.h"
#include "panels/shapepropdlg.h"

namespace caldrix {

// The deck stairs' page, over the selected stairs or over the stairs creation tool's template
// (the settings of new stairs). It keeps the Height row disabled while the height is computed,
// each part's material rows disabled while that part uses the deck's material, and the curve
// rows disabled unless the stairs are curved. UI thread only.
class DeckStairsPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 149;
  static constexpr int32_t kToolHelpTopic = 104;

  explicit DeckStairsPropDlg(const std::vector<Object*>& selection);
  DeckStairsPropDlg(std::vector<Prop>* props, int32_t typeId);

  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;

 private:
  ObjectMaterialPropDlg riserRows_;
  ObjectMaterialPropDlg stringerRows_;
};

}  // namespace caldrix
