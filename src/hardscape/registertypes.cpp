/*
 * Makes each of the seven hardscape kinds known to the program with four entries: a source for
 * path-traced pictures, an object factory, a creation tool and a creation page. The tool is filed
 * under its kToolIndex, the other three under the kind's TypeId. Only the object factories go into
 * the registry passed in; the rest go through free functions that are not given it. Tools and
 * pages are made by lambdas when asked for, so registration builds none of them.
 */
#include "hardscape/registertypes.h"

#include <memory>

#include "hardscape/path.h"
#include "hardscape/pathpage.h"
#include "hardscape/pathstairs.h"
#include "hardscape/pathstairspage.h"
#include "hardscape/pathstairstool.h"
#include "hardscape/pathtool.h"
#include "hardscape/patio.h"
#include "hardscape/patiopage.h"
#include "hardscape/patiostairs.h"
#include "hardscape/patiostairspage.h"
#include "hardscape/patiostairstool.h"
#include "hardscape/patiotool.h"
#include "hardscape/ramp.h"
#include "hardscape/ramppage.h"
#include "hardscape/ramptool.h"
#include "hardscape/stoneedging.h"
#include "hardscape/stoneedgingpage.h"
#include "hardscape/stoneedgingtool.h"
#include "hardscape/stonepath.h"
#include "hardscape/stonepathpage.h"
#include "hardscape/stonepathtool.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

// The registry is handed the address of a creator, so each creator must outlive it; StoneEdging's
// is a function-local static and lasts until the program ends. A further kind needs all four
// entries here, under a TypeId and a tool index of its own.
void RegisterHardscape(CreatorRegistry& registry) {
  // Path-traced pictures show the built surfaces, slabs, flights and stones; a path's ground
  // area comes with the terrain's baked tiles.
  RegisterPtObjectSource(Path::TypeId, MakeModelsPtSource(ModelOf(&Path::surfaceModel)));
  RegisterPtObjectSource(Patio::TypeId, MakeModelsPtSource(ModelOf(&Patio::model)));
  RegisterPtObjectSource(PatioStairs::TypeId, MakeModelsPtSource(ModelOf(&PatioStairs::model)));
  // A flight's model is reached through GetStairsModel, where the patio and its stairs use model.
  RegisterPtObjectSource(PathStairs::TypeId,
                         MakeModelsPtSource(ModelOf(&PathStairs::GetStairsModel)));
  // No accessor is passed for the ramp, so the source's default way of finding models applies.
  RegisterPtObjectSource(Ramp::TypeId, MakeModelsPtSource());
  // Both stone kinds share StoneObject's accessor, so their entries differ just in the TypeId.
  for (const int32_t typeId : {StoneEdging::TypeId, StonePath::TypeId})
    RegisterPtObjectSource(typeId, MakeModelsPtSource(ModelOf(&StoneObject::model)));
  registry.AttachFactory(Path::TypeId, &GetCreatorPath());
  // The index asked for goes on to the tool's constructor, and the caller owns the new tool
  // through the unique_ptr.
  AttachToolFactory(AddPathTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPathTool>(index);
  });
  registry.AttachFactory(Patio::TypeId, &GetCreatorPatio());
  AttachToolFactory(AddPatioTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPatioTool>(index);
  });
  // The page comes back as a plain pointer from new, so its ownership leaves this lambda with the
  // return value.
  AttachCreationPage(Patio::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PatioPropDlg(props, typeId);
  });
  AttachCreationPage(Path::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PathPropDlg(props, typeId);
  });
  registry.AttachFactory(Ramp::TypeId, &GetCreatorRamp());
  AttachToolFactory(AddRampTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRampTool>(index);
  });
  AttachCreationPage(Ramp::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RampPropDlg(props, typeId);
  });
  registry.AttachFactory(PathStairs::TypeId, &GetCreatorPathStairs());
  AttachToolFactory(AddPathStairsTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPathStairsTool>(index);
  });
  AttachCreationPage(PathStairs::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PathStairsPropDlg(props, typeId);
  });
  registry.AttachFactory(PatioStairs::TypeId, &GetCreatorPatioStairs());
  AttachToolFactory(AddPatioStairsTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPatioStairsTool>(index);
  });
  AttachCreationPage(PatioStairs::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PatioStairsPropDlg(props, typeId);
  });
  registry.AttachFactory(StoneEdging::TypeId, &GetCreatorStoneEdging());
  AttachToolFactory(AddStoneEdgingTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddStoneEdgingTool>(index);
  });
  AttachCreationPage(StoneEdging::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new StoneEdgingPropDlg(props, typeId);
  });
  registry.AttachFactory(StonePath::TypeId, &GetCreatorStonePath());
  AttachToolFactory(AddStonePathTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddStonePathTool>(index);
  });
  AttachCreationPage(StonePath::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new StonePathPropDlg(props, typeId);
  });
}

}  // namespace caldrix
