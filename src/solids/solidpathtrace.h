#pragma once

#include <memory>

namespace caldrix {

class PtObjectSource;

// What a solid adds to a path-traced scene: its built model's meshes with its material, as an
// object that casts shadows, where the solid stands.
std::unique_ptr<PtObjectSource> MakeSolidPtSource();

}  // namespace caldrix
