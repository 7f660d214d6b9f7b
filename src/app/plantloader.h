#pragma once

namespace caldrix {

struct SubsystemHooks;

// The start-up and shut-down steps of the plants: the per-plant defaults read from their file
// at start-up; the plant model cache reaching the application's models and tree generator from
// the resource companions on, and emptied with the subsystems.
void AttachPlants(SubsystemHooks& hooks);

}  // namespace caldrix
