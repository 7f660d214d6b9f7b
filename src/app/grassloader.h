#pragma once

namespace caldrix {

struct SubsystemHooks;

// The grass and snow maps' start-up and shut-down steps: the snow map is made at start-up, the
// grass map for the "GrassQuality" setting on a device that can draw grass; both are released
// with the other subsystems.
void AttachGrass(SubsystemHooks& hooks);

}  // namespace caldrix
