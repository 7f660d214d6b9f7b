#include "solids/geomobjpage.h"

#include "solids/geomobj.h"

namespace caldrix {

SolidPropDlg::SolidPropDlg(std::vector<Prop>* props, int32_t typeId, int32_t helpTopic)
    : ShapePropDlg(props, typeId, -1, GeomObj::kMaterialRow, -1, -1, -1), helpTopic_(helpTopic) {}

SolidPropDlg::SolidPropDlg(const std::vector<Object*>& selection, int32_t helpTopic)
    : ShapePropDlg(selection, -1, GeomObj::kMaterialRow, -1, -1, -1), helpTopic_(helpTopic) {}

}  // namespace caldrix
