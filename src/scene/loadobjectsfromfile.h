#pragma once

#include <string_view>
#include <vector>

namespace caldrix {

class Object;
class Scene;

// Reads the objects of a style or library file (a design-format file with a [SceneObjects]
// block) through the data-file manager and appends them to `objects`, owned by the caller and
// not in the scene. The file's "FileVersion" governs how they read (the scene's load version
// is set for the read and restored after). Terrain is never taken from such files. A file
// that cannot be opened shows error 6138 with its path and gives false. The design wizards
// read their results this way.
bool LoadObjectsFromFile(Scene& scene, std::string_view path, std::vector<Object*>& objects);

// The same for a design file held in memory (`bytes`, as the file holds them): appends the
// objects it can read to `objects`. A file cut short or damaged gives what stands before the
// damage; bytes that hold no design give nothing. Never shows a message. `scene` (may be null)
// keeps its load version. True when the bytes were read whole (no bytes at all count as a
// whole empty design); false for damaged bytes or without an object table.
bool LoadObjectsFromBytes(Scene* scene, std::string_view bytes, std::vector<Object*>& objects);

}  // namespace caldrix
