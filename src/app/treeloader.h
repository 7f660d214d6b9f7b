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

// Queues, for the background grower, the trees that new plants of the starter library's seeds
// ask for in the open design (the plant tool's own plant first); those in the tree cache
// already are left, so they grow once, at first start. Nothing without a grower. UI thread.
void QueueStarterTrees(App& app);
// Takes one tree the background grower has finished (builds it, writes its cache file): a
// piece of idle work. True when one was taken.
bool TakeGrownTree();

}  // namespace caldrix
