#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "buildings/wallobjectpage.h"

namespace caldrix {

// The page of house lights, over the selected lights or the light tool's settings: the wall
// object's rows, the lamp's model and its light rows with their rules (the range only with
// "set range" ticked; beam, soft edge and shadows not with a light profile; the effect's
// speed and offset only when every light has an effect). UI thread only.
class BuildingLightPropDlg : public WallObjectPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 192;
  static constexpr int32_t kToolHelpTopic = 34;

  explicit BuildingLightPropDlg(const std::vector<Object*>& selection)
      : WallObjectPropDlg(selection, kObjectHelpTopic, kToolHelpTopic) {}
  BuildingLightPropDlg(std::vector<Prop>* props, int32_t typeId)
      : WallObjectPropDlg(props, typeId, kObjectHelpTopic, kToolHelpTopic) {}

  void RefreshControls() override;
  void OnControl(int32_t id, const std::string& text, bool final) override;

 private:
  void ApplyRules();
};

}  // namespace caldrix
