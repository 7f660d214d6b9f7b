/*
 * Connects the solid kinds and the text to the rest of the program. RegisterSolids hands the
 * passed registry a creator per type id, and through free functions it attaches path-tracer
 * sources and creation pages by type id and tools by tool index. The lambdas build a tool or a
 * page only when they are called, so no tool or dialog is made here. A kind takes part only in the
 * tables it is entered in, each entry being separate from the others.
 */
#include "solids/registertypes.h"

#include <memory>

#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "solids/boxobj.h"
#include "solids/boxpage.h"
#include "solids/boxtool.h"
#include "solids/custommodel.h"
#include "solids/cylinder.h"
#include "solids/cylinderpage.h"
#include "solids/cylindertool.h"
#include "solids/extrusion.h"
#include "solids/extrusionpage.h"
#include "solids/extrusiontool.h"
#include "solids/lathe.h"
#include "solids/lathepage.h"
#include "solids/lathetool.h"
#include "solids/loft.h"
#include "solids/loftpage.h"
#include "solids/lofttool.h"
#include "solids/textobj.h"
#include "solids/textpage.h"
#include "solids/texttool.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterSolids(CreatorRegistry& registry) {
  registry.AttachFactory(GeomObj::TypeId, &GetCreatorGeomObj());
  registry.AttachFactory(BoxObj::TypeId, &GetCreatorBoxObj());
  registry.AttachFactory(Cylinder::TypeId, &GetCreatorCylinder());
  registry.AttachFactory(Extrusion::TypeId, &GetCreatorExtrusion());
  registry.AttachFactory(Lathe::TypeId, &GetCreatorLathe());
  registry.AttachFactory(Loft::TypeId, &GetCreatorLoft());
  // Like the solid base, the custom model gets a creator here but no tool, creation page or
  // path-tracer source.
  registry.AttachFactory(CustomModel::TypeId, &GetCreatorCustomModel());
  // Path-traced pictures show the solids as the view does.
  for (const int32_t typeId :
       {BoxObj::TypeId, Cylinder::TypeId, Extrusion::TypeId, Lathe::TypeId, Loft::TypeId})
    RegisterPtObjectSource(typeId, MakeModelsPtSource());
  // The lambda passes on the index it is called with and captures nothing, so it depends on no
  // state of this function after the return.
  AttachToolFactory(AddBoxTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddBoxTool>(index);
  });
  AttachToolFactory(AddCylinderTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCylinderTool>(index);
  });
  AttachToolFactory(AddExtrusionTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddExtrusionTool>(index);
  });
  // The page goes out as a raw pointer that is neither kept nor deleted here, and the property
  // list is passed through to the dialog untouched.
  AttachCreationPage(Extrusion::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new ExtrusionPropDlg(props, typeId);
  });
  AttachToolFactory(AddLatheTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddLatheTool>(index);
  });
  AttachCreationPage(Lathe::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new LathePropDlg(props, typeId);
  });
  AttachToolFactory(AddLoftTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddLoftTool>(index);
  });
  AttachCreationPage(Loft::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new LoftPropDlg(props, typeId);
  });
  AttachCreationPage(BoxObj::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new BoxPropDlg(props, typeId);
  });
  // The address stays valid until the program ends, because GetCreatorText returns a
  // function-local static.
  registry.AttachFactory(Text::TypeId, &GetCreatorText());
  AttachToolFactory(AddTextTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddTextTool>(index);
  });
  AttachCreationPage(Text::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new TextPropDlg(props, typeId);
  });
  AttachCreationPage(Cylinder::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new CylinderPropDlg(props, typeId);
  });
}

}  // namespace caldrix
