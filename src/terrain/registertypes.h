#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the factories of the terrain library's kinds (the terrain, ground regions) and
// its tools; before the tool manager is made.
void RegisterTerrain(CreatorRegistry& registry);

}  // namespace caldrix
