#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the pool kinds and their tools.
void RegisterPools(CreatorRegistry& registry);

}  // namespace caldrix
