/*
 * Two constructors that hand their arguments to ShapePropDlg, one for a template's rows and one
 * for a selection, reordering the row numbers on the way and filling the base's two remaining ones
 * with -1.
 */
#include "solids/geomobjpage.h"

#include "solids/geomobj.h"

namespace caldrix {

SolidPropDlg::SolidPropDlg(std::vector<Prop>* props, int32_t typeId, int32_t helpTopic,
                           int32_t editPointsId, int32_t shapeOptionsId, int32_t materialId)
    : ShapePropDlg(props, typeId, -1, materialId, editPointsId, shapeOptionsId, -1),
      helpTopic_(helpTopic) {}

SolidPropDlg::SolidPropDlg(const std::vector<Object*>& selection, int32_t helpTopic,
                           int32_t editPointsId, int32_t shapeOptionsId, int32_t materialId)
    : ShapePropDlg(selection, -1, materialId, editPointsId, shapeOptionsId, -1),
      helpTopic_(helpTopic) {}

}  // namespace caldrix
