#include "walls/registertypes.h"

#include <memory>

#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "render/textures/texture.h"
#include "view/tools/toolmgr.h"
#include "walls/fence.h"
#include "walls/fencegate.h"
#include "walls/fencegatepage.h"
#include "walls/fencegatetool.h"
#include "walls/fencepage.h"
#include "walls/fencetool.h"
#include "walls/retwall.h"
#include "walls/retwallcuttool.h"
#include "walls/retwallpage.h"
#include "walls/retwalltool.h"

namespace caldrix {

void RegisterWalls(CreatorRegistry& registry) {
  RegisterPtObjectSource(RetWall::TypeId, MakeModelsPtSource(ModelOf(&RetWall::model)));
  registry.AttachFactory(RetWall::TypeId, &GetCreatorRetWall());
  AttachToolFactory(AddRetWallTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRetWallTool>(index);
  });
  AttachToolFactory(RetWallCutTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<RetWallCutTool>(index);
  });
  AttachCreationPage(RetWall::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RetWallPropDlg(props, typeId);
  });
  RegisterPtObjectSource(Fence::TypeId, MakeModelsPtSource(ModelOf(&Fence::model)));
  registry.AttachFactory(Fence::TypeId, &GetCreatorFence());
  AttachToolFactory(AddFenceTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddFenceTool>(index);
  });
  AttachCreationPage(Fence::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new FencePropDlg(props, typeId);
  });
  RegisterPtObjectSource(FenceGate::TypeId, MakeModelsPtSource());
  registry.AttachFactory(FenceGate::TypeId, &GetCreatorFenceGate());
  AttachToolFactory(AddFenceGateTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddFenceGateTool>(index);
  });
  AttachCreationPage(FenceGate::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new FenceGatePropDlg(props, typeId);
  });
}

}  // namespace caldrix
