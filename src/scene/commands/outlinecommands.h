#pragma once

namespace caldrix {

class Scene;

// The outline commands of the Edit menu: outlines travel as ".shp" files in the custom shape
// folder and as outline text on the clipboard (the scene's "Shape" format). A loaded or
// pasted outline either makes a new object through the current tool (when it makes objects
// from outlines) or replaces the outlines of the selected objects in one command. Nothing
// happens unless Scene::CanLoadOutline or Scene::CanSaveOutline allows it. UI thread only.

// Load outline (1040): a ".shp" file from the library; each changed object keeps its centre.
void LoadOutline(Scene& scene);
// Save outline (1041): the selected object's outline (in sub-object mode its selected
// parts) to a file the user names inside "Shape\Custom\" of the custom-data folder.
void SaveOutline(Scene& scene);
// Copy outline (1087) to the clipboard.
void CopyOutline(Scene& scene);
// Paste outline (1088) from the clipboard; the outline keeps its stored coordinates. Data
// that is not an outline of this version is refused and changes nothing.
void PasteOutline(Scene& scene);

}  // namespace caldrix
