/*
 * Makes the road kinds known to the rest of the program. Object creators, property pages and
 * path-tracer sources are entered under a kind's TypeId, while tools are entered under their own
 * kToolIndex. Only the creators go through `registry`; the other calls are free functions that do
 * not depend on it. The lambdas capture nothing and build a tool or page only when they are
 * called, so registration itself opens no page and starts no tool.
 */
#include "roads/registertypes.h"

#include <memory>

#include "accessories/accessorypathtrace.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "roads/curb.h"
#include "roads/curbramp.h"
#include "roads/curbramppage.h"
#include "roads/curbramptool.h"
#include "roads/curbtool.h"
#include "roads/road.h"
#include "roads/roadaccessory.h"
#include "roads/roadaccessorypage.h"
#include "roads/roadaccessorytool.h"
#include "roads/roaddecal.h"
#include "roads/roaddecalpage.h"
#include "roads/roaddecaltool.h"
#include "roads/roadstripe.h"
#include "roads/roadstripepage.h"
#include "roads/roadstripetool.h"
#include "roads/roadpage.h"
#include "roads/roadtool.h"
#include "roads/sidewalk.h"
#include "roads/sidewalkaddtool.h"
#include "roads/sidewalkpage.h"
#include "roads/sidewalktool.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

void RegisterRoads(CreatorRegistry& registry) {
  RegisterPtObjectSource(Sidewalk::TypeId, MakeModelsPtSource(ModelOf(&Sidewalk::model)));
  registry.AttachFactory(Sidewalk::TypeId, &GetCreatorSidewalk());
  // A page comes back as a bare pointer and nothing here deletes it, whereas the tool factories
  // below return a unique_ptr that carries ownership.
  AttachCreationPage(Sidewalk::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new SidewalkPropDlg(props, typeId);
  });
  // The curb's models are reached through the same member pointer as the sidewalk's,
  // Sidewalk::model.
  RegisterPtObjectSource(Curb::TypeId, MakeModelsPtSource(ModelOf(&Sidewalk::model)));
  registry.AttachFactory(Curb::TypeId, &GetCreatorCurb());
  // The index asked for is passed on to the constructor, so the tool carries the number it was
  // looked up by and not its default argument.
  AttachToolFactory(AddCurbTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCurbTool>(index);
  });
  AttachCreationPage(Curb::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new CurbPropDlg(props, typeId);
  });
  // A ramp gets a creator, a tool and a page here but no path-tracer source.
  registry.AttachFactory(CurbRamp::TypeId, &GetCreatorCurbRamp());
  AttachToolFactory(AddCurbRampTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddCurbRampTool>(index);
  });
  AttachCreationPage(CurbRamp::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new CurbRampPropDlg(props, typeId);
  });
  // A road's picture is its area's (on the ground) and its sidewalks' models.
  RegisterPtObjectSource(Road::TypeId, MakeModelsPtSource());
  // The registry receives the address of the creator. For the road that is a function-local
  // static, so the address stays good until the program exits.
  registry.AttachFactory(Road::TypeId, &GetCreatorRoad());
  AttachToolFactory(AddRoadTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRoadTool>(index);
  });
  AttachCreationPage(Road::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RoadPropDlg(props, typeId);
  });
  // Two separate tools deal with sidewalks, each under its own index; the sidewalk's creator and
  // page are attached at the top.
  AttachToolFactory(AddSidewalkTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddSidewalkTool>(index);
  });
  AttachToolFactory(SidewalkTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<SidewalkTool>(index);
  });
  RegisterPtObjectSource(RoadAccessory::TypeId, MakeAccessoryPtSource());
  registry.AttachFactory(RoadAccessory::TypeId, &GetCreatorRoadAccessory());
  AttachToolFactory(AddRoadAccessoryTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRoadAccessoryTool>(index);
  });
  AttachCreationPage(RoadAccessory::TypeId,
                     [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
                       return new RoadAccessoryPropDlg(props, typeId);
                     });
  // As with the curb ramp, no path-tracer source is entered for the decal.
  registry.AttachFactory(RoadDecal::TypeId, &GetCreatorRoadDecal());
  AttachToolFactory(AddRoadDecalTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRoadDecalTool>(index);
  });
  AttachCreationPage(RoadDecal::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RoadDecalPropDlg(props, typeId);
  });
  RegisterPtObjectSource(RoadStripe::TypeId, MakeModelsPtSource(ModelOf(&RoadStripe::model)));
  registry.AttachFactory(RoadStripe::TypeId, &GetCreatorRoadStripe());
  AttachToolFactory(AddRoadStripeTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRoadStripeTool>(index);
  });
  AttachCreationPage(RoadStripe::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RoadStripePropDlg(props, typeId);
  });
}

}  // namespace caldrix
