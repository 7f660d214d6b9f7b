/*
 * Ties the wall family's kinds to the parts of the program that create, draw and edit them, so
 * that those parts need to know only type ids and tool indices. For a kind this can mean an object
 * factory, one or more tools, a page over the tool's settings and a source of geometry for the
 * path tracer. What is attached here is a recipe: the tools and pages themselves are made later,
 * when one of the stored functions is called.
 */
#include "walls/registertypes.h"

#include <memory>

#include "accessories/accessorypathtrace.h"
#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "render/textures/texture.h"
#include "view/tools/toolmgr.h"
#include "walls/accent.h"
#include "walls/accentpage.h"
#include "walls/accentshape.h"
#include "walls/accentshapetool.h"
#include "walls/accentstrip.h"
#include "walls/accentstriptool.h"
#include "walls/edging.h"
#include "walls/edgingpage.h"
#include "walls/edgingtool.h"
#include "walls/fence.h"
#include "walls/fencegate.h"
#include "walls/fencegatepage.h"
#include "walls/fencegatetool.h"
#include "walls/fencepage.h"
#include "walls/fencetool.h"
#include "walls/guardrail.h"
#include "walls/guardrailpage.h"
#include "walls/guardrailtool.h"
#include "walls/panelfence.h"
#include "walls/panelfencegate.h"
#include "walls/panelfencepage.h"
#include "walls/panelfencetool.h"
#include "walls/retwall.h"
#include "walls/retwallcuttool.h"
#include "walls/retwallpage.h"
#include "walls/retwalltool.h"
#include "walls/rock.h"
#include "walls/rockborder.h"
#include "walls/rockborderpage.h"
#include "walls/rockbordertoggletool.h"
#include "walls/rockbordertool.h"
#include "walls/rockpage.h"
#include "walls/rocktool.h"

