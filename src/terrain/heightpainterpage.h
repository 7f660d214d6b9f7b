#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The height painter's page: the brush (mode, shape, size, height, angle, taper), clear-all and the
// rectangle's point editing. Choosing a brush mode starts painting. UI thread only.
class HeightPainterPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 32;
  static constexpr int32_t kObjectHelpTopic = 190;

  explicit HeightPainterPropDlg(const std::vector<Object*>& selection);
  HeightPainterPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }

  void OnControlNotify(int32_t id) override;
  // Choosing a brush mode starts painting.
  void OnControl(int32_t id, const std::string& text, bool final) override;
  // Empties the painting of every selected painter, one undoable step each.
  void ClearAll();
  // Gives the selected painters the brush of a shape file chosen from the library, one
  // undoable step; a file no brush can be made from is reported and the brush stays.
  void ChooseBrushShape();
  // The same with the file already chosen.
  void SetBrushShape(const std::string& path);
};

}  // namespace caldrix
