/*
 * Both constructors, for placed lines and for a template's list, hand the shape page the same two
 * row ids, which must match the rows SprinklerLine publishes.
 */
#include "accessories/sprinklerlinepage.h"

#include "accessories/sprinklerline.h"

namespace caldrix {

SprinklerLinePropDlg::SprinklerLinePropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, SprinklerLine::kEditPointsRow, SprinklerLine::kPointTypeRow,
                   -1) {}

SprinklerLinePropDlg::SprinklerLinePropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, SprinklerLine::kEditPointsRow,
                   SprinklerLine::kPointTypeRow, -1) {}

}  // namespace caldrix
