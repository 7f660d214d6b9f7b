/*
 * Fits the general outline page to clouds by passing it the ids of the cloud's material,
 * edit-points and curve-type rows, for a selection as for the template. Its own part is the
 * convert button, which runs an undoable command through the scene's host.
 */
#include "drawing/cadcloudpage.h"

#include <memory>

#include "drawing/cadcloud.h"
#include "drawing/cadcloudtoshapecmd.h"
#include "scene/scene.h"
#include "scene/scenehost.h"

namespace caldrix {

CadCloudPropDlg::CadCloudPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, CadCloud::kMaterialProp, CadCloud::kEditPointsProp,
                   CadCloud::kCurveTypeProp, -1) {}

CadCloudPropDlg::CadCloudPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, CadCloud::kMaterialProp, CadCloud::kEditPointsProp,
                   CadCloud::kCurveTypeProp, -1) {}

void CadCloudPropDlg::OnControlNotify(int32_t id) {
  ShapePropDlg::OnControlNotify(id);
  Scene* scene = DesignScene();
  if (id == CadCloud::kToShapeProp && scene) {
    std::vector<Object*> selected;
    // The selection is read from the scene when the button is pressed; with nothing selected no
    // command is run.
    scene->GetSelectedObjects(selected, false);
    if (!selected.empty())
      scene->Host().ExecuteCommand(std::make_unique<CadCloudToShapeCmd>(*scene, selected));
  }
  UpdateControls();
}

}  // namespace caldrix
