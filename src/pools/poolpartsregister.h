#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the pool parts (walls, water areas, seats, stairs): their factories, creation
// tools, creation pages and path-tracer sources.
void RegisterPoolParts(CreatorRegistry& registry);

}  // namespace caldrix
