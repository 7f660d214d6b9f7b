/*
 * Sets up the property pages of pool seats and stairs on top of the shape page and keeps their
 * finish rows in step with the pool material box. The seat and stairs constructors only hand their
 * own rows, last finish row and help topics to the shared base. A control's notification goes to
 * the shape page first and then to UpdateControls, which reads the box from its control, so it
 * works alike over a selection and over a tool's settings.
 */
#include "pools/poolpartpage.h"

#include "panels/uicontrol.h"
#include "pools/poolpart.h"
#include "pools/poolseat.h"
#include "pools/poolstairs.h"

namespace caldrix {

namespace {

// These are row ids, not counts: the disabled range runs from PoolPart::kFinishBase up to them, so
// they must follow if the finish rows move.
constexpr int32_t kSeatFinishLast = 37;
constexpr int32_t kStairsFinishLast = 23;

}  // namespace

PoolPartPropDlg::PoolPartPropDlg(const std::vector<Object*>& selection, int32_t editPointsRow,
                                 int32_t shapeOptionsRow, int32_t finishLast, int32_t toolTopic,
                                 int32_t objectTopic)
    : ShapePropDlg(selection, PoolPart::kFinishBase, -1, editPointsRow, shapeOptionsRow, -1),
      finishLast_(finishLast),
      toolTopic_(toolTopic),
      objectTopic_(objectTopic) {}

// The three members have no default values, so this constructor has to set them just as the other
// one does.
PoolPartPropDlg::PoolPartPropDlg(std::vector<Prop>* props, int32_t typeId, int32_t editPointsRow,
                                 int32_t shapeOptionsRow, int32_t finishLast, int32_t toolTopic,
                                 int32_t objectTopic)
    : ShapePropDlg(props, typeId, PoolPart::kFinishBase, -1, editPointsRow, shapeOptionsRow, -1),
      finishLast_(finishLast),
      toolTopic_(toolTopic),
      objectTopic_(objectTopic) {}

// Ticked, the part wears the pool's finish and its own finish rows rest.
void PoolPartPropDlg::UpdateControls() {
  // The shape page goes first, so that the rule for the finish rows below has the last word.
  ShapePropDlg::UpdateControls();
  UIControl* same = FindControl(PoolPart::kUsePoolMaterialRow);
  // A missing box, or a text other than "1", counts as unticked and enables the finish rows.
  const bool ticked = same && same->GetText() == "1";
  EnableControls(!ticked, PoolPart::kFinishBase, finishLast_);
}

void PoolPartPropDlg::OnControlNotify(int32_t id) {
  ShapePropDlg::OnControlNotify(id);
  UpdateControls();
  // Tested after both calls, so a layout requested during either is done within the same
  // notification.
  if (layoutRequested) Layout();
}

PoolSeatPropDlg::PoolSeatPropDlg(const std::vector<Object*>& selection)
    : PoolPartPropDlg(selection, PoolSeat::kEditPointsRow, PoolSeat::kShapeOptionsRow,
                      kSeatFinishLast, kToolHelpTopic, kObjectHelpTopic) {}

PoolSeatPropDlg::PoolSeatPropDlg(std::vector<Prop>* props, int32_t typeId)
    : PoolPartPropDlg(props, typeId, PoolSeat::kEditPointsRow, PoolSeat::kShapeOptionsRow,
                      kSeatFinishLast, kToolHelpTopic, kObjectHelpTopic) {}

PoolStairsPropDlg::PoolStairsPropDlg(const std::vector<Object*>& selection)
    : PoolPartPropDlg(selection, PoolStairs::kEditPointsRow, PoolStairs::kShapeOptionsRow,
                      kStairsFinishLast, kToolHelpTopic, kObjectHelpTopic) {}

PoolStairsPropDlg::PoolStairsPropDlg(std::vector<Prop>* props, int32_t typeId)
    : PoolPartPropDlg(props, typeId, PoolStairs::kEditPointsRow, PoolStairs::kShapeOptionsRow,
                      kStairsFinishLast, kToolHelpTopic, kObjectHelpTopic) {}

}  // namespace caldrix
