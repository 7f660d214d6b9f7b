/*
 * Plugs the pool part types into the rest of the program under their type ids and tool indexes.
 * The object factories go to the registry passed in, while the tools, creation pages and
 * path-tracer sources go through free functions outside it. Tools and pages are registered as
 * small lambdas, so a tool or dialog is built when its lambda is called and not during
 * registration.
 */
#include "pools/poolpartsregister.h"

#include <memory>

#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "pools/poolpartpage.h"
#include "pools/poolparttool.h"
#include "pools/poolseat.h"
#include "pools/poolstairs.h"
#include "pools/poolwall.h"
#include "pools/poolwallpage.h"
#include "pools/poolwalltool.h"
#include "pools/poolwater.h"
#include "pools/poolwaterpage.h"
#include "pools/poolwatertool.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterPoolParts(CreatorRegistry& registry) {
  // The path tracer reaches the wall's geometry through a pointer to the model member, so renaming
  // or retyping that member affects this line too.
  RegisterPtObjectSource(PoolWall::TypeId, MakeModelsPtSource(ModelOf(&PoolWall::model)));
  // The registry gets the address of the creator object, which therefore has to outlive its use
  // there.
  registry.AttachFactory(PoolWall::TypeId, &GetCreatorPoolWall());
  AttachToolFactory(AddPoolWallTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPoolWallTool>(index);
  });
  // The dialog is created with new and returned as a bare base pointer, so whoever calls the
  // lambda takes charge of it.
  AttachCreationPage(PoolWall::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PoolWallPropDlg(props, typeId);
  });
  registry.AttachFactory(PoolWater::TypeId, &GetCreatorPoolWater());
  AttachToolFactory(AddPoolWaterTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPoolWaterTool>(index);
  });
  AttachCreationPage(PoolWater::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PoolWaterPropDlg(props, typeId);
  });
  RegisterPtObjectSource(PoolSeat::TypeId, MakeModelsPtSource(ModelOf(&PoolSeat::model)));
  registry.AttachFactory(PoolSeat::TypeId, &GetCreatorPoolSeat());
  AttachToolFactory(AddPoolSeatTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPoolSeatTool>(index);
  });
  AttachCreationPage(PoolSeat::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PoolSeatPropDlg(props, typeId);
  });
  RegisterPtObjectSource(PoolStairs::TypeId, MakeModelsPtSource(ModelOf(&PoolStairs::model)));
  registry.AttachFactory(PoolStairs::TypeId, &GetCreatorPoolStairs());
  AttachToolFactory(AddPoolStairsTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPoolStairsTool>(index);
  });
  AttachCreationPage(PoolStairs::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PoolStairsPropDlg(props, typeId);
  });
}

}  // namespace caldrix
