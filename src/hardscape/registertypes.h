#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the hardscape kinds (paths, patios, ramps), their creation tools and their pages.
void RegisterHardscape(CreatorRegistry& registry);

}  // namespace caldrix
