/*
 * Plugs six kinds of water object, from ponds to jumping jets, into the program's registries.
 * Every kind goes through the same four steps: a scene source for the path tracer, a creator, a
 * tool factory and a creation page. Only the creator passes through the registry argument; the
 * other three steps are free functions that do not receive it. No tool or page is built here,
 * since the lambdas run only when one is asked for.
 */
#include "water/registertypes.h"

#include <memory>

#include "accessories/accessorypathtrace.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"
#include "water/fountain.h"
#include "water/fountainpage.h"
#include "water/fountaintool.h"
#include "water/pond.h"
#include "water/pondpage.h"
#include "water/stream.h"
#include "water/streampage.h"
#include "water/watercurtain.h"
#include "water/watercurtainpage.h"
#include "water/watercurtaintool.h"
#include "water/jumpingjet.h"
#include "water/jumpingjetpage.h"
#include "water/jumpingjettool.h"
#include "water/waterfall.h"
#include "water/waterfallpage.h"
#include "water/waterfalltool.h"
#include "water/watertools.h"

namespace caldrix {

void RegisterWater(CreatorRegistry& registry) {
  // Ponds, streams and water curtains hand their geometry to the path tracer through the models
  // source, waterfalls, fountains and jumping jets through the accessory source.
  RegisterPtObjectSource(Pond::TypeId, MakeModelsPtSource());
  registry.AttachFactory(Pond::TypeId, &GetCreatorPond());
  // Tools are keyed by their own tool index, not by the type id that keys the other three steps.
  // The lambda passes the index it is called with on to the tool, and the caller owns the result.
  AttachToolFactory(AddPondTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPondTool>(index);
  });
  // The page comes back as a raw pointer from new and the lambda keeps no copy, so its disposal is
  // up to whoever receives it.
  AttachCreationPage(Pond::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PondPropDlg(props, typeId);
  });
  RegisterPtObjectSource(Stream::TypeId, MakeModelsPtSource());
  registry.AttachFactory(Stream::TypeId, &GetCreatorStream());
  AttachToolFactory(AddStreamTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddStreamTool>(index);
  });
  AttachCreationPage(Stream::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new StreamPropDlg(props, typeId);
  });
  RegisterPtObjectSource(Waterfall::TypeId, MakeAccessoryPtSource());
  registry.AttachFactory(Waterfall::TypeId, &GetCreatorWaterfall());
  AttachToolFactory(AddWaterfallTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddWaterfallTool>(index);
  });
  AttachCreationPage(Waterfall::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new WaterfallPropDlg(props, typeId);
  });
  RegisterPtObjectSource(Fountain::TypeId, MakeAccessoryPtSource());
  registry.AttachFactory(Fountain::TypeId, &GetCreatorFountain());
  AttachToolFactory(AddFountainTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddFountainTool>(index);
  });
  AttachCreationPage(Fountain::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new FountainPropDlg(props, typeId);
  });
  RegisterPtObjectSource(WaterCurtain::TypeId, MakeModelsPtSource());
  registry.AttachFactory(WaterCurtain::TypeId, &GetCreatorWaterCurtain());
  AttachToolFactory(AddWaterCurtainTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddWaterCurtainTool>(index);
  });
  AttachCreationPage(WaterCurtain::TypeId,
                     [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
                       return new WaterCurtainPropDlg(props, typeId);
                     });
  RegisterPtObjectSource(JumpingJet::TypeId, MakeAccessoryPtSource());
  registry.AttachFactory(JumpingJet::TypeId, &GetCreatorJumpingJet());
  AttachToolFactory(AddJumpingJetTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddJumpingJetTool>(index);
  });
  AttachCreationPage(JumpingJet::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new JumpingJetPropDlg(props, typeId);
  });
}

}  // namespace caldrix
