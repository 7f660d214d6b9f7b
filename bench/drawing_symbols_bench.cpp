// Plan symbols. Reading: 200 symbol files of 20 outline parts each through the data-file
// stack into symbols (each file read by a fresh stack, as the first read of a session, and
// again through the same stack, the files' listing cached), beside the floor of reading the
// same files' bytes whole. Drawing: one plan frame of 1,000 placed symbols of 20 parts on the
// device, beside the same 20,000 parts placed as plain outlines drawn by themselves. Each
// side checks its answer first (every symbol holds its 20 parts; the floor read as many
// bytes); both sides are timed in turn within one run, and each frame waits for the GPU.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "benchplan.h"
#include "drawing/cadshape.h"
#include "drawing/cadsymbol.h"
#include "drawing/registertypes.h"
#include "foundation/text/stringtable.h"
#include "mesh_ratio.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "persist/filestream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/gpu.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

constexpr int kParts = 20;
constexpr float kHalfExtent = 2400.0f;

// Part `k` of a symbol at (x, z): a small square (even parts, every other one filled) or an
// open zig-zag.
void SetUpPart(CadShape& shape, float x, float z, int k) {
  const float px = x + 10.0f * static_cast<float>(k % 5);
  const float pz = z + 10.0f * static_cast<float>(k / 5);
  const std::vector<Point3> points =
      k % 2 == 0
          ? std::vector<Point3>{{px, 0, pz}, {px + 6, 0, pz}, {px + 6, 0, pz + 6}, {px, 0, pz + 6}}
          : std::vector<Point3>{{px, 0, pz}, {px + 3, 0, pz + 6}, {px + 6, 0, pz}};
  shape.InitFromPoints(points, std::vector<int32_t>(points.size(), 0), k % 2 == 0,
                       k % 4 == 0 ? 0.0f : 100.0f, {});
}

// A program folder in the temporary folder with `files` symbol files of kParts outlines: a
// ring of small squares and zig-zag lines, each file a little different.
struct SymbolLibrary {
  SymbolLibrary() {
    // A folder of its own, so that two runs at once never remove each other's files.
    std::string root = (std::filesystem::temp_directory_path() / "caldrix_symbols_XXXXXX").string();
    if (mkdtemp(root.data())) folder = root;
    std::filesystem::create_directories(folder / "data" / "symbol" / "bench");
    platform::SetProgramFolder(folder);
    RegisterObjectTypes(registry);
    RegisterDrawing(registry);
    SetObjectTable(&table);
    SetSceneServices(&services);
  }
  ~SymbolLibrary() {
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
    platform::SetProgramFolder({});
    std::filesystem::remove_all(folder);
  }
  static std::string PathOf(int i) {
    return "data\\symbol\\bench\\symbol" + std::to_string(i) + ".sym";
  }
  void Write(int count) {
    SuperFileMgr files;
    SetSuperFileMgr(&files);
    for (int i = 0; i < count; ++i) {
      FileStream out;
      if (!out.OpenReplacement(PathOf(i), TextMode::kAnsi).ok()) continue;
      {
        PersistStream stream(&out, PersistStream::kWrite);
        stream.WriteInt("Count", kParts);
        for (int k = 0; k < kParts; ++k) {
          CadShape shape{ObjectRef{}};
          SetUpPart(shape, static_cast<float>(i % 3), 0.0f, k);
          stream.WriteString("[Class]", shape.GetTypeName());
          shape.Save(stream);
        }
      }
      (void)out.Commit();
      bytes += std::filesystem::file_size(folder / "data" / "symbol" / "bench" /
                                          ("symbol" + std::to_string(i) + ".sym"));
    }
    SetSuperFileMgr(nullptr);
  }

  std::filesystem::path folder;
  CreatorRegistry registry;
  ObjectTable table{registry};
  BasicSceneServices services;
  uint64_t bytes = 0;
};

// Reads every file into a symbol; answers how many symbols got all their parts.
int ReadSymbols(ObjectTable& table, int count) {
  int whole = 0;
  for (int i = 0; i < count; ++i) {
    auto* symbol = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
    symbol->LoadSymbol(SymbolLibrary::PathOf(i));
    if (symbol->Parts().size() == static_cast<size_t>(kParts)) ++whole;
    table.QueueDelete(symbol);
  }
  table.FlushDeletes();
  return whole;
}

uint64_t ReadBytes(int count) {
  uint64_t total = 0;
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i) {
    bytes.clear();
    if (ReadDataFile(SymbolLibrary::PathOf(i), &bytes)) total += bytes.size();
  }
  return total;
}

