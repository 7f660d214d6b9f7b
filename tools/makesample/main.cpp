// Writes the sample design of the data library (data/samples/sample.oyp) with the program's
// own design writer: two layers, three library plants, a fence and a deck, a short price list.
// Usage: makesample <output.oyp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "decks/deck.h"
#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/resourceregistries.h"
#include "objects/sceneservices.h"
#include "objects/typetable.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

// A placed design object of any kind: where it stands and its name, the keys every kind of
// the sample writes after the base keys.
class SampleObject : public Object {
 public:
  SampleObject(const ObjectRef& handle, int32_t typeId) : Object(handle), typeId_(typeId) {}
  int32_t GetTypeId() const override { return typeId_; }
  const char* GetTypeName() const override { return FindTypeInfo(typeId_)->name; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t) override {
    name = label;
    textId = 0;
  }
  Box3 GetBox3() override {
    Box3 box;
    box.AddPoint({position.x - 24, 0, position.z - 24});
    box.AddPoint({position.x + 24, 48, position.z + 24});
    return box;
  }
  Matrix GetXform() override { return Matrix::Identity; }
  void Save(PersistStream& stream) override {
    Object::Save(stream);
    if (!path.empty()) {
      // A plant as plants write themselves: its library plant, then its place; its name is
      // the library plant's.
      stream.WritePath("Path", path);
      stream.WriteString("Pos", FormatFloatShort(position.x) + "," + FormatFloatShort(position.y) +
                                    "," + FormatFloatShort(position.z));
      return;
    }
    stream.WriteVec4("Pos", position.x, position.y, position.z, 0.0f);
    stream.WriteString("Name", label);
  }
  Point3 position;
  std::string label;
  std::string path;

 private:
  int32_t typeId_;
};

class SampleCreator : public ControlCreator {
 public:
  explicit SampleCreator(int32_t typeId) : typeId_(typeId) {}
  Control* Create(const ObjectRef& handle) override { return new SampleObject(handle, typeId_); }
  int32_t GetTypeId() const override { return typeId_; }
  const char* GetTypeName() const override { return FindTypeInfo(typeId_)->name; }
  void BuildPropTemplate() override {}

 private:
  int32_t typeId_;
};

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  if (argc != 2) {
    std::fprintf(stderr, "usage: makesample <output.oyp>\n");
    return 2;
  }
  LoadStringTable(CALDRIX_SOURCE_DIR);
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  ResourceRegistries registries;
  SetResourceRegistries(&registries);
  CreatorRegistry registry;
  RegisterObjectTypes(registry);
  SampleCreator plants(kPlantTypeId);
  SampleCreator fences(kFenceTypeId);
  registry.AttachFactory(kPlantTypeId, &plants);
  registry.AttachFactory(kFenceTypeId, &fences);
  registry.AttachFactory(kDeckTypeId, &GetCreatorDeck());
  ObjectTable table(registry);
  SetObjectTable(&table);
  Scene scene(table.AllocHandle());
  SetSceneServices(&scene);
  Settings settings;
  DesignFile design(scene, settings);
  design.NewDocument();

  scene.layers.AddLayer("Výsadba");
  struct Placed {
    int32_t typeId;
    int32_t layer;
    float x, z;
    const char* label;
    const char* path;
  };
  const Placed placed[] = {
      {kFenceTypeId, 0, 0, 0, "Plot u silnice", ""},
      {kPlantTypeId, 1, 220, 180, "Buk lesní", "data\\hdplant\\form\\beech.hdt"},
      {kPlantTypeId, 1, 340, 150, "Levandule", "data\\plant\\lavender.cxm"},
      {kPlantTypeId, 1, 460, 210, "Růže", "data\\hdplant\\form\\rose_shrub.hdt"}};
  for (const Placed& p : placed) {
    auto* object = static_cast<SampleObject*>(table.CreateObject(p.typeId));
    object->layer = p.layer;
    object->position = {p.x, 0, p.z};
    object->label = p.label;
    object->path = p.path;
    scene.AddObject(object);
  }
  // The deck: an L-shaped terrace two feet up, in the library's default style.
  auto* deck = static_cast<Deck*>(table.CreateObject(kDeckTypeId));
  const std::vector<Point3> corners = {{480, 0, 300}, {840, 0, 300}, {840, 0, 540},
                                       {660, 0, 540}, {660, 0, 660}, {480, 0, 660}};
  deck->outline.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(corners.size(), 0),
                              true);
  deck->outline.SetPointData(0, 1.0f, true);
  deck->Elevation = 24.0f;
  deck->Style = std::string(Deck::kDefaultStyle);
  deck->LoadStyle();
  scene.AddObject(deck);
  design.priceList.entries = {{"Kůra", "m3", "850", "Mulč pod keře"},
                              {"Štěrk 8/16", "t", "620", "Cesta"}};
  const std::string target = PortableFromNative(std::filesystem::absolute(argv[1]));
  const bool saved = design.SaveDesign(target, false, true, false, false);
  SetSceneServices(nullptr);
  SetObjectTable(nullptr);
  SetResourceRegistries(nullptr);
  SetSuperFileMgr(nullptr);
  if (!saved) return 1;
  std::printf("makesample: wrote %s\n", argv[1]);
  return 0;
}
