#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the plant family: the Plant factory, its creation page, its path-tracer source
// and the plant tool.
void RegisterPlants(CreatorRegistry& registry);

}  // namespace caldrix
