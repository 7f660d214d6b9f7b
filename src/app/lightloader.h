#pragma once

namespace caldrix {

struct SubsystemHooks;

// The start-up and shut-down steps of the lights: the colour-temperature table is filled
// before any design is opened; the light profiles made from profile files go with the
// subsystems, before the texture cache.
void AttachLights(SubsystemHooks& hooks);

}  // namespace caldrix
