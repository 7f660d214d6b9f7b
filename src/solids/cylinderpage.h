#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solids/geomobjpage.h"

namespace caldrix {

// The cylinder's page. On the tool's page the two creation-mode check boxes work as a pair:
// pressing one sets it and clears the other, and the tool's template follows.
class CylinderPropDlg : public SolidPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 147;
  static constexpr int32_t kToolHelpTopic = 21;

  explicit CylinderPropDlg(const std::vector<Object*>& selection);
  CylinderPropDlg(std::vector<Prop>* props, int32_t typeId);

  // Sets the mode row `pressed` and clears the other one.
  void SetCreationMode(int32_t pressed);

  void OnControl(int32_t id, const std::string& text, bool final) override;

 private:
  bool settingMode_ = false;
};

}  // namespace caldrix
