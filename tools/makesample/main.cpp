// Writes the sample design of the data library (data/samples/sample.oyp) with the program's
// own design writer: a photo design over the default photograph with an area of mulch, a mask
// and, embedded with its bytes, a small 3D garden (two layers, three library plants, a fence
// and a deck, a short price list) that fits the photograph's frame.
// Usage: makesample <output.oyp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../samplelocation.h"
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
#include "persist/location.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "photo/backpicture.h"
#include "photo/photocamera.h"
#include "photo/photodesign.h"
#include "photo/photomask.h"
#include "photo/photoregion.h"
#include "platform/folders.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "walls/fence.h"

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
  registry.AttachFactory(kPlantTypeId, &plants);
  registry.AttachFactory(kFenceTypeId, &GetCreatorFence());
  registry.AttachFactory(kDeckTypeId, &GetCreatorDeck());
  registry.AttachFactory(kPhotoRegionTypeId, &GetCreatorPhotoRegion());
  registry.AttachFactory(kPhotoMaskTypeId, &GetCreatorPhotoMask());
  registry.AttachFactory(kPhotoDesignTypeId, &GetCreatorPhotoDesign());
  ObjectTable table(registry);
  SetObjectTable(&table);
  Scene scene(table.AllocHandle());
  SetSceneServices(&scene);
  Settings settings;
  DesignFile design(scene, settings);
  design.NewDocument();

  // The garden, in its own coordinates: small enough for the photograph's frame (about
  // 267 by 200 inches for the default photograph).
  scene.layers.AddLayer("Výsadba");
  struct Placed {
    int32_t typeId;
    int32_t layer;
    float x, z;
    const char* label;
    const char* path;
  };
  const Placed placed[] = {
      {kPlantTypeId, 1, 55, 45, "Buk lesní", "data\\hdplant\\form\\beech.hdt"},
      {kPlantTypeId, 1, 85, 38, "Levandule", "data\\plant\\lavender.cxm"},
      {kPlantTypeId, 1, 115, 52, "Růže", "data\\hdplant\\form\\rose_shrub.hdt"}};
  for (const Placed& p : placed) {
    auto* object = static_cast<SampleObject*>(table.CreateObject(p.typeId));
    object->layer = p.layer;
    object->position = {p.x, 0, p.z};
    object->label = p.label;
    object->path = p.path;
    scene.AddObject(object);
  }
  // The fence along the road, the garden's near side, in the library's default style.
  auto* fence = static_cast<Fence*>(table.CreateObject(kFenceTypeId));
  fence->InitFromPoints({{0, 0, 0}, {210, 0, 0}});
  scene.AddObject(fence);
  // The deck: an L-shaped terrace a foot up, in the library's default style.
  auto* deck = static_cast<Deck*>(table.CreateObject(kDeckTypeId));
  const std::vector<Point3> corners = {{120, 0, 75},  {210, 0, 75},  {210, 0, 135},
                                       {165, 0, 135}, {165, 0, 165}, {120, 0, 165}};
  deck->outline.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(corners.size(), 0),
                              true);
  deck->outline.SetPointData(0, 1.0f, true);
  deck->Elevation = 12.0f;
  deck->Style = std::string(Deck::kDefaultStyle);
  deck->LoadStyle();
  scene.AddObject(deck);
  PinSampleLocation(settings.Location);
  // The garden's own file, whose bytes the photo design embeds.
  const std::filesystem::path gardenFile =
      std::filesystem::absolute(argv[1]).replace_extension(".garden.oyp");
  const bool gardenSaved =
      design.SaveDesign(PortableFromNative(gardenFile), false, true, false, false);
  std::string garden;
  {
    std::ifstream in(gardenFile, std::ios::binary);
    garden.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(gardenFile);
  if (!gardenSaved || garden.empty()) {
    std::fprintf(stderr, "makesample: the garden could not be written\n");
    return 1;
  }

  // The photo design: the default photograph, mulch in front of the house, a mask over the
  // lawn's edge and the garden over both.
  design.NewDocument();
  scene.layers.AddLayer("Výsadba");
  auto* mulch = static_cast<PhotoRegion*>(table.CreateObject(kPhotoRegionTypeId));
  mulch->InitFromOutline({{60, 0, 12}, {170, 0, 12}, {170, 0, 40}, {60, 0, 40}}, {0, 0, 0, 0});
  mulch->layer = 1;
  scene.AddObject(mulch);
  auto* garden3d = static_cast<PhotoDesign*>(table.CreateObject(kPhotoDesignTypeId));
  garden3d->SetDesignData(std::move(garden));
  // The garden (210 inches across, 165 deep from its origin) stands across the middle of the
  // default photograph, its near side on the lawn a little above the picture's foot: its
  // origin is where the photo camera sees that corner of it on the ground.
  const PhotoCamera camera(PhotoCameraValues::Of(settings), BackPicture::FrameWidthOf(4.0f / 3.0f),
                           BackPicture::kFrameDepth);
  Point3 foot, origin;
  if (!camera.GroundPoint(camera.frameWidth() / 2.0f, 0.15f * camera.frameDepth(), foot) ||
      !camera.FramePoint({foot.x - 105.0f, 0.0f, foot.z}, origin)) {
    std::fprintf(stderr, "makesample: the camera sees no ground for the garden\n");
    return 1;
  }
  garden3d->position = {origin.x, 0, origin.z};
  scene.AddObject(garden3d);
  auto* mask = static_cast<PhotoMask*>(table.CreateObject(kPhotoMaskTypeId));
  mask->InitFromOutline({{8, 0, 4}, {40, 0, 4}, {40, 0, 30}, {8, 0, 30}}, {0, 0, 0, 0});
  scene.AddObject(mask);
  design.priceList.entries = {{"Kůra", "m3", "850", "Mulč pod keře"},
                              {"Štěrk 8/16", "t", "620", "Cesta"}};
  PinSampleLocation(settings.Location);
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
