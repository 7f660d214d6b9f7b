#include "drawing/registertypes.h"

#include <memory>

#include "drawing/cadarc.h"
#include "drawing/cadarcpage.h"
#include "drawing/cadcircle.h"
#include "drawing/cadcirclepage.h"
#include "drawing/cadcloud.h"
#include "drawing/cadcloudpage.h"
#include "drawing/cadcloudtool.h"
#include "drawing/cadcurve.h"
#include "drawing/cadellipse.h"
#include "drawing/cadellipsepage.h"
#include "drawing/cadline.h"
#include "drawing/cadpie.h"
#include "drawing/cadpiepage.h"
#include "drawing/cadrect.h"
#include "drawing/cadroundrect.h"
#include "drawing/cadshape.h"
#include "drawing/cadshapepage.h"
#include "drawing/cadshapetool.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

namespace {

template <class Page>
void AttachPage(int32_t typeId) {
  AttachCreationPage(typeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new Page(props, kind);
  });
}

}  // namespace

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
  for (const int32_t typeId :
       {CadShape::TypeId, CadLine::TypeId, CadCurve::TypeId, CadRect::TypeId, CadRoundRect::TypeId})
    AttachCreationPage(typeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
      return new CadShapePropDlg(props, kind);
    });
  AttachPage<CadArcPropDlg>(CadArc::TypeId);
  AttachPage<CadPiePropDlg>(CadPie::TypeId);
  AttachPage<CadCirclePropDlg>(CadCircle::TypeId);
  AttachPage<CadEllipsePropDlg>(CadEllipse::TypeId);
  AttachPage<CadCloudPropDlg>(CadCloud::TypeId);
}

}  // namespace caldrix
