#pragma once

#include <cstddef>

namespace caldrix {

class App;
struct SubsystemHooks;

// Gives the plant model cache the application's models and tree generator. UI thread; called
// once the session has started.
void InstallPlantModels(App& app);
// Empties the plant model cache and releases the symbol renderer's targets, before the
// registries and the device go (at exit).
void ReleasePlants();
// The cache purge's plant step: the grown trees that no plant uses any more are let go, so
// that the model registry frees them at its next purge.
void PurgePlantModels();
// The idle step of the plants: the oldest plan symbol left for after the first frame is made
// (about a second on the software device). True when one was made: the view shows it at
// its next frame.
bool MakePendingPlantSymbol();
// The cards of far plants that the last frame asked for, made before the next frame; answers
// how many were made.
size_t MakePendingPlantCards();
// Every symbol left for later made now (before the batch jobs photograph the view).
void MakeAllPendingPlantSymbols();
// The start-up step of the plants: the per-plant defaults read from their file.
void AttachPlants(SubsystemHooks& hooks);

}  // namespace caldrix
