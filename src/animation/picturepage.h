#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

// The page of pictures, a plain property page. Over the tool's settings it answers the help
// topic "adding-a-picture", over placed pictures "picture-properties". UI thread only.
class PicturePropDlg : public PropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 60;
  static constexpr int32_t kObjectHelpTopic = 239;

  explicit PicturePropDlg(const std::vector<Object*>& selection) { ConstructForObjects(selection); }
  PicturePropDlg(std::vector<Prop>* props, int32_t typeId) { ConstructForProps(props, typeId); }

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
