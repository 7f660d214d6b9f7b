#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"
#include "solids/geomobj.h"

namespace caldrix {

// The page of a parametric solid: the plain panel with the material sub-page over its row
// (13 unless the kind numbers it otherwise) and,
// for the solids drawn as outlines, the point-editing toggle and shape options of the rows
// given (-1: none), answering the help topic it was made with (the tool's topic on the
// creation tool's page, the properties topic on the selection's). UI thread only.
class SolidPropDlg : public ShapePropDlg {
 public:
  SolidPropDlg(std::vector<Prop>* props, int32_t typeId, int32_t helpTopic,
               int32_t editPointsId = -1, int32_t shapeOptionsId = -1,
               int32_t materialId = GeomObj::kMaterialRow);
  SolidPropDlg(const std::vector<Object*>& selection, int32_t helpTopic, int32_t editPointsId = -1,
               int32_t shapeOptionsId = -1, int32_t materialId = GeomObj::kMaterialRow);

  int32_t GetHelpTopic() override { return helpTopic_; }

 private:
  int32_t helpTopic_;
};

}  // namespace caldrix
