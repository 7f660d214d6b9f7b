#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

class Character;

// The characters' page: model, mirror, animation, start delay, preview and the path rows.
// Rows that cannot apply to the whole selection are disabled: the animation list when the
// characters offer different lists, delay and preview when one has no clip, the path rows
// unless every character walks; the mirror row shows only when none has a clip.
class CharacterPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 14;
  static constexpr int32_t kObjectHelpTopic = 132;

  explicit CharacterPropDlg(const std::vector<Object*>& selection);
  CharacterPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  // Whether every selected character walks; `keepPointEditing` tells whether point editing
  // may stay on (all walk and the design is in point-edit mode).
  bool AllWalk(bool& keepPointEditing);
  // Point editing is offered only when every selected character walks.
  bool GetEditPointsState(bool& allowed) override;

 private:
  std::vector<Character*> Characters() const;
};

}  // namespace caldrix
