#pragma once

namespace caldrix {

struct SubsystemHooks;

// The grass map's start-up and shut-down steps: made for the "GrassQuality" setting on a
// device that can draw grass, released with the other subsystems.
void AttachGrass(SubsystemHooks& hooks);

}  // namespace caldrix
