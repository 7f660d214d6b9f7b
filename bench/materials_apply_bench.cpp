// Wall time of the two jobs of the materials library that grow with the design: giving 1,000
// selected objects another material as one undo step (the property panel's edit of their
// texture rows, each object rebuilding its render material), and compiling the materials
// list of a design of 10,000 listed objects, each measuring its surface per material.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "materials/materialusage.h"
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
    std::vector<MaterialUsageType> usage = {{12, kUsagePlanArea, {}}};
    Material::AddToUsageList(material, vertices->data(), indices->data(),
                             static_cast<int32_t>(indices->size()), usage);
    for (const MaterialUsageSum& sum : usage[0].sums)
      list.AddMaterialListItem(*this, 6066, 6072, sum.textureName, sum.area, 9, 0.0f);
  }

  ObjectMaterial slot;
  Material material;
  const std::vector<float>* vertices = nullptr;
  const std::vector<uint32_t>* indices = nullptr;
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

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
