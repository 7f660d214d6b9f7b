/*
 * Feeds solids to the path tracer: the source adds an object's model to the scene, then the
 * object's own lights.
 */
#include "solids/solidpathtrace.h"

#include "models/modelpathtrace.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "solids/geomobj.h"

namespace caldrix {

namespace {

class SolidPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    // An object of another kind gives null here and adds nothing.
    auto* solid = dynamic_cast<GeomObj*>(&object);
    if (!solid) return;
    AddModel(solid->model(), solid, scene, kPtMaskObjects);
    solid->AddPathTracerLights(scene, 0, 0);
  }
};

}  // namespace

std::unique_ptr<PtObjectSource> MakeSolidPtSource() { return std::make_unique<SolidPtSource>(); }

}  // namespace caldrix
