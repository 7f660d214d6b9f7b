#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of a parametric solid: the plain panel with the material sub-page over row 13 and
// no point-editing controls, answering the help topic it was made with (the tool's topic on
// the creation tool's page, the properties topic on the selection's). UI thread only.
class SolidPropDlg : public ShapePropDlg {
 public:
  SolidPropDlg(std::vector<Prop>* props, int32_t typeId, int32_t helpTopic);
  SolidPropDlg(const std::vector<Object*>& selection, int32_t helpTopic);

  int32_t GetHelpTopic() override { return helpTopic_; }

 private:
  int32_t helpTopic_;
};

}  // namespace caldrix
