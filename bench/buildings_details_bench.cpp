// A house with its trimmings rebuilt after a change of roof pitch: a 20 × 30 ft house with 8
// downspouts and 20 details (12 wall pieces, 4 corner boards, 2 gable ornaments and 2
// cupolas cut to the roof), the pitch stepping between 30 and 40 degrees; the house and
// every child rebuilt each step (goal: under 30 ms). The counters give the pipes, their fittings
// and the details the roof cut.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "buildings/building.h"
#include "buildings/buildingdetail.h"
#include "buildings/downspout.h"
#include "buildings/downspoutelbow.h"
#include "buildings/registertypes.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

// The two lists stand in for a model cache: one source model for each path, built on first
// request, and a separate copy for each request after that. The details and pipes get raw pointers
// into gInstances, so both lists are emptied only after the objects have been discarded.
std::map<std::string, std::unique_ptr<Model>> gSources;
std::vector<std::unique_ptr<Model>> gInstances;

// A wall piece 8 × 12 × 6, a corner board and a cupola block reaching 30 into the roof; the
// pipe fittings from the library.
Model* DetailModel(std::string_view path) {
  // Indexing the map makes an empty slot for a new path, so a null slot means the model has not
  // been built yet. The reference stays valid, as map entries do not move.
  auto& slot = gSources[std::string(path)];
  if (!slot && path.find("downspout") != std::string_view::npos) {
    slot = std::make_unique<Model>(path);
    slot->Load();
  } else if (!slot) {
    slot = std::make_unique<Model>(path);
    auto root = std::make_unique<ModelPart>("", slot.get());
    MeshBuilder builder(true);
    auto box = [&](const Box3& b) { builder.AddBox(b, Matrix::Identity, 1.0f, true, 0.0f, false); };
    if (path == "corner") {
      box({0, 0, 0, 4.5f, 96, 1});
      box({0, 0, 1, 1, 96, 4.5f});
    } else if (path == "cupola") {
      // The body runs from y -30 to 20, so the part below its origin gives the roof something to
      // cut at either pitch.
      box({-12, -30, -12, 12, 20, 12});
      box({-13, 20, -13, 13, 22, 13});
    } else {
      box({-4, 0, -6, 4, 12, 0});
    }
    MeshList meshes;
    builder.EmitMesh(meshes, std::make_shared<Material>(), true);
    root->AppendMeshes(std::move(meshes));
    slot->SetRootPart(std::move(root));
  }
  gInstances.push_back(std::make_unique<Model>(std::string(path) + "|instance"));
  gInstances.back()->CopyFrom(*slot);
  // The vector may reallocate as it grows, but the models live on the heap, so pointers handed out
  // earlier stay good.
  return gInstances.back().get();
}

