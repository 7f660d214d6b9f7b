/*
 * Keeps two process-wide registries for path-traced scenes: an ordered list of scene sources it
 * only points to, and a map from object type to a source it owns.
 */
#include "render/pathtracer/scene/ptscenesource.h"

#include <algorithm>
#include <map>

namespace caldrix {

namespace {

std::vector<PtSceneSource*>& SceneSources() {
  // Built on the first call, so registering works even from another file's static initialisers.
  static std::vector<PtSceneSource*> sources;
  return sources;
}

std::map<int32_t, std::unique_ptr<PtObjectSource>>& ObjectSources() {
  static std::map<int32_t, std::unique_ptr<PtObjectSource>> sources;
  return sources;
}

}  // namespace

PtSceneSource::~PtSceneSource() = default;
PtObjectSource::~PtObjectSource() = default;

void RegisterPtSceneSource(PtSceneSource* source) {
  std::vector<PtSceneSource*>& sources = SceneSources();
  if (source && std::find(sources.begin(), sources.end(), source) == sources.end())
    sources.push_back(source);
}

void UnregisterPtSceneSource(PtSceneSource* source) { std::erase(SceneSources(), source); }

const std::vector<PtSceneSource*>& PtSceneSources() { return SceneSources(); }

void RegisterPtObjectSource(int32_t typeId, std::unique_ptr<PtObjectSource> source) {
  if (source) {
    // Destroys the source held for this type before, so a pointer from FindPtObjectSource must not
    // be kept across a registration.
    ObjectSources()[typeId] = std::move(source);
  } else {
    ObjectSources().erase(typeId);
  }
}

PtObjectSource* FindPtObjectSource(int32_t typeId) {
  auto& sources = ObjectSources();
  const auto found = sources.find(typeId);
  return found == sources.end() ? nullptr : found->second.get();
}

}  // namespace caldrix
