#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the road kinds (sidewalks, curbs, curb ramps), their tools and their pages.
void RegisterRoads(CreatorRegistry& registry);

}  // namespace caldrix
