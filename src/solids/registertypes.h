#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the parametric solids to the program: the factories of the solid base, the box,
// the cylinder, the extrusion and the lathe, their creation tools and the pages those tools show.
// Called once at start-up, before the tool manager is made. UI thread only.
void RegisterSolids(CreatorRegistry& registry);

}  // namespace caldrix
