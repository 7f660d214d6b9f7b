// Saving, opening and closing a design file of a growing number of objects: the whole path a
// user's File Save, File Open and File Close take (temporary file, atomic replace; reading,
// creating the objects, filing them and the four update passes; removing and deleting them),
// without a window. The objects carry the keys of a typical plant and an update that rebuilds
// their placement. Beside each, the floor: the same bytes written atomically with a flush to
// disk (in one write, and in the blocks a save gathers), or read whole into a kept buffer;
// paired on CPU time (the process's: a large design is formatted on several threads) and, for
// the saves, on wall time as well. The objects come in mixed update and render priorities, so
// that filing them into the scene's ordered lists is measured as a user's design exercises it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "foundation/text/stringtable.h"
#include "mesh_ratio.h"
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
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

// A placed object with the keys of a typical plant or accessory (about twenty: its transform,
// size, name, variety, colours, texture, season, flags and a note) and an update that does what
// such an update does: it rebuilds the placement matrix and the bounds from the keys.
class BenchObject : public Object {
 public:
  explicit BenchObject(const ObjectRef& handle) : Object(handle) {}
  int32_t GetTypeId() const override { return kPlantTypeId; }
  const char* GetTypeName() const override { return "Plant"; }
  void Update() override {
    xform = Matrix::Identity;
    xform.ScaleXYZ(width / 24.0f, height / 48.0f, width / 24.0f);
    xform.RotateY(heading);
    xform.Translate(position);
    box = Box3();
    box.AddPoint({-12, 0, -12});
    box.AddPoint({12, 48, 12});
    box.Transform(xform);
  }
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return xform; }
  uint32_t GetUpdatePriority() override { return updatePriority; }
  uint32_t GetRenderPriority() override { return renderPriority; }
  void Save(PersistStream& stream) override {
    Object::Save(stream);
    stream.WriteXform(xform);
    stream.WriteVec4("Pos", position.x, position.y, position.z, 0.0f);
    stream.WriteFloat("Heading", heading);
    stream.WriteFloat("Height", height);
    stream.WriteFloat("Width", width);
    stream.WriteString("Name", name);
    stream.WriteString("Variety", variety);
    stream.WriteUInt("LeafColor", leafColor);
    stream.WriteUInt("FlowerColor", flowerColor);
    stream.WritePath("Texture", texture);
    stream.WriteInt("Season", season);
    stream.WriteInt("Age", age);
    stream.WriteUInt("Seed", seed);
    stream.WriteInt("ShowLabel", showLabel);
    stream.WriteFloat("Density", density);
    stream.WriteText("Note", note);
  }
  void Load(PersistStream& stream) override {
    Object::Load(stream);
    stream.ReadXform(xform);
    float w = 0;
    stream.ReadVec4("Pos", position.x, position.y, position.z, w);
    stream.ReadFloat("Heading", heading);
    stream.ReadFloat("Height", height);
    stream.ReadFloat("Width", width);
    stream.ReadString("Name", name);
    stream.ReadString("Variety", variety);
    stream.ReadUInt("LeafColor", leafColor);
    stream.ReadUInt("FlowerColor", flowerColor);
    stream.ReadString("Texture", texture);
    stream.ReadInt("Season", season);
    stream.ReadInt("Age", age);
    stream.ReadUInt("Seed", seed);
    stream.ReadInt("ShowLabel", showLabel);
    stream.ReadFloat("Density", density);
    stream.ReadText("Note", note);
  }
  Point3 position;
  float heading = 0, height = 48, width = 24, density = 1;
  std::string name, variety, texture, note;
  uint32_t leafColor = 0xFF3C8A2E, flowerColor = 0xFFE0C040, seed = 0;
  int32_t season = 0, age = 3, showLabel = 1;
  Matrix xform;
  Box3 box;
  uint32_t updatePriority = kDefaultUpdatePriority;
  uint32_t renderPriority = kDefaultRenderPriority;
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
    std::uniform_int_distribution<uint32_t> priority(0, 63);
    ObjectListBatch batch(scene->Objects());
    for (int i = 0; i < count; ++i) {
      auto* object = static_cast<BenchObject*>(table.CreateObject(kPlantTypeId));
      object->position = {place(random), 0.0f, place(random)};
      object->updatePriority = 0x05000000u + priority(random);
      object->renderPriority = 0x10000000u + (priority(random) << 8);
      object->name = "Rostlina " + std::to_string(i);
      object->variety = "Acer palmatum 'Bloodgood'";
      object->texture = "Data\\Textures\\Plants\\Leaf" + std::to_string(i % 40) + ".jpg";
      object->note = "Zalévat jednou týdně\nV zimě chránit";
      object->heading = static_cast<float>(i % 360) * 0.0174533f;
      object->height = 24.0f + static_cast<float>(i % 97);
      object->width = 12.0f + static_cast<float>(i % 53);
      object->seed = static_cast<uint32_t>(random());
      object->season = i % 4;
      object->Update();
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

// Saves a design of `count` objects once (the input of the open, close and floor runs).
bool WriteDesign(int count, const std::string& path) {
  World writer;
  writer.Fill(count);
  return writer.design->SaveDesign(path, false, true, false, false);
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
  // A large design is formatted on several threads: the CPU time paired is the process's
  // (all the work), the wall time is the user's wait, and this the saving thread's own share.
  double savingThread = 0;
  for (auto _ : state) {
    const double start = bench::ThreadSeconds();
    benchmark::DoNotOptimize(world.design->SaveDesign(path, false, true, false, false));
    savingThread += bench::ThreadSeconds() - start;
  }
  state.counters["saving_thread_ms"] =
      benchmark::Counter(savingThread * 1e3, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(*NativeFromPortable(path)));
}

// The floor of a save: the same bytes written atomically (temporary file, flush, rename).
void BM_SaveFloor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = DesignPath(count);
  std::string bytes;
  if (!WriteDesign(count, path) ||
      !platform::ReadWholeFile(*NativeFromPortable(path), bytes).ok()) {
    state.SkipWithError("no design to copy");
    return;
  }
  const std::filesystem::path copy = BenchFolder() / ("floor" + std::to_string(count) + ".oyp");
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::WriteFileAtomic(copy, bytes));
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// The same floor with the bytes handed to the system in blocks of the size a save gathers
// (256 KB) through an unbuffered replacement file: on some systems one write of a whole
// design costs the kernel several times what the same bytes cost in blocks, which would make
// the one-write floor no floor.
void BM_SaveBlockFloor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = DesignPath(count);
  std::string bytes;
  if (!WriteDesign(count, path) ||
      !platform::ReadWholeFile(*NativeFromPortable(path), bytes).ok()) {
    state.SkipWithError("no design to copy");
    return;
  }
  const std::filesystem::path copy = BenchFolder() / ("blocks" + std::to_string(count) + ".oyp");
  constexpr size_t kBlock = 256 * 1024;
  for (auto _ : state) {
    platform::FileReplacement replacement;
    if (!replacement.Create(copy, false).ok()) {
      state.SkipWithError("cannot create the copy");
      return;
    }
    for (size_t at = 0; at < bytes.size(); at += kBlock) {
      const size_t size = std::min(kBlock, bytes.size() - at);
      if (std::fwrite(bytes.data() + at, 1, size, replacement.stream()) != size) {
        state.SkipWithError("write failed");
        return;
      }
    }
    benchmark::DoNotOptimize(replacement.Commit());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// The flag that makes this program open one design and report its peak, then end.
constexpr const char* kOpenPeakFlag = "--open_peak=";

// In this process, started fresh for it: opens the design of `count` objects at `path` and
// writes the peak resident memory during the open (above what the process held just before)
// to `result`. The exit code is 0 when all went well.
int MeasureOpenPeak(const std::string& path, int count, const std::filesystem::path& result) {
  // The design's folder stands for the user's data, as in the process that saved it.
  const auto native = NativeFromPortable(path);
  if (!native) return 1;
  SetDefaultFolder(kFolderUserData, PortableFromNative(native->parent_path()) + "\\");
  SetDefaultFolder(kFolderCustomData,
                   PortableFromNative(native->parent_path() / "Custom Data") + "\\");
  double peak = 0;
  {
    World world;
    const double before = bench::ResidentMemory("VmRSS");
    bench::ResetPeakMemory();
    if (!world.design->OpenDesign(path, false, false) ||
        world.scene->Objects().Size() != static_cast<size_t>(count)) {
      return 1;
    }
    peak = bench::ResidentMemory("VmHWM") - before;
  }
  std::ofstream(result) << static_cast<long long>(peak) << "\n";
  return peak > 0 ? 0 : 1;
}

// Runs MeasureOpenPeak in a fresh copy of this program; 0 when it failed.
double FreshOpenPeak(const std::string& path, int count) {
  const std::filesystem::path result = BenchFolder() / "peak.txt";
  std::error_code error;
  std::filesystem::remove(result, error);
  platform::Process child;
  if (!child.Start(
          platform::ExecutablePath(),
          {kOpenPeakFlag + path + "," + std::to_string(count) + "," + PortableFromNative(result)},
          {}) ||
      !child.Wait() || child.exitCode() != 0) {
    return 0;
  }
  long long bytes = 0;
  std::ifstream(result) >> bytes;
  return static_cast<double>(bytes);
}

void BM_OpenDesign(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = DesignPath(count);
  if (!WriteDesign(count, path)) {
    state.SkipWithError("save failed");
    return;
  }
  // The peak memory of the open, in a fresh process: one that held earlier designs would count
  // what their frees left it holding.
  const double peak = FreshOpenPeak(path, count);
  if (!(peak > 0)) {
    state.SkipWithError("the open in a fresh process failed");
    return;
  }
  World world;
  // The objects must come back with their keys, and their update must have run.
  if (!world.design->OpenDesign(path, false, false) ||
      world.scene->Objects().Size() != static_cast<size_t>(count) ||
      !(world.scene->Objects().UpdateOrder().front()->GetBox3().maxY > 20.0f)) {
    state.SkipWithError("the design did not open as saved");
    return;
  }
  for (auto _ : state) {
    // Each open starts from an empty design: the close of the previous one is not timed.
    state.PauseTiming();
    world.design->Close();
    world.table.FlushDeletes();
    state.ResumeTiming();
    if (!world.design->OpenDesign(path, false, false) ||
        world.scene->Objects().Size() != static_cast<size_t>(count)) {
      state.SkipWithError("the design did not open whole");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
  // The memory an open takes at its peak (the open design included), beside the file's size.
  const double bytes = static_cast<double>(std::filesystem::file_size(*NativeFromPortable(path)));
  state.counters["file_MB"] = bytes / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_per_file"] = peak / bytes;
}

// The floor of an open: the file's bytes read whole, into a buffer made once (a reader keeps
// its buffer; allocating and clearing one per read is not the floor).
void BM_OpenFloor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = DesignPath(count);
  if (!WriteDesign(count, path)) {
    state.SkipWithError("save failed");
    return;
  }
  const std::filesystem::path native = *NativeFromPortable(path);
  std::vector<char> buffer(std::filesystem::file_size(native));
  for (auto _ : state) {
    std::ifstream file(native, std::ios::binary);
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (file.gcount() != static_cast<std::streamsize>(buffer.size())) {
      state.SkipWithError("the design did not read whole");
      return;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_CloseDesign(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string path = DesignPath(count);
  if (!WriteDesign(count, path)) {
    state.SkipWithError("save failed");
    return;
  }
  World world;
  for (auto _ : state) {
    state.PauseTiming();
    if (!world.design->OpenDesign(path, false, false)) {
      state.SkipWithError("the design did not open");
      return;
    }
    state.ResumeTiming();
    world.design->Close();
    world.table.FlushDeletes();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000);
  if (!bench::Smoke()) b->Arg(100000)->Arg(1000000);
  b->Unit(benchmark::kMillisecond);
}
void SaveSizes(benchmark::internal::Benchmark* b) {
  Sizes(b);
  b->MeasureProcessCPUTime();
}

// Named "<what>/<who>" so that each run is printed beside its floor with the ratio.
BENCHMARK(BM_SaveDesign)->Name("Save/Design")->Apply(SaveSizes);
BENCHMARK(BM_SaveFloor)->Name("Save/Floor")->Apply(SaveSizes);
BENCHMARK(BM_SaveBlockFloor)->Name("Save/BlockFloor")->Apply(SaveSizes);
BENCHMARK(BM_OpenDesign)->Name("Open/Design")->Apply(Sizes);
BENCHMARK(BM_OpenFloor)->Name("Open/Floor")->Apply(Sizes);
BENCHMARK(BM_CloseDesign)->Name("Close/Design")->Apply(Sizes);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  if (auto folder = caldrix::platform::ProgramFolder()) caldrix::LoadStringTable(*folder);
  // A child started to measure one open's peak memory: "<design>,<objects>,<result file>".
  const size_t flagLength = std::strlen(caldrix::kOpenPeakFlag);
  if (argc == 2 && std::strncmp(argv[1], caldrix::kOpenPeakFlag, flagLength) == 0) {
    const std::string value = argv[1] + flagLength;
    const size_t first = value.find(','), second = value.find(',', first + 1);
    if (second == std::string::npos) return 2;
    const auto result = caldrix::NativeFromPortable(value.substr(second + 1));
    if (!result) return 2;
    return caldrix::MeasureOpenPeak(value.substr(0, first),
                                    std::atoi(value.substr(first + 1, second - first - 1).c_str()),
                                    *result);
  }
  // CPU times: wall times here follow the other work on the machine and the disk's queue.
  // The machine's load beside them, before and after the run.
  benchmark::AddCustomContext("load", caldrix::bench::LoadAverages());
  const int result =
      caldrix::bench::RunWithRatios(argc, argv, "Design", false, true, "saving_thread_ms");
  std::printf("load after the run: %s\n", caldrix::bench::LoadAverages().c_str());
  std::error_code error;
  std::filesystem::remove_all(caldrix::BenchFolder(), error);
  return result;
}
