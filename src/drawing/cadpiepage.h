#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/cadshapepage.h"

namespace caldrix {

// The page of the pie creation tool over its kind's template. Its creation-option check
// boxes choose how the tool builds the pie; the tool keeps them a choice of one. UI thread
// only.
class CadPiePropDlg : public CadShapePropDlg {
 public:
  CadPiePropDlg(std::vector<Prop>* props, int32_t typeId) : CadShapePropDlg(props, typeId) {}

  void OnControl(int32_t id, const std::string& text, bool final) override;
};

}  // namespace caldrix
