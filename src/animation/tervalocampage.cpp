/*
 * Keeps the tour page in step with the selection, the point-editing mode and the view-editing
 * tool. UpdateControls gathers what the selected tours have in common, refreshes the preview
 * strip, then shows and enables rows by id range. OnControlNotify switches the tool on or off and
 * passes previous and next to StepPoint, which moves the sub-object selection that the tool
 * follows. The strip paints later through a picture source that holds only the tour's handle.
 */
#include "animation/tervalocampage.h"

#include <memory>
#include <vector>

#include "animation/tervalocam.h"
#include "animation/tourtransition.h"
#include "foundation/curves/subobjectid.h"
#include "panels/uitoggle.h"
#include "library/tervalocamwin.h"
#include "library/uitervalocam.h"
#include "objects/objecttable.h"
#include "render/device/renderpass.h"
#include "scene/scene.h"
#include "view/tools/editviewtool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

TervaloCamPropDlg::TervaloCamPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, TervaloCam::kEditPointsRow, TervaloCam::kPointTypeRow, -1) {}

TervaloCamPropDlg::TervaloCamPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, TervaloCam::kEditPointsRow, TervaloCam::kPointTypeRow,
                   -1) {}

namespace {

// Null when there is no tool manager or another tool is current, so callers can use the result
// both as a test and as the tool.
EditViewTool* CurrentViewEditTool() {
  ToolMgr* tools = FindViewToolMgr();
  return tools && tools->currentIndex() == EditViewTool::kToolIndex
             ? dynamic_cast<EditViewTool*>(tools->currentTool())
             : nullptr;
}

// The strip's pictures of one tour, found again by its handle at every paint (the tour may be
// gone by then); the targets stay while the strip keeps its size.
class TourStripPictures final : public TourPictureSource {
 public:
  explicit TourStripPictures(const TervaloCam& tour) : tour_(tour.handle) {}
  platform::Image RenderPicture(int width, int height, int index) override {
    ObjectTable* table = GetObjectTable();
    auto* tour = table ? dynamic_cast<TervaloCam*>(table->ResolveObject(tour_)) : nullptr;
    if (!tour) return {};
    PanelHost* host = GetPanelHost();
    Scene* scene = host ? host->GetScene() : nullptr;
    // The mode is read at each paint, so a strip set up before point editing began still paints
    // the right kind of view.
    return tour->RenderPreview(targets_, width, height, index,
                               scene && scene->GetSubObjectMode());
  }

 private:
  ObjectRef tour_;
  std::unique_ptr<TransitionTargets> targets_;
};

}  // namespace

// Objects that are not tours are dropped, so the result can be shorter than the selection;
// StepPoint therefore checks both sizes.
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
  // Outside point editing, a tour in change gets -1 instead of its selected stop; the same value
  // poses the camera model and picks the previewed view.
  const int32_t point = !tour.IsInChange() || editing ? tour.GetSelectedPointIndex() : -1;
  tour.SetCameraModelPose(point);
  RenderCamera camera;
  const int32_t frame = tour.PreviewView(point, camera.view);
  if (frame < 0) {
    view.ClearView();
    return;
  }
  // PreviewView fills in the view matrix, and its inverse is the camera's own placement in the
  // world.
  camera.world = camera.view;
  camera.world.Invert();
  // Drawn again at every refresh: a caption, an hour or the design may have changed while the
  // camera stayed.
  view.SetView(std::make_shared<TourStripPictures>(tour), camera, frame);
}

