#include "drawing/registertypes.h"

#include <memory>

#include "drawing/cadarc.h"
#include "drawing/cadcircle.h"
#include "drawing/cadcloud.h"
#include "drawing/cadcloudpage.h"
#include "drawing/cadcloudtool.h"
#include "drawing/cadcurve.h"
#include "drawing/cadellipse.h"
#include "drawing/cadline.h"
#include "drawing/cadpie.h"
#include "drawing/cadrect.h"
#include "drawing/cadroundrect.h"
#include "drawing/cadshape.h"
#include "drawing/cadshapepage.h"
#include "drawing/cadshapetool.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterDrawing(CreatorRegistry& registry) {
  registry.AttachFactory(CadShape::TypeId, &GetCreatorCadShape());
  registry.AttachFactory(CadLine::TypeId, &GetCreatorCadLine());
  registry.AttachFactory(CadCurve::TypeId, &GetCreatorCadCurve());
  registry.AttachFactory(CadArc::TypeId, &GetCreatorCadArc());
  registry.AttachFactory(CadPie::TypeId, &GetCreatorCadPie());
  registry.AttachFactory(CadCircle::TypeId, &GetCreatorCadCircle());
  registry.AttachFactory(CadEllipse::TypeId, &GetCreatorCadEllipse());
  registry.AttachFactory(CadRect::TypeId, &GetCreatorCadRect());
  registry.AttachFactory(CadRoundRect::TypeId, &GetCreatorCadRoundRect());
  registry.AttachFactory(CadCloud::TypeId, &GetCreatorCadCloud());
  // The named kinds' own tools are not built yet: their palette commands stay grayed, and
  // their pages wait for them.
  AttachToolFactory(AddCadShapeTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadShapeTool>(index);
  });
  AttachToolFactory(AddCadCloudTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadCloudTool>(index);
  });
  // The creation pages of the tools there are; the named kinds' pages (CadArcPropDlg ...)
  // come with their tools.
  AttachCreationPage(CadShape::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadShapePropDlg(props, kind);
  });
  AttachCreationPage(CadCloud::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadCloudPropDlg(props, kind);
  });
}

}  // namespace caldrix
