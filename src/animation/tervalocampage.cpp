#include "animation/tervalocampage.h"

#include <vector>

#include "animation/tervalocam.h"
#include "library/tervalocamwin.h"
#include "library/uitervalocam.h"
#include "render/device/renderpass.h"
#include "scene/scene.h"

namespace caldrix {

TervaloCamPropDlg::TervaloCamPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, TervaloCam::kEditPointsRow, TervaloCam::kPointTypeRow, -1) {}

TervaloCamPropDlg::TervaloCamPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, TervaloCam::kEditPointsRow, TervaloCam::kPointTypeRow,
                   -1) {}

std::vector<TervaloCam*> TervaloCamPropDlg::Tours() const {
  std::vector<TervaloCam*> tours;
  for (Object* object : selection())
    if (auto* tour = dynamic_cast<TervaloCam*>(object)) tours.push_back(tour);
  return tours;
}

void TervaloCamPropDlg::UpdatePreview(const std::vector<TervaloCam*>& tours, bool editing) {
  auto* row = dynamic_cast<UITervaloCam*>(FindControl(TervaloCam::kPreviewRow));
  if (!row) return;
  TervaloCamWin& view = row->view();
  if (tours.size() != 1) {
    view.ClearView();
    return;
  }
  TervaloCam& tour = *tours[0];
  const int32_t point = !tour.IsInChange() || editing ? tour.GetSelectedPointIndex() : -1;
  tour.SetCameraModelPose(point);
  RenderCamera camera;
  const int32_t frame = tour.PreviewView(point, camera.view);
  if (frame < 0) {
    view.ClearView();
    return;
  }
  camera.world = camera.view;
  camera.world.Invert();
  // The picture is drawn again only when the view changed.
  if (view.HasCamera() && view.index() == frame &&
      Matrix::Equals(view.camera.view, camera.view, 1e-5f))
    return;
  view.SetView(camera, frame);
}

void TervaloCamPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  if (isTemplate) return;
  const std::vector<TervaloCam*> tours = Tours();
  Scene* scene = DesignScene();
  const bool editing = scene && scene->GetSubObjectMode();
  bool pointsSelected = false;
  bool depth = false;
  bool travels = true;
  bool captionOn = false;
  for (TervaloCam* tour : tours) {
    if (!tour->path.selection.empty()) pointsSelected = true;
    if (tour->path.GetCommonPointData(TervaloCam::kDepthSlot) > 0.00001f) depth = true;
    const float transition = tour->path.GetCommonPointData(TervaloCam::kTransitionSlot);
    if (transition != 0.0f && transition != Shape::kNoPointValue) travels = false;
    for (const TourCaption* caption : tour->SelectedCaptions()) captionOn = captionOn || caption->enabled;
  }
  pointsSelected = editing && pointsSelected;
  UpdatePreview(tours, editing);
  ShowControls(editing, TervaloCam::kViewGroupRow, TervaloCam::kViewGroupRow);
  ShowControls(editing, TervaloCam::kHeightRow, TervaloCam::kPitchRow);
  ShowControls(editing, TervaloCam::kHoldRow, TervaloCam::kDepthRow);
  ShowControls(editing && depth, TervaloCam::kFocusStartRow, TervaloCam::kBlurRow);
  ShowControls(editing, TervaloCam::kCaptionGroupRow, TervaloCam::kCaptionShadowRow);
  ShowControls(!editing && tours.size() == 1, TervaloCam::kPreviewPositionRow,
                          TervaloCam::kPreviewPositionRow);
  EnableControls(pointsSelected, TervaloCam::kHeightRow, TervaloCam::kPitchRow);
  EnableControls(pointsSelected, TervaloCam::kHoldRow, TervaloCam::kBlurRow);
  EnableControls(pointsSelected && travels, TervaloCam::kSpeedRow, TervaloCam::kSpeedRow);
  EnableControls(pointsSelected && travels, TervaloCam::kAccelerateRow,
                 TervaloCam::kAccelerateRow);
  EnableControls(pointsSelected, TervaloCam::kCaptionOnRow, TervaloCam::kCaptionOnRow);
  EnableControls(pointsSelected && captionOn, TervaloCam::kCaptionTextRow,
                 TervaloCam::kCaptionShadowRow);
  if (layoutRequested) Layout();
}

}  // namespace caldrix
