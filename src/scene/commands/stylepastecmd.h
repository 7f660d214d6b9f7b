#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

class Cmd;
class Object;
class Scene;

// Moves objects that are not in the design yet by `offset`; an object whose host is among
// them moves with its host.
void MoveLooseObjects(const std::vector<Object*>& objects, const Point3& offset);

// The design wizards' command: reads the objects of style file `path` (a file of ready-made
// objects), rebuilds them, moves them so the centre of their box lies over `target` in x and
// z (and at `target.y` too when `centreHeight`; otherwise they keep their heights) and wraps
// them in one paste named by string `nameString` that selects them, whose undo removes them
// and selects the earlier selection again. An object whose host is among them moves with its
// host. Null when the file cannot be read (its error has been shown then) or holds nothing.
std::unique_ptr<Cmd> MakeStylePasteCmd(Scene& scene, std::string_view path, const Point3& target,
                                       bool centreHeight, int32_t nameString);

}  // namespace caldrix
