#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of 3D labels: over the selected labels ("3d-label-properties") or over the creation
// tool's settings ("adding-a-3d-label"). The arrow size follows the arrow choice and the
// depth-of-field values the depth-of-field check box. With the camera point alone selected in
// point editing, "Pohled" hands the camera to the view-editing tool (camera mode): the label's
// look rows wait until it is released. UI thread only.
class Cad3DLabelPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 4;
  static constexpr int32_t kToolHelpTopic = 12;

  explicit Cad3DLabelPropDlg(const std::vector<Object*>& selection);
  Cad3DLabelPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return helpTopic_; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;

 private:
  // Whether "Pohled" may be pressed: an object page over one label in point editing with only
  // its camera point selected.
  bool CameraPointChosen() const;

  int32_t helpTopic_;
};

}  // namespace caldrix
