#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "accessories/accessorypage.h"

namespace caldrix {

class MaterialSubPage;

// The page of rocks, over the selected rocks or over the rock tool's settings: the accessory's
// page with the rock material's part. UI thread only.
class RockPropDlg : public AccessoryPropDlg {
 public:
  static constexpr int32_t kRockTemplateHelpTopic = 83;
  static constexpr int32_t kRockObjectHelpTopic = 284;

  explicit RockPropDlg(const std::vector<Object*>& selection);
  RockPropDlg(std::vector<Prop>* props, int32_t typeId);
  ~RockPropDlg() override;

  int32_t GetHelpTopic() override {
    return isTemplate ? kRockTemplateHelpTopic : kRockObjectHelpTopic;
  }
  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  void UpdateControls() override;
  void OnButton(int32_t id) override;

 private:
  std::unique_ptr<MaterialSubPage> materialPage_;
};

}  // namespace caldrix
