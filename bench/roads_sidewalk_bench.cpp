// The rebuild of a sidewalk 1000 feet long with its rounded curb and 20 curb ramps on graded
// ground (a slope with gentle waves, every vertex laid on it), with the starter pieces: the
// cross-sections stretched along the winding line, the joints and their decals, the ramp
// openings. The first build is checked (every ramp opens the walk, joints along it) before
// the rebuilds are timed; the counters give the sections, joints and triangles of one build.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchmain.h"
#include "foundation/surfaceheight.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "roads/curbramp.h"
#include "roads/registertypes.h"
#include "roads/sidewalk.h"
#include "roads/sidewalkpiecemodel.h"
#include "roads/sidewalkpieces.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

constexpr float kWalkLength = 12000.0f;
constexpr int kRamps = 20;

class GradedGround : public SurfaceHeightSource {
 public:
  bool PickSurfaceHeight(float x, float z, uint32_t /*mask*/, float* height) const override {
    *height = 0.02f * x + 8.0f * std::sin(z / 300.0f) + 4.0f * std::sin(x / 900.0f);
    return true;
  }
};

struct WalkScene {
  CreatorRegistry registry;
  ObjectTable* table = nullptr;
  Sidewalk* walk = nullptr;
  GradedGround ground;
};

size_t CountTriangles(Sidewalk& walk) {
  std::vector<Mesh*> meshes;
  walk.model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  size_t triangles = 0;
  for (const Mesh* mesh : meshes) triangles += mesh->Geometry().indices.size() / 3;
  return triangles;
}

WalkScene& Scene() {
  static WalkScene* scene = [] {
    auto* s = new WalkScene;
    RegisterObjectTypes(s->registry);
    RegisterRoads(s->registry);
    BuildPropTemplates(s->registry);
    s->table = new ObjectTable(s->registry);
    SetObjectTable(s->table);
    SetSurfaceHeightSource(&s->ground);
    Model pieces("Sidewalk");
    BuildSidewalkPieceModel(pieces);
    if (GetSidewalkPieceTable().LoadFromModel(pieces) != 0) std::abort();
    s->walk = dynamic_cast<Sidewalk*>(s->table->CreateObject(Sidewalk::TypeId));
    if (!s->walk) std::abort();
    std::vector<Point3> points;
    for (float x = 0.0f; x <= kWalkLength; x += 120.0f)
      points.push_back({x, 0.0f, 600.0f * std::sin(x / 1800.0f)});
    s->walk->SetupFromPoints(points, std::vector<int32_t>(points.size(), 0), false,
                             GetPropTemplate(Sidewalk::TypeId));
    // Joint textures of their own (no data library here), so that the decals are built.
    auto* joint = new Texture("joint", 0);
    s->walk->jointTexture.Set(joint);
    s->walk->falseJointTexture.Set(joint);
    s->walk->curbJointTexture.Set(joint);
    s->walk->Update();
    for (int i = 0; i < kRamps; ++i) {
      auto* ramp = dynamic_cast<CurbRamp*>(s->table->CreateObject(CurbRamp::TypeId));
      if (!ramp) std::abort();
      ramp->width = 48.0f;
      const float x = 300.0f + static_cast<float>(i) * (kWalkLength - 600.0f) / (kRamps - 1);
      const std::vector<Object*> only{s->walk};
      ramp->AttachNearest({x, 0.0f, 600.0f * std::sin(x / 1800.0f)}, nullptr, 9999999.0f, &only);
      if (!ramp->GetHost()) std::abort();
      ramp->Update();
    }
    s->walk->Update();
    std::vector<RampStart> starts;
    s->walk->rampMgr.GetRampStarts(starts);
    if (starts.size() != kRamps || s->walk->joints.size() < 100 || !s->walk->decalsPart)
      std::abort();
    return s;
  }();
  return *scene;
}

void SidewalkRebuildCaldrix(benchmark::State& state) {
  Sidewalk& walk = *Scene().walk;
  for (auto _ : state) {
    walk.MarkDirty(Object::kDirtyFull);
    walk.Update();
    benchmark::DoNotOptimize(walk.joints.size());
  }
  state.counters["sections"] = static_cast<double>(walk.sectionCount);
  state.counters["joints"] = static_cast<double>(walk.joints.size());
  state.counters["triangles"] = static_cast<double>(CountTriangles(walk));
}
BENCHMARK(SidewalkRebuildCaldrix)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  caldrix::Sidewalk& walk = *caldrix::Scene().walk;
  std::printf("1000-ft sidewalk with curb and %d ramps: %d sections, %zu joints, %zu triangles\n",
              caldrix::kRamps, walk.sectionCount, walk.joints.size(),
              caldrix::CountTriangles(walk));
  return caldrix::bench::Main(argc, argv);
}
