#pragma once

namespace caldrix {

class CreatorRegistry;

// Attaches the lights family to the program: the factories of the garden and street lights,
// their pages over the tools' settings, the light tools (the palette's light and street-light
// buttons). Called once at start-up, after the accessories, before the tool manager is made.
// UI thread only.
void RegisterLights(CreatorRegistry& registry);

}  // namespace caldrix
