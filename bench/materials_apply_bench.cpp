// Wall time of the two jobs of the materials library that grow with the design: giving 1,000
// selected objects another material as one undo step (the property panel's edit of their
// texture rows, each object rebuilding its render material), and compiling the materials
// list of a design of 10,000 listed objects, each measuring its surface per material; and the
// priced list of 5,000 objects written as the text export beside the floor of its bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "materials/materialusage.h"
#include "materials/matlistdlg.h"
#include "materials/objectmaterial.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "objects/sceneservices.h"
#include "objects/typeids.h"
#include "objects/typetable.h"
#include "panels/setpropcmd.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

constexpr int32_t kSlotBase = 13;
constexpr const char* kPaver = "data\\region\\paver_square.dds";
constexpr const char* kBrick = "data\\region\\brick_running.dds";

// The source tree's data library with the resource registries and descriptions.
struct Library {
  Library() {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    LoadStringTable(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    SetResourceRegistries(&registries);
    SetResourceTags(&tags);
    LoadResourceInfo(info);
    SetResourceInfoTable(&info);
  }
  SuperFileMgr files;
  ResourceRegistries registries;
  ResourceTags tags;
  ResourceInfoTable info{tags};
};
Library& TheLibrary() {
  static Library* library = new Library();
  return *library;
}

// A paved area: one material slot, the render material made from it, and a square of
// `cells` x `cells` quads of 12 inches that it lists as a plan area.
class PavedArea : public Object {
 public:
  explicit PavedArea(const ObjectRef& handle) : Object(handle) {
    slot.basePropId = kSlotBase;
    slot.optionBits = ObjectMaterial::kOffsetRows | ObjectMaterial::kSurfaceRows;
    slot.SetFromText(kPaver);
    slot.UpdateUVTransform();
    material.SetFromObjectMaterial(slot, 12);
    flags |= kCapMaterialsList;
  }
  int32_t GetTypeId() const override { return kPatioTypeId; }
  const char* GetTypeName() const override { return FindTypeInfo(kPatioTypeId)->name; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 1; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return Box3{}; }
  Matrix GetXform() override { return Matrix::Identity; }
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override {
    slot.GetProp(id, value, extra);
  }
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override {
    if (slot.SetProp(id, value, extra)) material.SetFromObjectMaterial(slot, -1);
  }
  void AddToMaterialList(MaterialList& list) override {
    if (!listedName.empty()) {
      list.AddMaterialListText(*this, 6044, 6072, listedName, 1.0f, 0, 0);
      return;
    }
    std::vector<MaterialUsageType> usage = {{12, kUsagePlanArea, {}}};
    Material::AddToUsageList(material, vertices->data(), indices->data(),
                             static_cast<int32_t>(indices->size()), usage);
    for (const MaterialUsageSum& sum : usage[0].sums)
      list.AddMaterialListItem(*this, 6066, 6072, sum.textureName, sum.area, 9, 0);
  }

  ObjectMaterial slot;
  Material material;
  const std::vector<float>* vertices = nullptr;
  const std::vector<uint32_t>* indices = nullptr;
  // Listed by this name as a count of pieces instead of its paved area.
  std::string listedName;
};

class AreaCreator : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new PavedArea(handle); }
  int32_t GetTypeId() const override { return kPatioTypeId; }
  const char* GetTypeName() const override { return FindTypeInfo(kPatioTypeId)->name; }
  void BuildPropTemplate() override {}
};

struct Design {
  explicit Design(int objects, int cells) {
    TheLibrary();
    ClearPropTemplates();
    RegisterObjectTypes(registry);
    registry.AttachFactory(kPatioTypeId, &creator);
    SetObjectTable(&table);
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    SetSceneServices(scene.get());
    for (int y = 0; y <= cells; ++y) {
      for (int x = 0; x <= cells; ++x)
        vertices.insert(vertices.end(), {12.0f * x, 0.0f, 12.0f * y});
    }
    for (int y = 0; y < cells; ++y) {
      for (int x = 0; x < cells; ++x) {
        const uint32_t a = static_cast<uint32_t>(y * (cells + 1) + x);
        const uint32_t c = a + static_cast<uint32_t>(cells) + 1;
        indices.insert(indices.end(), {a, c, a + 1, a + 1, c, c + 1});
      }
    }
    for (int i = 0; i < objects; ++i) {
      auto* area = static_cast<PavedArea*>(table.CreateObject(kPatioTypeId));
      area->vertices = &vertices;
      area->indices = &indices;
      scene->AddObject(area);
      areas.push_back(area);
    }
  }
  ~Design() {
    SetSceneServices(nullptr);
    scene.reset();
    SetObjectTable(nullptr);
    ClearPropTemplates();
  }

