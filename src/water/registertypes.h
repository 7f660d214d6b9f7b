#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the water kinds (ponds, streams), their tools and their pages.
void RegisterWater(CreatorRegistry& registry);

}  // namespace caldrix
