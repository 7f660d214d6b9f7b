#include "solids/custommodelpage.h"

namespace caldrix {

CustomModelPropDlg::CustomModelPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, -1, -1, -1) {}

}  // namespace caldrix
