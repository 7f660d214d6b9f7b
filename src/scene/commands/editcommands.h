#pragma once

#include <cstdint>

namespace caldrix {

class DesignFile;
class Scene;

// The Edit and Arrange menus' commands on the objects of the open design. Each looks at the
// scene's selection and files one undoable command through the scene host (selection
// commands one selection step, none when the selection did not change); a command whose
// preconditions fail does nothing and shows nothing. UI thread only.

// Group (1005): the selected top-level objects saved with the design, when two or more.
void GroupSelection(Scene& scene);
// Ungroup (1012): the selected top-level groups.
void UngroupSelection(Scene& scene);
// Break symbol (1052): each selected plan symbol is replaced by its parts.
void BreakSymbols(Scene& scene);

// Select all (1006, true) and deselect all (1007, false); in sub-object mode the points of
// the selected objects. Select all takes every visible, unlocked object that is neither a
// system object nor a group.
void SelectAllObjects(Scene& scene, bool select);
// Select similar (1064): every visible, unlocked object of the kind and library item (file
// name without folder and extension, case ignored) of a selected one.
void SelectSimilar(Scene& scene);
// Select plants (1065): the plant search dialog, then every plant that matches its filter.
void SelectPlants(Scene& scene);
// Select by type: every visible, unlocked object of `typeId`.
// The last three ask (message 1809) whether matching objects that are in groups are selected
// too; top-level matches are selected at once.
void SelectByType(Scene& scene, int32_t typeId);

// Align and distribute (1074..1081): mode 0 left, 1 horizontal centres, 2 right, 3 top,
// 4 vertical centres, 5 bottom, 6 distribute horizontally, 7 vertically; one transform
// command named by `commandId`. Grouped objects move by their outermost group's box; an
// object whose host is selected too moves with its host only. Needs two objects.
void AlignSelection(Scene& scene, int32_t mode, int32_t commandId);
// Drawing order (1003 front, 1008 back, 1060 forward, 1061 backward): the first render class
// whose selected objects really move.
void ChangeRenderOrderOfSelection(Scene& scene, int32_t commandId);

// Mirror the entire design (1073) about the middle of the drawing's width: x becomes
// 2h - x. It cannot be undone, so it asks first (message 7150; a modified design is offered
// a save) and empties the undo list.
void MirrorDesign(DesignFile& design);
// After an environment settings change: notification 6 to every object and the render
// device's environment caches.
void RefreshEnvironment(Scene& scene);

}  // namespace caldrix
