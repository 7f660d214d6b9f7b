#include "buildings/wallobjectpage.h"

namespace caldrix {

WallObjectPropDlg::WallObjectPropDlg(const std::vector<Object*>& selection, int32_t objectTopic,
                                     int32_t toolTopic)
    : objectTopic_(objectTopic), toolTopic_(toolTopic) {
  ConstructForObjects(selection);
}

WallObjectPropDlg::WallObjectPropDlg(std::vector<Prop>* props, int32_t typeId, int32_t objectTopic,
                                     int32_t toolTopic)
    : objectTopic_(objectTopic), toolTopic_(toolTopic) {
  ConstructForProps(props, typeId);
}

}  // namespace caldrix
