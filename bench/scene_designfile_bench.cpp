// Saving and opening a design file of a growing number of objects: the whole path a user's
// File Save and File Open take (temporary file, atomic replace; reading, creating the objects,
// filing them and the four update passes), without a window.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "foundation/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "objects/typetable.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

// A placed object with a position and a name of its own.
class BenchObject : public Object {
 public:
  explicit BenchObject(const ObjectRef& handle) : Object(handle) {}
  int32_t GetTypeId() const override { return kPlantTypeId; }
  const char* GetTypeName() const override { return "Plant"; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override {
    Box3 box;
    box.AddPoint({position.x - 20, 0, position.z - 20});
    box.AddPoint({position.x + 20, 40, position.z + 20});
    return box;
  }
  Matrix GetXform() override { return Matrix::Identity; }
  void Save(PersistStream& stream) override {
    Object::Save(stream);
    stream.WriteVec4("Pos", position.x, position.y, position.z, 0.0f);
    stream.WriteString("Name", name);
  }
  void Load(PersistStream& stream) override {
    Object::Load(stream);
    float w = 0;
    stream.ReadVec4("Pos", position.x, position.y, position.z, w);
    stream.ReadString("Name", name);
  }
  Point3 position;
  std::string name;
};

class BenchCreator : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new BenchObject(handle); }
  int32_t GetTypeId() const override { return kPlantTypeId; }
  const char* GetTypeName() const override { return "Plant"; }
  void BuildPropTemplate() override {}
};

// A private user-data folder for the temporary files of the saves.
std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    std::random_device random;
    auto path = std::filesystem::temp_directory_path() /
                ("caldrix-designfile-bench-" + std::to_string(random()));
    std::filesystem::create_directories(path / "Custom Data");
    SetDefaultFolder(kFolderUserData, PortableFromNative(path) + "\\");
    SetDefaultFolder(kFolderCustomData, PortableFromNative(path / "Custom Data") + "\\");
    return path;
  }();
  return folder;
}

// Registry, table, scene and document for one run.
struct World {
  World() {
    RegisterObjectTypes(registry);
    registry.AttachFactory(kPlantTypeId, &creator);
    SetObjectTable(&table);
    scene = std::make_unique<Scene>(table.AllocHandle());
    SetSceneServices(scene.get());
    design = std::make_unique<DesignFile>(*scene, settings);
  }
  ~World() {
    design->Close();
    table.FlushDeletes();
    design.reset();
    SetSceneServices(nullptr);
    scene.reset();
    SetObjectTable(nullptr);
  }
  void Fill(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, 3000.0f);
    for (int i = 0; i < count; ++i) {
      auto* object = static_cast<BenchObject*>(table.CreateObject(kPlantTypeId));
      object->position = {place(random), 0.0f, place(random)};
      object->name = "Rostlina " + std::to_string(i);
      scene->AddObject(object);
    }
  }

  CreatorRegistry registry;
  ObjectTable table{registry};
  BenchCreator creator;
  Settings settings;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<DesignFile> design;
};

std::string DesignPath(int count) {
  return PortableFromNative(BenchFolder() / ("design" + std::to_string(count) + ".oyp"));
}

void BM_SaveDesign(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  world.Fill(count);
  const std::string path = DesignPath(count);
  if (!world.design->SaveDesign(path, false, true, false, false)) {
    state.SkipWithError("save failed");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.design->SaveDesign(path, false, true, false, false));
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(*NativeFromPortable(path)));
}

void BM_OpenDesign(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = DesignPath(count);
  {
    World writer;
    writer.Fill(count);
    if (!writer.design->SaveDesign(path, false, true, false, false)) {
      state.SkipWithError("save failed");
      return;
    }
  }
  World world;
  if (!world.design->OpenDesign(path, false, false) ||
      world.scene->Objects().Size() != static_cast<size_t>(count)) {
    state.SkipWithError("the design did not open whole");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.design->OpenDesign(path, false, false));
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_SaveDesign)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDesign)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  if (auto folder = caldrix::platform::ProgramFolder()) caldrix::LoadStringTable(*folder);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  std::filesystem::remove_all(caldrix::BenchFolder(), error);
  return 0;
}
