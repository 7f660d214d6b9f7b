/*
 * Scales the selected objects uniformly, turning either the height of a drag or a typed percentage
 * into one factor for all records. In a drag, UpdateRecord works the factor out at the first
 * record and the others reuse it, then Render shows it at the centre and in the help bar. A typed
 * value goes through EnterValues, which writes the records directly and leaves currentFactor_
 * alone.
 */
#include "view/tools/scaletool.h"

#include <algorithm>
#include <cstdio>

#include "foundation/text/stringtable.h"
#include "objects/object.h"
#include "objects/transformobj.h"
#include "view/tools/rotatetool.h"
#include "view/tools/scaledlg.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

// The help-bar text of the scale feedback.
constexpr uint32_t kScaleText = 6532;

}  // namespace

float ScaleTool::FactorOfRise(int rise) {
  const float factor = 1.0f + static_cast<float>(rise) / kPixelsPerUnit;
  return factor > kMinFactor ? factor : kMinFactor;
}

std::string ScaleTool::ScaleLabel(float factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(factor * 100.0f));
  return text;
}

void ScaleTool::DrawScaleFeedback(const Point3& centre, float factor) {
  const std::string label = ScaleLabel(factor);
  if (View* view = View::Global()) {
    view->host().SetHelpBarText(GetResString(kScaleText) + " = " + label);
  }
  DrawFeedbackLabel(centre, label, true);
}

void ScaleTool::Render() {
  TransformTool::Render();
  if (moved_ && !records_.empty()) DrawScaleFeedback(centre_, currentFactor_);
}

void ScaleTool::SetSelectedCursor() { SetCursorEntry(kCursorScale); }

Point3 ScaleTool::GetObjectPivot(Object& object) { return object.GetScalePivot(); }

std::unique_ptr<TransformObj> ScaleTool::CreateRecord(Object& object) {
  return std::unique_ptr<TransformObj>(object.NewScaleObj());
}

// The record holds the change from full size: a factor of 1.5 is stored as 0.5 on each axis. The
// first record has to be updated first, or the others take a stale factor.
void ScaleTool::UpdateRecord(TransformObj& record) {
  if (&record == records_.front().get()) currentFactor_ = FactorOfRise(WrappedDragRise());
  const float d = currentFactor_ - 1.0f;
  static_cast<ScaleObj&>(record).deltaScale = {d, d, d};
}

bool ScaleTool::EnterValues(std::vector<std::unique_ptr<TransformObj>>& records, int /*flags*/) {
  ScaleDlg dialog;
  if (dialog.DoModal() != ScaleDlg::kOk) return false;
  const float d = dialog.GetFactor() - 1.0f;
  for (const std::unique_ptr<TransformObj>& record : records) {
    static_cast<ScaleObj&>(*record).deltaScale = {d, d, d};
  }
  return true;
}

}  // namespace caldrix
