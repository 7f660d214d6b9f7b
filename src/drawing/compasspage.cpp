/*
 * Passes the selected objects on to the shared property page set-up.
 */
#include "drawing/compasspage.h"

namespace caldrix {

CompassPropDlg::CompassPropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

}  // namespace caldrix
