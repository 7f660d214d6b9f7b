/*
 * Connects the terrain kinds to the registries that create them: object factories by type id,
 * creation pages by type id and tools by tool index. Nothing is built here apart from the path
 * tracing source of the terrain. Objects, pages and tools are made later, when a registry calls
 * the stored function.
 */
#include "terrain/registertypes.h"

#include <memory>

#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "terrain/addregiontool.h"
#include "terrain/heightpainter.h"
#include "terrain/heightpainteraddtool.h"
#include "terrain/heightpainterpage.h"
#include "terrain/heightpainterregion.h"
#include "terrain/heightpaintertool.h"
#include "terrain/pathgrader.h"
#include "terrain/pathgraderpage.h"
#include "terrain/pathgradertool.h"
#include "terrain/region.h"
#include "terrain/regionbordertool.h"
#include "terrain/regionpage.h"
#include "terrain/slope.h"
#include "terrain/slopepage.h"
#include "terrain/slopetool.h"
#include "terrain/terrain.h"
#include "terrain/terrainpathtrace.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterTerrain(CreatorRegistry& registry) {
  // The registry receives the creator's address and not a copy, so each creator has to outlive it.
  registry.AttachFactory(Terrain::TypeId, &GetCreatorTerrain());
  // Of the kinds here, only the terrain also registers a source for the path tracer.
  RegisterPtObjectSource(Terrain::TypeId, MakeTerrainPtSource());
  registry.AttachFactory(Region::TypeId, &GetCreatorRegion());
  // The lambda captures nothing and passes on the index it is called with. Ownership of the tool
  // goes to the caller through the unique_ptr.
  AttachToolFactory(AddRegionTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRegionTool>(index);
  });
  registry.AttachFactory(Slope::TypeId, &GetCreatorSlope());
  // Page factories return a plain pointer made with new, so the caller takes over the page. This
  // page edits the property rows handed in and no selected objects.
  AttachCreationPage(Slope::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new SlopePropDlg(props, typeId);
  });
  registry.AttachFactory(PathGrader::TypeId, &GetCreatorPathGrader());
  AttachCreationPage(PathGrader::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PathGraderPropDlg(props, typeId);
  });
  AttachToolFactory(AddPathGraderTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPathGraderTool>(index);
  });
  AttachToolFactory(AddSlopeTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddSlopeTool>(index);
  });
  AttachToolFactory(RegionBorderTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<RegionBorderTool>(index);
  });
  AttachCreationPage(Region::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RegionPropDlg(props, typeId);
  });
  registry.AttachFactory(HeightPainter::TypeId, &GetCreatorHeightPainter());
  // This kind gets a factory only; no creation page or tool is attached for it here.
  registry.AttachFactory(HeightPainterRegion::TypeId, &GetCreatorHeightPainterRegion());
  AttachCreationPage(HeightPainter::TypeId,
                     [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
                       return new HeightPainterPropDlg(props, typeId);
                     });
  AttachToolFactory(AddHeightPainterTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddHeightPainterTool>(index);
  });
  AttachToolFactory(HeightPainterTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<HeightPainterTool>(index);
  });
}

}  // namespace caldrix
