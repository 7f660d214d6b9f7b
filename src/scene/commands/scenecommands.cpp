/*
 * Maps menu command ids to functions that act on the open design. Each table entry pairs an id
 * with a plain function pointer taking the DesignFile, and RunSceneCommand looks the id up and
 * calls it. The small adapters above the table bring functions with other parameters to that one
 * signature. Commands built from the selection may come back null, in which case nothing reaches
 * the scene's host.
 */
#include "scene/commands/scenecommands.h"

#include <array>
#include <memory>
#include <utility>

#include "platform/input.h"
#include "scene/commands/booleancmd.h"
#include "scene/commands/changeupdateprioritycmd.h"
#include "scene/commands/clipboardcommands.h"
#include "scene/commands/editcommands.h"
#include "scene/commands/joincmd.h"
#include "scene/commands/outlinecommands.h"
#include "scene/commands/splitcmd.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// The target function is a template argument, so each instantiation is an ordinary function whose
// address fits SceneCommand::run without any stored state.
template <void (*Run)(Scene&)>
void OnScene(DesignFile& design) {
  Run(design.scene());
}

// Id repeats the id of the table entry, since run receives the design alone; the two numbers in an
// entry have to be changed together.
template <int32_t Mode, int32_t Id>
void Align(DesignFile& design) {
  AlignSelection(design.scene(), Mode, Id);
}

template <int32_t Id>
void Arrange(DesignFile& design) {
  ChangeRenderOrderOfSelection(design.scene(), Id);
}

// Files `command` when the selection gave one; a refused selection files nothing.
template <typename Command>
void ExecuteIfAny(Scene& scene, std::unique_ptr<Command> command) {
  // Ownership passes to the host here; the factories return null when there is nothing to do.
  if (command) scene.Host().ExecuteCommand(std::move(command));
}

// Terrain-sculpting order: no step when every or no sculpting object is selected.
template <bool SendToBack>
void TerrainPriority(DesignFile& design) {
  ExecuteIfAny(design.scene(), ChangeTopologyPriorityCmd::FromCommand(design.scene(), SendToBack));
}

void SplitAtPoint(DesignFile& design) {
  ExecuteIfAny(design.scene(), SplitCmd::FromSelection(design.scene()));
}

// Outline booleans: Ctrl held keeps the second operand (and the first of an intersection).
template <int32_t Operation, int32_t Id>
void CombineOutlines(DesignFile& design) {
  // The key is read when the command runs, so Ctrl counts only if it is down at that moment.
  BooleanSelectedOutlines(design.scene(), Operation, Id,
                          platform::IsKeyDown(platform::Vk::kControl));
}

void JoinAtPoints(DesignFile& design) {
  ExecuteIfAny(design.scene(), JoinCmd::FromSelection(design.scene()));
}

// Insert points belongs to point editing; outside it the command does nothing.
void ToggleInsertPoints(DesignFile& design) {
  Scene& scene = design.scene();
  if (scene.SubObjectMode()) scene.SetInsertPointsMode(!scene.InsertPointsMode());
}

// Lambdas in this table must stay without captures, or they no longer convert to the function
// pointer. Ids should be unique, because the lookup stops at the first match.
constexpr std::array kCommands = {
    SceneCommand{1004, [](DesignFile& d) { d.scene().DeleteSelection(); }},
    SceneCommand{9967, [](DesignFile& d) { d.scene().EditPoints(); }},
    SceneCommand{1082, [](DesignFile& d) { d.scene().SetSubObjectMode(false); }},
    SceneCommand{1084, ToggleInsertPoints},
    SceneCommand{1083, SplitAtPoint},
    SceneCommand{1085, JoinAtPoints},
    SceneCommand{1010, TerrainPriority<false>},
    SceneCommand{1011, TerrainPriority<true>},
    SceneCommand{1040, OnScene<LoadOutline>},
    SceneCommand{1041, OnScene<SaveOutline>},
    SceneCommand{1087, OnScene<CopyOutline>},
    SceneCommand{1088, OnScene<PasteOutline>},
    SceneCommand{1005, OnScene<GroupSelection>},
    SceneCommand{1012, OnScene<UngroupSelection>},
    SceneCommand{1052, OnScene<BreakSymbols>},
    SceneCommand{1006, [](DesignFile& d) { SelectAllObjects(d.scene(), true); }},
    SceneCommand{1007, [](DesignFile& d) { SelectAllObjects(d.scene(), false); }},
    SceneCommand{1064, OnScene<SelectSimilar>},
    SceneCommand{1065, OnScene<SelectPlants>},
    SceneCommand{1074, Align<0, 1074>},
    SceneCommand{1075, Align<1, 1075>},
    SceneCommand{1076, Align<2, 1076>},
    SceneCommand{1077, Align<3, 1077>},
    SceneCommand{1078, Align<4, 1078>},
    SceneCommand{1079, Align<5, 1079>},
    SceneCommand{1080, Align<6, 1080>},
    SceneCommand{1081, Align<7, 1081>},
    SceneCommand{1003, Arrange<1003>},
    SceneCommand{1008, Arrange<1008>},
    SceneCommand{1060, Arrange<1060>},
    SceneCommand{1061, Arrange<1061>},
    SceneCommand{1073, MirrorDesign},
    SceneCommand{57634, [](DesignFile& d) { d.scene().CopySelection(); }},
    SceneCommand{57635, OnScene<CutSelection>},
    SceneCommand{57637, [](DesignFile& d) { PasteObjects(d.scene(), true); }},
    SceneCommand{1072, [](DesignFile& d) { PasteObjects(d.scene(), false); }},
    SceneCommand{1239, CombineOutlines<0, 1239>},
    SceneCommand{1240, CombineOutlines<1, 1240>},
    SceneCommand{1241, CombineOutlines<2, 1241>},
};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const SceneCommand> SceneCommands() { return kCommands; }

// True means that the id was found and its function called, not that the design changed: 1084
// outside point editing still returns true.
bool RunSceneCommand(DesignFile& design, int32_t id) {
  for (const SceneCommand& command : kCommands) {
    if (command.id == id) {
      command.run(design);
      return true;
    }
  }
  return false;
}

}  // namespace caldrix
