#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the building kinds (houses), their tools and their render sources.
void RegisterBuildings(CreatorRegistry& registry);

}  // namespace caldrix