void BM_ReadSymbolFiles(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool cached = state.range(1) != 0;
  SymbolLibrary library;
  library.Write(count);
  auto files = std::make_unique<SuperFileMgr>();
  SetSuperFileMgr(files.get());
  if (ReadSymbols(library.table, count) != count || ReadBytes(count) != library.bytes) {
    SetSuperFileMgr(nullptr);
    state.SkipWithError("the symbol files were not read whole");
    return;
  }
  const bench::InTurnSeconds total = bench::TimeInTurn(
      state,
      [&] {
        if (!cached) {
          SetSuperFileMgr(nullptr);
          files = std::make_unique<SuperFileMgr>();
          SetSuperFileMgr(files.get());
        }
        benchmark::DoNotOptimize(ReadSymbols(library.table, count));
      },
      [&] { benchmark::DoNotOptimize(ReadBytes(count)); });
  SetSuperFileMgr(nullptr);
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()) * count, 1e6,
                           "symbol us per file", "bytes us per file");
}
BENCHMARK(BM_ReadSymbolFiles)
    ->ArgNames({"files", "cached"})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond);

// The device, a plan pass looking straight down and the symbols with their plain twins.
struct SymbolScene {
  SymbolScene() {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    LoadStringTable(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    RegisterObjectTypes(registry);
    RegisterDrawing(registry);
    SetObjectTable(&table);
    SetSceneServices(&services);
    GetRenderInputs().environmentReady = true;
    device.Create(nullptr, 64, 64);
    CreateShaders();
    const int side = bench::PictureSide(1024);
    set = std::make_unique<RenderTargetSet>(side, side, nullptr, false);
    pass.Setup(bench::TopDownPlanParams(set.get(), kHalfExtent));
    RenderPass::Apply(&pass);
  }
  ~SymbolScene() {
    for (Object* object : symbols) table.QueueDelete(object);
    for (Object* object : plain) table.QueueDelete(object);
    table.FlushDeletes();
    RenderPass::Apply(&device.DefaultPass());
    set.reset();
    ReleaseShaders();
    ReleaseDefaultTextures();
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
    SetSuperFileMgr(nullptr);
  }
  CadShape* Part(float x, float z, int k) {
    auto* shape = dynamic_cast<CadShape*>(table.CreateObject(CadShape::TypeId));
    SetUpPart(*shape, x, z, k);
    shape->Update();
    return shape;
  }
  void Build(int count) {
    for (int i = 0; i < count; ++i) {
      const float x = -kHalfExtent + 150.0f * static_cast<float>(i % 32);
      const float z = -kHalfExtent + 150.0f * static_cast<float>(i / 32);
      std::vector<Object*> parts;
      for (int k = 0; k < kParts; ++k) {
        parts.push_back(Part(0, 0, k));
        plain.push_back(Part(x - 23, z - 18, k));
      }
      auto* symbol = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
      symbol->SetParts(parts);
      symbol->Setup({}, {x, 0, z}, 0.0f, 0.0f, 0.0f, 0.0f, true, false);
      symbol->Update();
      symbols.push_back(symbol);
    }
  }
  void Frame(const std::vector<Object*>& drawn) {
    BeginShaderFrame();
    for (Object* object : drawn) object->Draw();
    GetPlanShader()->Draw();
    EndShaderFrame();
    device.VertexTemporaries().EndFrame();
    gpu::Finish();
  }

  SuperFileMgr files;
  CreatorRegistry registry;
  ObjectTable table{registry};
  BasicSceneServices services;
  RenderDevice device;
  std::unique_ptr<RenderTargetSet> set;
  RenderPass pass;
  std::vector<Object*> symbols;
  std::vector<Object*> plain;
};

SymbolScene* theScene = nullptr;

void ReleaseScene() {
  delete theScene;
  theScene = nullptr;
}

void BM_SymbolFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  if (!theScene) {
    ReleaseMeshDefaults();
    theScene = new SymbolScene;
    theScene->Build(count);
  }
  SymbolScene& scene = *theScene;
  size_t parts = 0;
  for (Object* object : scene.symbols) parts += static_cast<CadSymbol*>(object)->Parts().size();
  if (parts != scene.plain.size() || parts != static_cast<size_t>(count) * kParts) {
    state.SkipWithError("the symbols were not built");
    return;
  }
  scene.Frame(scene.symbols);
  scene.Frame(scene.plain);
  const bench::InTurnSeconds total = bench::TimeInTurn(
      state, [&] { scene.Frame(scene.symbols); }, [&] { scene.Frame(scene.plain); });
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()), 1e3, "symbols ms",
                           "plain parts ms");
}
BENCHMARK(BM_SymbolFrame)->ArgNames({"symbols"})->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(argc, argv, &caldrix::ReleaseScene);
}
