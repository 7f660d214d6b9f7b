#pragma once

namespace caldrix {

class App;
struct SubsystemHooks;

// Gives the application's tree-seed cache the seed reader (a seed asked for before its file
// was found is read again). UI thread; called once the session has started.
void InstallTreeSeedLoader(App& app);
// The start-up and shut-down steps of the tree generator: its leaf form library and tube
// rings are made with the resource companions and released with the subsystems.
void AttachTreeGenerator(SubsystemHooks& hooks);

}  // namespace caldrix