namespace caldrix {

void RegisterWalls(CreatorRegistry& registry) {
  // The registry is given the creator's address, not a copy, so a creator must outlive it;
  // GetCreatorRetWall, for one, returns a function-local static. Accent gets a factory alone, with
  // no tool or page of its own.
  registry.AttachFactory(Accent::TypeId, &GetCreatorAccent());
  registry.AttachFactory(AccentShape::TypeId, &GetCreatorAccentShape());
  // The lambdas capture nothing and pass on the index they are called with, so a tool is built
  // with the index it is asked for under. The return type is spelled out because make_unique gives
  // a pointer to the derived tool, while the factory hands out Tool.
  AttachToolFactory(AddAccentShapeTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddAccentShapeTool>(index);
  });
  // A creation page works on a list of settings rows and a type id instead of on selected objects,
  // so the page class needs the constructor that takes these two. The stated return type turns the
  // derived page pointer into PropDlg*.
  AttachCreationPage(AccentShape::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new AccentShapePropDlg(props, typeId);
  });
  registry.AttachFactory(AccentStrip::TypeId, &GetCreatorAccentStrip());
  AttachToolFactory(AddAccentStripTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddAccentStripTool>(index);
  });
  AttachCreationPage(AccentStrip::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new AccentStripPropDlg(props, typeId);
  });
  // The path tracer reaches this kind's geometry through its `model` accessor, given as a member
  // pointer; a kind whose accessor is renamed must be changed here too.
  RegisterPtObjectSource(RetWall::TypeId, MakeModelsPtSource(ModelOf(&RetWall::model)));
  registry.AttachFactory(RetWall::TypeId, &GetCreatorRetWall());
  AttachToolFactory(AddRetWallTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRetWallTool>(index);
  });
  // A second tool for the same kind: it has its own index, while the page below is attached once,
  // by type id.
  AttachToolFactory(RetWallCutTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<RetWallCutTool>(index);
  });
  AttachCreationPage(RetWall::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RetWallPropDlg(props, typeId);
  });
  RegisterPtObjectSource(Edging::TypeId, MakeModelsPtSource(ModelOf(&Edging::model)));
  registry.AttachFactory(Edging::TypeId, &GetCreatorEdging());
  AttachToolFactory(AddEdgingTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddEdgingTool>(index);
  });
  AttachCreationPage(Edging::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new EdgingPropDlg(props, typeId);
  });
  // Rocks use the accessory source, not the models source of the other kinds registered with the
  // path tracer here.
  RegisterPtObjectSource(Rock::TypeId, MakeAccessoryPtSource());
  registry.AttachFactory(Rock::TypeId, &GetCreatorRock());
  AttachToolFactory(AddRockTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRockTool>(index);
  });
  AttachCreationPage(Rock::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RockPropDlg(props, typeId);
  });
  RegisterPtObjectSource(RockBorder::TypeId, MakeModelsPtSource(ModelOf(&RockBorder::model)));
  registry.AttachFactory(RockBorder::TypeId, &GetCreatorRockBorder());
  AttachToolFactory(AddRockBorderTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddRockBorderTool>(index);
  });
  AttachCreationPage(RockBorder::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new RockBorderPropDlg(props, typeId);
  });
  // RockBorderTool is attached beside AddRockBorderTool under its own index, and no separate page
  // goes with it.
  AttachToolFactory(RockBorderTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<RockBorderTool>(index);
  });
  RegisterPtObjectSource(Guardrail::TypeId, MakeModelsPtSource(ModelOf(&Guardrail::model)));
  registry.AttachFactory(Guardrail::TypeId, &GetCreatorGuardrail());
  AttachToolFactory(AddGuardrailTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddGuardrailTool>(index);
  });
  AttachCreationPage(Guardrail::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new GuardrailPropDlg(props, typeId);
  });
  RegisterPtObjectSource(Fence::TypeId, MakeModelsPtSource(ModelOf(&Fence::model)));
  registry.AttachFactory(Fence::TypeId, &GetCreatorFence());
  AttachToolFactory(AddFenceTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddFenceTool>(index);
  });
  AttachCreationPage(Fence::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new FencePropDlg(props, typeId);
  });
  // Gates pass no model accessor, unlike the fences they hang in; PanelFenceGate is registered the
  // same way.
  RegisterPtObjectSource(FenceGate::TypeId, MakeModelsPtSource());
  registry.AttachFactory(FenceGate::TypeId, &GetCreatorFenceGate());
  AttachToolFactory(AddFenceGateTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddFenceGateTool>(index);
  });
  AttachCreationPage(FenceGate::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new FenceGatePropDlg(props, typeId);
  });
  RegisterPtObjectSource(PanelFence::TypeId, MakeModelsPtSource(ModelOf(&PanelFence::model)));
  registry.AttachFactory(PanelFence::TypeId, &GetCreatorPanelFence());
  // AddPanelFenceTool derives from AddFenceTool but declares its own kToolIndex, 27, which hides
  // the inherited one; without that it would be attached under the garden fence tool's index.
  AttachToolFactory(AddPanelFenceTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPanelFenceTool>(index);
  });
  AttachCreationPage(PanelFence::TypeId, [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
    return new PanelFencePropDlg(props, typeId);
  });
  RegisterPtObjectSource(PanelFenceGate::TypeId, MakeModelsPtSource());
  registry.AttachFactory(PanelFenceGate::TypeId, &GetCreatorPanelFenceGate());
  AttachToolFactory(AddPanelFenceGateTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPanelFenceGateTool>(index);
  });
  AttachCreationPage(PanelFenceGate::TypeId,
                     [](std::vector<Prop>* props, int32_t typeId) -> PropDlg* {
                       // This constructor is inherited: PanelFenceGatePropDlg takes over those of
                       // FenceGatePropDlg with a using declaration.
                       return new PanelFenceGatePropDlg(props, typeId);
                     });
}

}  // namespace caldrix
