#pragma once

namespace caldrix {

class Scene;

// Cut and paste of whole objects (copy is Scene::CopySelection). UI thread only.

// Cut (57635): copies the selection to the clipboard and, when that worked, deletes the
// selected objects with the objects attached to them in one command.
void CutSelection(Scene& scene);
// Paste (57637, `moveIntoView` true: at least one grid step away and into the view) and
// paste in place (1072, false). Clipboard data that is not a selection file of this version
// is refused with a message; the scene is unchanged.
void PasteObjects(Scene& scene, bool moveIntoView);

}  // namespace caldrix
