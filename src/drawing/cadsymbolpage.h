#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

// The page of plan symbols: the symbol chooser, size, angle, transparency and the aspect lock;
// over placed symbols drawn from a symbol file also the "Break Symbol" button, which breaks
// the selected symbols into their parts (Edit command 1052). On the tool's page the depth can
// be typed only while the aspect is free. UI thread only.
class CadSymbolPropDlg : public PropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 98;
  static constexpr int32_t kObjectHelpTopic = 320;
  static constexpr int kBreakCommand = 1052;

  explicit CadSymbolPropDlg(const std::vector<Object*>& selection);
  CadSymbolPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void RefreshControls() override;
  void OnButton(int32_t id) override;

 private:
  void UpdateControls();
};

}  // namespace caldrix
