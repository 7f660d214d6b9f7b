#pragma once

namespace caldrix {

class App;
struct SubsystemHooks;

// Gives the plant model cache the application's models and tree generator. UI thread; called
// once the session has started.
void InstallPlantModels(App& app);
// Empties the plant model cache and releases the symbol renderer's targets, before the
// registries and the device go (at exit).
void ReleasePlants();
// The start-up step of the plants: the per-plant defaults read from their file.
void AttachPlants(SubsystemHooks& hooks);

}  // namespace caldrix
