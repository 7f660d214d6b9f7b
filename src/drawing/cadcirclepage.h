#pragma once

#include <cstdint>
#include <vector>

#include "drawing/cadshapepage.h"

namespace caldrix {

// The page of the circle creation tool over its kind's template. Its creation-option check
// boxes choose how the tool builds the circle; the tool keeps them a choice of one. UI thread
// only.
class CadCirclePropDlg : public CadShapePropDlg {
 public:
  CadCirclePropDlg(std::vector<Prop>* props, int32_t typeId) : CadShapePropDlg(props, typeId) {}
};

}  // namespace caldrix
