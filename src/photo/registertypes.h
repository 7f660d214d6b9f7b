#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the photo design to the program: the factories of the photo objects and their
// creation tools (the photo toolbar's buttons). Called once at start-up, after the other
// families, before the tool manager is made. UI thread only.
void RegisterPhoto(CreatorRegistry& registry);

}  // namespace caldrix
