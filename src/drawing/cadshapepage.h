#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of plan outlines of every kind, over the selected outlines or over a creation
// tool's template: the outline page, with the fill rows (material and transparency) usable
// only while the outline is closed (or the selection mixed). UI thread only.
class CadShapePropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 86;
  static constexpr int32_t kObjectHelpTopic = 302;

  explicit CadShapePropDlg(const std::vector<Object*>& selection);
  CadShapePropDlg(std::vector<Prop>* props, int32_t typeId);

  // A creation tool's page opens how to use that tool: each kind has its own topic.
  int32_t GetHelpTopic() override {
    return isTemplate ? TemplateHelpTopic(typeId()) : kObjectHelpTopic;
  }
  static int32_t TemplateHelpTopic(int32_t kindTypeId);
  void UpdateControls() override;

 protected:
  // On a creation-defaults page, a tick of one of the option rows `options` (`id`) makes them
  // one choice: it gets "1", the others "0", in the page and the template, and the page is
  // refreshed. Unticking the chosen one keeps it chosen, so a choice is never empty.
  void KeepOneOption(int32_t id, const std::vector<int32_t>& options);
};

// Makes the option rows `ids` of `props` one choice: `chosen` gets "1", the others "0".
void ChooseOneOption(std::vector<Prop>& props, const std::vector<int32_t>& ids, int32_t chosen);

}  // namespace caldrix
