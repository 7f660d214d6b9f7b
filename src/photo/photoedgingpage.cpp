/*
 * Gives the shape page the edging's ids for point editing and shape options, the same from both
 * constructors, whether it works on selected objects or a property list.
 */
#include "photo/photoedgingpage.h"

#include "photo/photoedging.h"

namespace caldrix {

PhotoEdgingPropDlg::PhotoEdgingPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, PhotoEdging::kEditPointsProp, PhotoEdging::kShapeOptionsProp,
                   -1) {}

PhotoEdgingPropDlg::PhotoEdgingPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, PhotoEdging::kEditPointsProp,
                   PhotoEdging::kShapeOptionsProp, -1) {}

}  // namespace caldrix
