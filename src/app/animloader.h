#pragma once

namespace caldrix {

class App;
struct SubsystemHooks;

// Gives the application's animation cache the clip reader (the default clip standing in for
// one that cannot be read) and gives the clips the cache and the animation clock. UI thread;
// called once the session has started.
void InstallAnimLoader(App& app);
// The characters' clip library: made with the resource companions (it lists the clip files
// then) and released with the subsystems.
void AttachAnimSetLibrary(SubsystemHooks& hooks);

}  // namespace caldrix
