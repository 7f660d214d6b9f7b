// The rebuild of a road after a change of its sidewalk width: a twenty-sided road about 200
// feet across with sidewalks and a rounded curb on every edge (one closed sidewalk) and ten
// curb ramps on its edges, on graded ground, with the starter pieces. The first build is
// checked (one sidewalk, every ramp copied onto it) before the rebuilds are timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchmain.h"
#include "foundation/surfaceheight.h"
#include "models/model.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "roads/curbramp.h"
#include "roads/registertypes.h"
#include "roads/road.h"
#include "roads/sidewalk.h"
#include "roads/sidewalkpiecemodel.h"
#include "roads/sidewalkpieces.h"

namespace caldrix {
namespace {

constexpr int kEdges = 20;
constexpr int kRamps = 10;
constexpr float kRadius = 1200.0f;

class GradedGround : public SurfaceHeightSource {
 public:
  bool PickSurfaceHeight(float x, float z, uint32_t /*mask*/, float* height) const override {
    *height = 0.01f * x + 6.0f * std::sin(z / 300.0f);
    return true;
  }
};

struct RoadScene {
  CreatorRegistry registry;
  ObjectTable* table = nullptr;
  Road* road = nullptr;
  GradedGround ground;
};

Point3 OnCircle(float angle) { return {kRadius * std::cos(angle), 0.0f, kRadius * std::sin(angle)}; }

RoadScene& Scene() {
  static RoadScene* scene = [] {
    auto* s = new RoadScene;
    RegisterObjectTypes(s->registry);
    RegisterRoads(s->registry);
    BuildPropTemplates(s->registry);
    s->table = new ObjectTable(s->registry);
    SetObjectTable(s->table);
    SetSurfaceHeightSource(&s->ground);
    Model pieces("Sidewalk");
    BuildSidewalkPieceModel(pieces);
    if (GetSidewalkPieceTable().LoadFromModel(pieces) != 0) std::abort();
    s->road = dynamic_cast<Road*>(s->table->CreateObject(Road::TypeId));
    if (!s->road) std::abort();
    std::vector<Point3> points;
    for (int i = 0; i < kEdges; ++i)
      points.push_back(OnCircle(6.2831853f * static_cast<float>(i) / kEdges));
    s->road->InitFromOutline(points, std::vector<int32_t>(points.size(), 0),
                             GetPropTemplate(Road::TypeId));
    s->road->shape.SetPointData(Road::kSidewalkSlot, 1.0f, true);
    s->road->Update();
    for (int i = 0; i < kRamps; ++i) {
      auto* ramp = dynamic_cast<CurbRamp*>(s->table->CreateObject(CurbRamp::TypeId));
      if (!ramp) std::abort();
      ramp->width = 48.0f;
      const std::vector<Object*> only{s->road};
      // Halfway along every other edge.
      const float angle = 6.2831853f * (2.0f * static_cast<float>(i) + 0.5f) / kEdges;
      ramp->AttachNearest(OnCircle(angle) * std::cos(3.14159265f / kEdges), nullptr, 9999999.0f,
                          &only);
      if (!ramp->GetHost()) std::abort();
      ramp->Update();
    }
    s->road->MarkDirty(Object::kDirtyFull);
    s->road->Update();
    return s;
  }();
  return *scene;
}

size_t RampCopies(Road& road) {
  std::vector<RampStart> starts;
  if (road.Sidewalks().empty()) return 0;
  road.Sidewalks()[0]->rampMgr.GetRampStarts(starts);
  return starts.size();
}

void RoadRebuildAfterWidthChange(benchmark::State& state) {
  Road& road = *Scene().road;
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    road.SetProp(Road::kWidthRow, wide ? "72" : "60", nullptr);
    road.Update();
    // The deleted sidewalks of the last build go as the frame tick would send them.
    Scene().table->FlushDeletes();
    benchmark::DoNotOptimize(road.Sidewalks().size());
  }
  state.counters["sidewalks"] = static_cast<double>(road.Sidewalks().size());
  state.counters["ramps"] = static_cast<double>(RampCopies(road));
}
BENCHMARK(RoadRebuildAfterWidthChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  caldrix::Road& road = *caldrix::Scene().road;
  const size_t copies = caldrix::RampCopies(road);
  std::printf("%d-edge road: %zu sidewalk(s), %zu ramps copied onto them\n", caldrix::kEdges,
              road.Sidewalks().size(), copies);
  if (road.Sidewalks().size() != 1 || copies != caldrix::kRamps) return 1;
  return caldrix::bench::Main(argc, argv);
}
