#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// How a design's content reaches a path-traced scene without the renderer knowing any object
// family. The scene library registers the open design as a `PtSceneSource`; while it visits
// the design's objects it asks the `PtObjectSource` registered for each object's type, so a
// family (models, plants, terrain ...) adds its own geometry from its own folder by registering
// one in its registration function. Everything here runs on the UI thread.

namespace caldrix {

class Object;
class PtScene;
class RenderProgress;

// One contributor to a path-traced scene.
class PtSceneSource {
 public:
  virtual ~PtSceneSource();
  // Adds its meshes, materials and lights to `scene` during `PtScene::Build`. False when the
  // progress reported a cancel; the build stops there.
  virtual bool AddToScene(PtScene& scene, RenderProgress* progress) = 0;
};

// What the objects of one type add to a path-traced scene.
class PtObjectSource {
 public:
  virtual ~PtObjectSource();
  // Adds what `object` shows (it is not hidden) to `scene`.
  virtual void AddObject(Object& object, PtScene& scene) = 0;
};

// Registers a source (not owned; it unregisters before it goes). `PtScene::Build` asks the
// sources in the order they were registered; registering one twice has no effect.
void RegisterPtSceneSource(PtSceneSource* source);
void UnregisterPtSceneSource(PtSceneSource* source);
const std::vector<PtSceneSource*>& PtSceneSources();

// The source of one object type (owned by the registry); a later one replaces it, null
// removes it. Objects of a type without one add their meshes' lights themselves
// (`Object::AddPathTracerLights`).
void RegisterPtObjectSource(int32_t typeId, std::unique_ptr<PtObjectSource> source);
PtObjectSource* FindPtObjectSource(int32_t typeId);

}  // namespace caldrix
