#pragma once

namespace caldrix {

struct SubsystemHooks;

// The start-up and shut-down steps of the lights: the colour-temperature table is filled
// before any design is opened; the light profiles made from profile files go with the
// subsystems, before the texture cache.
void AttachLights(SubsystemHooks& hooks);
// Light profiles in the library browser and on the light pages are previewed as the pool of
// light they throw; installed once the preview cache exists.
void InstallLightPreviews();

}  // namespace caldrix
