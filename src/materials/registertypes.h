#pragma once

namespace caldrix {

// Attaches the materials library to the program: the material services of the mesh
// builders, the model reader and the mesh shaders, the texture describer of the materials
// list and the material sub-pages of the outline pages. Called once at start-up, before a
// design is opened; UnregisterMaterials detaches them at shut-down. UI thread only.
void RegisterMaterials();
void UnregisterMaterials();

}  // namespace caldrix
