#include "pools/registertypes.h"

#include <memory>

#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "pools/pool.h"
#include "pools/poolpartsregister.h"
#include "pools/pooltool.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterPools(CreatorRegistry& registry) {
  RegisterPtObjectSource(Pool::TypeId, MakeModelsPtSource(ModelOf(&Pool::model)));
  registry.AttachFactory(Pool::TypeId, &GetCreatorPool());
  AttachToolFactory(AddPoolTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPoolTool>(index);
  });
  RegisterPoolParts(registry);
}

}  // namespace caldrix
