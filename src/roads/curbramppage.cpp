/*
 * The two constructors differ only in which PropDlg builder they run: selected objects or
 * settings.
 */
#include "roads/curbramppage.h"

namespace caldrix {

CurbRampPropDlg::CurbRampPropDlg(const std::vector<Object*>& selection) {
  ConstructForObjects(selection);
}

CurbRampPropDlg::CurbRampPropDlg(std::vector<Prop>* props, int32_t typeId) {
  ConstructForProps(props, typeId);
}

}  // namespace caldrix