void TervaloCamPropDlg::UpdateControls() {
  // The base class goes first so that the show and enable calls below have the last word on the
  // rows they touch.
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
    // One tour with a transition other than 0 turns speed and starting off for the whole page; a
    // tour without a point value has no say.
    if (transition != 0.0f && transition != Shape::kNoPointValue) travels = false;
    for (const TourCaption* caption : tour->SelectedCaptions()) captionOn = captionOn || caption->enabled;
  }
  const bool following = editing && tours.size() == 1 && CurrentViewEditTool();
  // While the tool looks through a stop, the point rows are locked, even though stops are still
  // selected.
  pointsSelected = editing && pointsSelected && !following;
  UpdatePreview(tours, editing);
  if (auto* view = dynamic_cast<UIToggle*>(FindControl(TervaloCam::kViewToggleRow)))
    view->SetState(CurrentViewEditTool() ? 1 : 0);
  ShowControls(editing, TervaloCam::kViewToggleRow, TervaloCam::kNextPointRow);
  const bool onePoint = tours.size() == 1 && tours[0]->GetSelectedPointIndex() >= 0;
  // The toggle stays enabled while following even with no stop selected, so the tool can still be
  // left.
  EnableControls(onePoint || following, TervaloCam::kViewToggleRow, TervaloCam::kViewToggleRow);
  EnableControls(following, TervaloCam::kPreviousPointRow, TervaloCam::kNextPointRow);
  if (following) {
    EnableControls(false, TervaloCam::kEditPointsRow, TervaloCam::kEditPointsRow);
    EnableControls(false, TervaloCam::kPointTypeRow, TervaloCam::kPointTypeRow);
  }
  ShowControls(editing, TervaloCam::kViewGroupRow, TervaloCam::kViewGroupRow);
  ShowControls(editing, TervaloCam::kHeightRow, TervaloCam::kPitchRow);
  ShowControls(editing, TervaloCam::kHoldRow, TervaloCam::kDepthRow);
  ShowControls(editing && depth, TervaloCam::kFocusStartRow, TervaloCam::kBlurRow);
  ShowControls(editing, TervaloCam::kCaptionGroupRow, TervaloCam::kCaptionShadowRow);
  ShowControls(!editing && tours.size() == 1, TervaloCam::kPreviewPositionRow,
                          TervaloCam::kPreviewPositionRow);
  EnableControls(pointsSelected, TervaloCam::kHeightRow, TervaloCam::kPitchRow);
  EnableControls(pointsSelected, TervaloCam::kHoldRow, TervaloCam::kBlurRow);
  // Must come after the wider range above: for a row inside that range, the last call decides.
  EnableControls(pointsSelected && travels, TervaloCam::kSpeedRow, TervaloCam::kSpeedRow);
  EnableControls(pointsSelected && travels, TervaloCam::kAccelerateRow,
                 TervaloCam::kAccelerateRow);
  EnableControls(pointsSelected, TervaloCam::kCaptionOnRow, TervaloCam::kCaptionOnRow);
  EnableControls(pointsSelected && captionOn, TervaloCam::kCaptionTextRow,
                 TervaloCam::kCaptionShadowRow);
  if (layoutRequested) Layout();
}

void TervaloCamPropDlg::OnControlNotify(int32_t id) {
  if (!isTemplate && id == TervaloCam::kViewToggleRow) {
    auto* view = dynamic_cast<UIToggle*>(FindControl(TervaloCam::kViewToggleRow));
    if (view) {
      // The old state is read before anything changes and drives both calls below: from 0 the
      // toggle goes to 1 and the view-editing tool starts, from 1 it goes to 0 and the default
      // tool returns.
      const bool pressed = view->state() == 1;
      if (Scene* scene = DesignScene()) scene->SetSubObjectMode(true);
      view->SetState(pressed ? 0 : 1);
      if (ToolMgr* tools = FindViewToolMgr())
        tools->SetTool(pressed ? ToolMgr::kDefaultTool : EditViewTool::kToolIndex,
                       pressed ? 1 : 0);
    }
  } else if (id == TervaloCam::kPreviousPointRow || id == TervaloCam::kNextPointRow) {
    StepPoint(id == TervaloCam::kNextPointRow ? 1 : -1);
  }
  ShapePropDlg::OnControlNotify(id);
}

void TervaloCamPropDlg::StepPoint(int step) {
  const std::vector<TervaloCam*> tours = Tours();
  Scene* scene = DesignScene();
  if (tours.size() != 1 || selection().size() != 1 || !scene || !scene->GetSubObjectMode()) return;
  TervaloCam& tour = *tours[0];
  EditViewTool* tool = CurrentViewEditTool();
  // The tool may be editing another tour, and its key index would then mean nothing for this one.
  if (tour.IsInChange() || !tool || tool->editedObject() != &tour) return;
  // Committed before the selection moves, while the tool is still on the stop that was edited.
  tool->CommitKeyEdit();
  const int32_t current = tool->keyIndex();
  const CurvePointList* points = tour.Points();
  if (current < 0 || !points || points->empty()) return;
  const auto count = static_cast<int32_t>(points->size());
  int32_t next = current + step;
  // With 5 stops, a step of 1 from stop 4 gives 5 and wraps to 0, and a step of -1 from stop 0
  // gives -1 and wraps to 4. A single stop steps to itself.
  if (next < 0) next = count - 1;
  if (next >= count) next = 0;
  // The old selection has to be copied before it is cleared, because the undo record below is made
  // from it.
  std::vector<SubObjectEntry> kept;
  scene->GetSelectedSubObjects(kept);
  scene->ClearSubSelection(nullptr);
  tour.SelectSubObject(SubObjectId::Make(static_cast<int>(next), 0, tour.path.shapeIndex), true);
  scene->RecordSubSelectionChange(kept);
  tool->SelectKey();
}

}  // namespace caldrix
