#pragma once

namespace caldrix {

namespace platform {
class Menu;
}

class Scene;
class UndoList;

// Sets the items of the point-editing menu (the popup of menu 8310) for the scene's point
// editing: the undo and redo texts, the check marks of the current tool (`toolIndex`), of
// point editing and of insert points, and which commands apply to the selected points and
// objects (delete, deselect, split, join, rounding, bevel and the outline commands).
void PreparePointEditMenu(platform::Menu& menu, Scene& scene, const UndoList& undo, int toolIndex);

}  // namespace caldrix
