/*
 * Connects the pool objects to the generic parts of the program in one pass. Pool, PoolDecking,
 * PoolLight and PoolAccessory are each given a path-tracer source, a creator and a creation page,
 * all keyed by the class's TypeId, while tools are keyed by their kToolIndex. The lambdas build
 * nothing here: a tool or dialog comes into being when its factory is called.
 */
#include "pools/registertypes.h"

#include <memory>

#include "accessories/accessorypathtrace.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "pools/pool.h"
#include "pools/poolaccessory.h"
#include "pools/poolaccessorytools.h"
#include "pools/pooldecking.h"
#include "pools/pooldeckingpage.h"
#include "pools/pooldeckingtool.h"
#include "pools/pooledgetools.h"
#include "pools/poolpage.h"
#include "pools/poollight.h"
#include "pools/poolpartsregister.h"
#include "pools/pooltool.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterPools(CreatorRegistry& registry) {
  // The source is given a pointer to the member `model`, so it can find the model in whichever
  // pool it is handed.
  RegisterPtObjectSource(Pool::TypeId, MakeModelsPtSource(ModelOf(&Pool::model)));
  registry.AttachFactory(Pool::TypeId, &GetCreatorPool());
  // The return type is spelled out because deduction would give a unique_ptr to the derived tool
  // instead of to Tool.
  AttachToolFactory(AddPoolTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPoolTool>(index);
  });
  RegisterPtObjectSource(PoolDecking::TypeId, MakeModelsPtSource(ModelOf(&PoolDecking::model)));
  registry.AttachFactory(PoolDecking::TypeId, &GetCreatorPoolDecking());
  AttachToolFactory(AddPoolDeckingTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPoolDeckingTool>(index);
  });
  // Page factories return a raw pointer that nothing here keeps, so ownership leaves with it,
  // unlike the tools' unique_ptr.
  AttachCreationPage(PoolDecking::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PoolDeckingPropDlg(props, typeId);
  });
  // The index is ignored: this tool and the next take no constructor argument.
  AttachToolFactory(PoolCopingTool::kToolIndex, [](int) -> std::unique_ptr<Tool> {
    return std::make_unique<PoolCopingTool>();
  });
  AttachToolFactory(PoolNegEdgeTool::kToolIndex, [](int) -> std::unique_ptr<Tool> {
    return std::make_unique<PoolNegEdgeTool>();
  });
  AttachCreationPage(Pool::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PoolPropDlg(props, typeId);
  });
  RegisterPoolParts(registry);
  RegisterPtObjectSource(PoolLight::TypeId, MakeAccessoryPtSource());
  registry.AttachFactory(PoolLight::TypeId, &GetCreatorPoolLight());
  AttachCreationPage(PoolLight::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PoolLightPropDlg(props, typeId);
  });
  AttachToolFactory(AddPoolLightTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPoolLightTool>(index);
  });
  RegisterPtObjectSource(PoolAccessory::TypeId, MakeAccessoryPtSource());
  registry.AttachFactory(PoolAccessory::TypeId, &GetCreatorPoolAccessory());
  AttachCreationPage(PoolAccessory::TypeId,
                     [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
                       return new PoolAccessoryPropDlg(props, typeId);
                     });
  AttachToolFactory(AddPoolAccessoryTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPoolAccessoryTool>(index);
  });
}

}  // namespace caldrix
