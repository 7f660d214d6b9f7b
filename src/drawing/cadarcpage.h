#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/cadshapepage.h"

namespace caldrix {

// The page of the arc creation tool over its kind's template. Its creation-option check
// boxes choose how the tool builds the arc; the tool keeps them a choice of one. UI thread
// only.
class CadArcPropDlg : public CadShapePropDlg {
 public:
  CadArcPropDlg(std::vector<Prop>* props, int32_t typeId) : CadShapePropDlg(props, typeId) {}

  void OnControl(int32_t id, const std::string& text, bool final) override;
};

}  // namespace caldrix
