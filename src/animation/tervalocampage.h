#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

class TervaloCam;

// The camera tours' page. Outside point editing it shows the whole tour: name, closed,
// reverse, point editing, curve type and, for one tour, the preview position that moves the
// camera model along the frame list. In point editing it shows the selected stops instead:
// height and view, hold, time of day, transition, speed, smooth braking and starting, depth
// of field and the caption. Speed and starting apply only to stops that travel on, and the
// caption rows only to captions that are on. The preview strip on top shows the design
// through the tour.
class TervaloCamPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 74;
  static constexpr int32_t kObjectHelpTopic = 270;

  explicit TervaloCamPropDlg(const std::vector<Object*>& selection);
  TervaloCamPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  // The view toggle hands the selected stop to the view-editing tool; previous and next step
  // that tool from stop to stop.
  void OnControlNotify(int32_t id) override;

 private:
  std::vector<TervaloCam*> Tours() const;
  // The preview strip: the selected stop's view in point editing, else the frame at the
  // preview position; its background without a tour or frames.
  void UpdatePreview(const std::vector<TervaloCam*>& tours, bool editing);
  // While the view-editing tool looks through a stop of the one tour: commits its pending
  // change, selects the stop `step` away (wrapping at the ends) as an undoable selection
  // step and shows that stop.
  void StepPoint(int step);
};

}  // namespace caldrix