  CreatorRegistry registry;
  ObjectTable table{registry};
  AreaCreator creator;
  SceneHost host;
  std::unique_ptr<Scene> scene;
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  std::vector<Object*> areas;
};

void BM_ApplyMaterialToSelection(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)), 1);
  bool brick = true;
  for (auto _ : state) {
    SetPropCmd command(design.areas, kSlotBase, brick ? kBrick : kPaver);
    command.Do();
    brick = !brick;
  }
  // The check that the edit reached every object.
  const auto* last = static_cast<PavedArea*>(design.areas.back());
  if (last->material.colorTex->name() != (brick ? kPaver : kBrick))
    state.SkipWithError("the material did not reach the objects");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyMaterialToSelection)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_MaterialsListOfADesign(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)), 4);
  PriceList prices;
  MaterialList list;
  for (auto _ : state) {
    CompileMaterialsList(*design.scene, 1, prices, list);
    benchmark::DoNotOptimize(list.groups.data());
  }
  // Every object listed its 48 x 48 inch square under one line.
  if (list.groups.size() != 1 || list.groups[0].items.size() != design.areas.size())
    state.SkipWithError("unexpected materials list");
  else if (list.groups[0].items[0].quantity != 48.0f * 48.0f)
    state.SkipWithError("wrong area");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MaterialsListOfADesign)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The list of 5,000 objects of 1,000 kinds compiled, priced from a price list of every line
// and written as the text export; beside it the floor of writing the same bytes to a file,
// and the ratio of the two.
void BM_PricedListExport(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)), 1);
  for (size_t i = 0; i < design.areas.size(); ++i)
    static_cast<PavedArea*>(design.areas[i])->listedName = "Plant " + std::to_string(i % 1000);
  PriceList prices;
  MaterialList list;
  CompileMaterialsList(*design.scene, 1, prices, list);
  for (const MaterialList::Group& group : list.groups) {
    for (const MaterialListItem& line : group.items)
      prices.SetPriceEntry(group.name, line.key, line.ShownDescription(), 2.5);
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const std::filesystem::path ours = folder / "caldrix_bench_list.txt";
  const std::filesystem::path floor = folder / "caldrix_bench_floor.txt";
  const std::string path = PortableFromNative(ours);
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0.0;
  double floorSeconds = 0.0;
  std::string bytes;
  for (auto _ : state) {
    const auto start = Clock::now();
    CompileMaterialsList(*design.scene, 1, prices, list);
    if (!WriteMaterialListText(path, list)) state.SkipWithError("export failed");
    const auto middle = Clock::now();
    state.PauseTiming();
    if (bytes.empty()) {
      std::ifstream in(ours, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    state.ResumeTiming();
    const auto floorStart = Clock::now();
    if (std::FILE* file = std::fopen(floor.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fflush(file);
      std::fclose(file);
    }
    const auto end = Clock::now();
    oursSeconds += std::chrono::duration<double>(middle - start).count();
    floorSeconds += std::chrono::duration<double>(end - floorStart).count();
  }
  // Every kind is one line of five pieces at 2.50.
  if (list.groups.size() != 1 || list.groups[0].items.size() != 1000 ||
      list.groups[0].items[0].quantity != 5.0f)
    state.SkipWithError("unexpected materials list");
  const double runs = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = 1000.0 * oursSeconds / runs;
  state.counters["floor_ms"] = 1000.0 * floorSeconds / runs;
  state.counters["ratio"] = floorSeconds > 0.0 ? oursSeconds / floorSeconds : 0.0;
  state.counters["bytes"] = static_cast<double>(bytes.size());
  std::error_code ec;
  std::filesystem::remove(ours, ec);
  std::filesystem::remove(floor, ec);
}
BENCHMARK(BM_PricedListExport)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
