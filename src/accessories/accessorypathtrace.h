#pragma once

#include <memory>

namespace caldrix {

class PtObjectSource;

// What an accessory adds to a path-traced scene: its model's drawn meshes with their (custom)
// materials, as an object that casts shadows, and the lights of its model.
std::unique_ptr<PtObjectSource> MakeAccessoryPtSource();
// The same for sprinkler heads, whose watered area is an editing aid that pictures leave out.
std::unique_ptr<PtObjectSource> MakeSprinklerHeadPtSource();

}  // namespace caldrix