void RebuildHouseWithTrimmings(benchmark::State& state) {
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  SuperFileMgr files;
  // The manager, table and services are locals published through global pointers; each pointer is
  // set back to null before this function returns.
  SetSuperFileMgr(&files);
  RegisterMaterials();
  CreatorRegistry registry;
  RegisterObjectTypes(registry);
  RegisterBuildings(registry);
  BuildPropTemplates(registry);
  ObjectTable table(registry);
  SetObjectTable(&table);
  BasicSceneServices services;
  SetSceneServices(&services);
  ModelCacheHooks hooks;
  hooks.getModelInstance = &DetailModel;
  SetModelCacheHooks(hooks);
  auto* house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
  house->SetFromPoints({{0, 0, 0}, {360, 0, 0}, {360, 0, 240}, {0, 0, 240}});
  house->Update();
  std::vector<Object*> children;
  // Two points for each side of the house, 5 inches outside the wall line: z is -5 or 245 along
  // the 360 sides, x is -5 or 365 along the 240 sides.
  const Point3 pipes[8] = {{20, 0, -5}, {340, 0, -5}, {20, 0, 245}, {340, 0, 245},
                           {-5, 0, 30}, {-5, 0, 210}, {365, 0, 30}, {365, 0, 210}};
  for (const Point3& at : pipes) {
    auto* pipe = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
    BuildingAttachment where;
    where.building = house->handle;
    pipe->Attach(where);
    pipe->PlaceNear(at);
    children.push_back(pipe);
  }
  struct Place {
    const char* model;
    int32_t attach;
    Point3 at;
  };
  std::vector<Place> places;
  for (int i = 0; i < 6; ++i) {
    // x runs 60, 108, 156, 204, 252, 300, with one piece on each long side at every step, which
    // makes the 12 wall pieces.
    places.push_back({"wall", kAttachWall, {60.0f + 48.0f * static_cast<float>(i), 0, -5}});
    places.push_back({"wall", kAttachWall, {60.0f + 48.0f * static_cast<float>(i), 0, 245}});
  }
  for (const Point3& at : {Point3{30, 0, -5}, Point3{330, 0, -5}, Point3{30, 0, 245}, Point3{330, 0, 245}})
    places.push_back({"corner", kAttachCorner, at});
  places.push_back({"wall", kAttachGable, {-5, 0, 120}});
  places.push_back({"wall", kAttachGable, {365, 0, 120}});
  places.push_back({"cupola", kAttachRoofUpright, {140, 0, 120}});
  places.push_back({"cupola", kAttachRoofUpright, {220, 0, 120}});
  for (const Place& p : places) {
    auto* detail = dynamic_cast<BuildingDetail*>(table.CreateObject(BuildingDetail::TypeId));
    // The kind is set before IsRoofDetail is asked below, which picks between the roof and the
    // wall search.
    detail->attach = p.attach;
    detail->elevation = p.attach == kAttachWall ? 36.0f : 0.0f;
    detail->SetModel(p.model, false);
    BuildingAttachment where;
    if (detail->IsRoofDetail()) FindRoofAttachment(*house, p.at, where, nullptr);
    else FindWallAttachment(*house, p.at, where, nullptr);
    detail->AttachTo(where);
    children.push_back(detail);
  }
  float pitch = 30.0f;
  for (auto _ : state) {
    // The first step goes to 40, the next back to 30, so no step repeats the pitch before it. The
    // exact float comparison holds because only these two literals are ever assigned.
    pitch = pitch == 30.0f ? 40.0f : 30.0f;
    house->roofPitch = pitch;
    // The house goes first, so that the children are rebuilt against the new roof and not the
    // previous one.
    house->Update();
    for (Object* child : children) child->Update();
    benchmark::DoNotOptimize(house->model().Root());
  }
  int pieces = 0;
  int elbows = 0;
  int clipped = 0;
  int triangles = 0;
  // The counts describe the state after the last step: pitch 40 after an odd number of steps, 30
  // after an even number.
  for (Object* child : children) {
    if (auto* pipe = dynamic_cast<Downspout*>(child)) {
      // Adds one for each pipe with a positive length, so this reaches 8 at most; the fittings are
      // summed separately from pieceCount.
      pieces += pipe->totalLength > 0.0f ? 1 : 0;
      elbows += pipe->pieceCount;
    } else if (auto* detail = dynamic_cast<BuildingDetail*>(child); detail && detail->model()) {
      const ModelPart* root = detail->model()->Root();
      triangles += root ? root->CountTriangles() : 0;
      clipped += detail->clipped ? 1 : 0;
    }
  }
  state.counters["downspouts built"] = pieces;
  state.counters["elbow pieces"] = elbows;
  state.counters["details"] = static_cast<double>(places.size());
  state.counters["clipped details"] = clipped;
  state.counters["detail triangles"] = triangles;
  // Children go before the house they are attached to, while the table and the global services are
  // still in place.
  for (Object* child : children) table.DiscardNow(child);
  table.DiscardNow(house);
  ReleaseDownspoutPartList();
  gInstances.clear();
  gSources.clear();
  SetModelCacheHooks({});
  SetSceneServices(nullptr);
  SetObjectTable(nullptr);
  ClearPropTemplates();
  UnregisterMaterials();
  SetSuperFileMgr(nullptr);
  platform::SetProgramFolder({});
}
BENCHMARK(RebuildHouseWithTrimmings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix
int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
