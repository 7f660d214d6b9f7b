/*
 * Turns a vertical drag or a typed length into one offset distance shared by the whole selection.
 * CreateRecord saves each outline in an OffsetObj, and UpdateRecord or EnterValues then sets the
 * distance in each record. currentDistance_ holds the last drag measurement and also feeds the
 * label drawn by Render.
 */
#include "view/tools/offsettool.h"

#include <cmath>
#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "objects/object.h"
#include "scene/scene.h"
#include "view/tools/offsetdlg.h"
#include "view/tools/offsetobj.h"
#include "view/tools/rotatetool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

// The help-bar name of the offset feedback.
constexpr uint32_t kOffsetText = 10847;

}  // namespace

// A rise of 4 pixels gives 2 inches, and a fall of 4 gives -2, which shrinks. One pixel is already
// 0.5, above the dead distance, so in whole pixels only a rise of 0 gives none.
float OffsetTool::DistanceOfRise(int rise) {
  const float distance = static_cast<float>(rise) * kInchesPerPixel;
  return std::fabs(distance) < kDeadDistance ? 0.0f : distance;
}

std::string OffsetTool::DistanceLabel(float distance) {
  return FormatUnitValue(kUnitLength, distance, 0);
}

// The selection is checked on every tick, so a change made while the tool is current is noticed
// too. An empty selection keeps the tool.
void OffsetTool::OnTick() {
  TransformTool::OnTick();
  Scene* s = scene();
  if (!s || !manager_) return;
  // Objects kept out of selection lists (system objects) are not listed.
  std::vector<Object*> selected;
  s->GetSelectedObjects(selected, false);
  for (Object* object : selected) {
    if (!object->GetShape()) {
      // Nothing here can be offset: the move tool takes over.
      manager_->SetTool(ToolMgr::kDefaultTool, 0);
      // The switch makes another tool current, so the loop ends at the first object without an
      // outline.
      return;
    }
  }
}

void OffsetTool::Render() {
  TransformTool::Render();
  if (!moved_ || records_.empty()) return;
  const std::string label = DistanceLabel(currentDistance_);
  if (View* v = View::Global()) v->host().SetHelpBarText(GetResString(kOffsetText) + " = " + label);
  DrawFeedbackLabel(centre_, label, false);
}

void OffsetTool::SetSelectedCursor() { SetCursorEntry(kCursorOffset); }

Point3 OffsetTool::GetObjectPivot(Object& object) { return object.GetScalePivot(); }

std::unique_ptr<TransformObj> OffsetTool::CreateRecord(Object& object) {
  return std::make_unique<OffsetObj>(object);
}

void OffsetTool::UpdateRecord(TransformObj& record) {
  // One measurement per step: the first record's.
  if (&record == records_.front().get()) currentDistance_ = DistanceOfRise(WrappedDragRise());
  static_cast<OffsetObj&>(record).distance = currentDistance_;
}

bool OffsetTool::EnterValues(std::vector<std::unique_ptr<TransformObj>>& records, int /*flags*/) {
  OffsetDlg dialog;
  if (dialog.DoModal() != OffsetDlg::kOk) return false;
  const float distance = dialog.GetDistance();
  // Written as a negated comparison so that a value that is not a number is refused as well.
  if (!(std::fabs(distance) >= kMinTypedDistance)) return false;
  for (const std::unique_ptr<TransformObj>& record : records) {
    static_cast<OffsetObj&>(*record).distance = distance;
  }
  return true;
}

}  // namespace caldrix
