#include "terrain/registertypes.h"

#include <memory>

#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "terrain/addregiontool.h"
#include "terrain/region.h"
#include "terrain/regionbordertool.h"
#include "terrain/regionpage.h"
#include "terrain/terrain.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterTerrain(CreatorRegistry& registry) {
  registry.AttachFactory(Terrain::TypeId, &GetCreatorTerrain());
  registry.AttachFactory(Region::TypeId, &GetCreatorRegion());
  AttachToolFactory(AddRegionTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRegionTool>(index);
  });
  AttachToolFactory(RegionBorderTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<RegionBorderTool>(index);
  });
  AttachCreationPage(Region::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RegionPropDlg(props, typeId);
  });
}

}  // namespace caldrix
