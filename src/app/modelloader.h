#pragma once

namespace caldrix {

class App;

// Gives the application's model cache the model library: files read into `Model` resources
// (the default model standing in for a missing one), instances that share their source's
// geometry, empty built models; and gives the model library the cache and the clock its
// levels of detail fade by. UI thread; called once the session has started.
void InstallModelLoader(App& app);

}  // namespace caldrix
