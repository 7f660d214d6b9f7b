#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

class MaterialSubPage;

// The page of guardrails, over the selected guardrails or over the creation tool's settings:
// the shape page with point editing and the rail's material, and a second material part for
// the posts and blocks. UI thread only.
class GuardrailPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 185;
  static constexpr int32_t kToolHelpTopic = 28;

  explicit GuardrailPropDlg(const std::vector<Object*>& selection);
  GuardrailPropDlg(std::vector<Prop>* props, int32_t typeId);
  ~GuardrailPropDlg() override;

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;

  MaterialSubPage* postMaterialPage() const { return postMaterialPage_.get(); }

 private:
  std::unique_ptr<MaterialSubPage> postMaterialPage_;
};

}  // namespace caldrix
