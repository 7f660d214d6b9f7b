#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the wall kinds (retaining walls), their tools and their pages.
void RegisterWalls(CreatorRegistry& registry);

}  // namespace caldrix
