#pragma once

#include <cstdint>
#include <vector>

#include "panels/materialsubpage.h"
#include "panels/propdlg.h"

namespace caldrix {

class Object;
class Scene;

// The base page of every object that holds an outline. To the plain panel it adds what all
// outline objects share: the toggle that switches the design's point-edit mode, the
// point-editing controls shown in that mode (the shape-options control and the curve
// commands), and the rows of the object's material and plan look. Each element is named by
// the property id of its row; -1 leaves it out, so a page with all five ids -1 is a plain
// panel. An id that names no row of the page is logged once and the element is absent.
//
// Pages of the outline kinds derive from it and replace the operations below: Create,
// ForwardToPlanLook, UpdateControls, ToggleEditPoints, GetEditPointsState and
// OnControlNotify. The panel's own refresh, view-change and button operations lead to them.
//
// The material and plan-look sub-pages come from the materials library (MaterialSubPage);
// without its maker their rows stay disabled (said once in the log) and notifications pass
// them by. The page reaches the design through the installed PanelHost; without one it is
// never in point-edit mode. UI thread only.
class ShapePropDlg : public PropDlg {
 public:
  // Over a creation tool's template (a template page); see PropDlg::ConstructForProps.
  ShapePropDlg(std::vector<Prop>* props, int32_t typeId, int32_t planLookId,
               int32_t objectMaterialId, int32_t editPointsId, int32_t shapeOptionsId,
               int32_t curveCmdsId);
  // Over the selected objects (an object page); see PropDlg::ConstructForObjects.
  ShapePropDlg(const std::vector<Object*>& selection, int32_t planLookId, int32_t objectMaterialId,
               int32_t editPointsId, int32_t shapeOptionsId, int32_t curveCmdsId);

  ~ShapePropDlg() override;

  // PropDlg::Create, then the material sub-pages over their rows (see the class comment).
  bool Create(platform::Wnd* parent, const platform::Rect& rect) override;
  // The view kind changed: with a plan-look row, the plan-look sub-page follows it and the
  // page refreshes and lays itself out again; otherwise nothing.
  virtual void ForwardToPlanLook(int32_t viewKind);
  // PropDlg::RefreshControls, then the point-editing elements: the edit-points toggle is
  // disabled on a template page and otherwise enabled when allowed and pressed in point-edit
  // mode. In point-edit mode the shape-options control is enabled when a point is selected
  // and the curve commands follow the point selection, both shown; outside it the
  // shape-options control is enabled and shown on template pages only, and the curve
  // commands are disabled and hidden. A row marked always hidden stays hidden; a control
  // shown or hidden asks for a new layout, and so does a sub-page that showed or hid rows.
  virtual void UpdateControls();
  // Switches the design's point-edit mode from the toggle's state (pressed: leave, up:
  // enter) and shows the new state on the toggle; nothing when editing is not allowed, the
  // page has no toggle or there is no design. The scene's selection processing then brings
  // the tools and the panel along.
  virtual void ToggleEditPoints();
  // Sets `allowed` to true and answers whether the design is in point-edit mode. Pages that
  // forbid point editing for some objects set `allowed` to false.
  virtual bool GetEditPointsState(bool& allowed);
  // A button-like control `id` was clicked: offered to the material sub-pages first; the
  // edit-points toggle switches point-edit mode.
  virtual void OnControlNotify(int32_t id);

  MaterialSubPage* planLook() const { return planLook_.get(); }
  MaterialSubPage* objectMaterial() const { return objectMaterial_.get(); }
  int32_t planLookId() const { return planLookId_; }
  int32_t objectMaterialId() const { return objectMaterialId_; }
  int32_t editPointsId() const { return editPointsId_; }
  int32_t shapeOptionsId() const { return shapeOptionsId_; }
  int32_t curveCmdsId() const { return curveCmdsId_; }

  // ---- PropDlg, leading to the operations above -------------------------------------------
  void RefreshControls() final { UpdateControls(); }
  void OnViewChanged(int32_t viewKind) final { ForwardToPlanLook(viewKind); }
  void OnButton(int32_t id) final { OnControlNotify(id); }

 protected:
  // The design the page edits, or null.
  static Scene* DesignScene();
  // The control of element `id`; null when the page leaves the element out (-1) or has no
  // row of that id (logged once per page kind and id).
  UIControl* ElementControl(int32_t id);

 private:
  // The row ids both public constructors keep, before they build the page.
  ShapePropDlg(int32_t planLookId, int32_t objectMaterialId, int32_t editPointsId,
               int32_t shapeOptionsId, int32_t curveCmdsId);

  // The row of a material sub-page that this build does not have: disabled, said once.
  void DisableMissingSubPage(int32_t id);

  std::unique_ptr<MaterialSubPage> objectMaterial_;
  std::unique_ptr<MaterialSubPage> planLook_;
  int32_t planLookId_;
  int32_t objectMaterialId_;
  int32_t editPointsId_;
  int32_t shapeOptionsId_;
  int32_t curveCmdsId_;
};

}  // namespace caldrix
