#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/cadshapepage.h"

namespace caldrix {

// The page of the circle creation tool over its kind's template. Its creation-option check
// boxes choose how the tool builds the circle; ticking one clears the other two. UI thread
// only.
class CadCirclePropDlg : public CadShapePropDlg {
 public:
  CadCirclePropDlg(std::vector<Prop>* props, int32_t typeId) : CadShapePropDlg(props, typeId) {}

  void OnControl(int32_t id, const std::string& text, bool final) override;
};

}  // namespace caldrix
