#include "annotation/registertypes.h"

#include <memory>

#include "annotation/arrowshapes.h"
#include "annotation/caddim.h"
#include "annotation/caddimpage.h"
#include "annotation/caddimtool.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterAnnotation(CreatorRegistry& registry) {
  registry.AttachFactory(CadDim::TypeId, &GetCreatorCadDim());
  AttachToolFactory(AddCadDimTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCadDimTool>(index);
  });
  AttachCreationPage(CadDim::TypeId, [](std::vector<Prop>* props, int32_t kind) -> PropDlg* {
    return new CadDimPropDlg(props, kind);
  });
}

void CreateArrowShapes() { ArrowShapes::Create(); }

void ReleaseArrowShapes() { ArrowShapes::Release(); }

}  // namespace caldrix
