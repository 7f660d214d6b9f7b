/*
 * Hands the pond's rock row ids to the shared rock-edge page through both constructors.
 */
#include "water/pondpage.h"

#include "water/pond.h"

namespace caldrix {

PondPropDlg::PondPropDlg(const std::vector<Object*>& selection)
    : RockEdgePropDlg(selection, Pond::kRockRows) {}

PondPropDlg::PondPropDlg(std::vector<Prop>* props, int32_t typeId)
    : RockEdgePropDlg(props, typeId, Pond::kRockRows) {}

}  // namespace caldrix
