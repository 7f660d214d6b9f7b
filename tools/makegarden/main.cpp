// Writes the garden sample of the data library (data/samples/zahrada.oyp): a small back garden
// over the default photograph, made of the program's own objects as its creation tools make
// them and saved with the program's own design writer. It holds a bed of mulch and a gravel
// corner on the lawn, a gravel path from the gate to a flagstone patio with a table and chairs,
// a raised deck with stairs down to the lawn, a hedge along the side, trees, shrubs and
// flowers, a filled flower bed, a bench, a bird bath, pots and garden lights along the path.
// The garden keeps within the default photograph's frame (about 267 by 200 inches).
// Usage: makegarden <output.oyp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../samplelocation.h"
#include "accessories/accessory.h"
#include "app/app.h"
#include "app/appclock.h"
#include "app/lightloader.h"
#include "app/plantloader.h"
#include "app/programsession.h"
#include "app/treeloader.h"
#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "foundation/polylines/wideoutline.h"
#include "hardscape/path.h"
#include "hardscape/patio.h"
#include "lights/light.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/location.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "plants/hedge.h"
#include "plants/plant.h"
#include "plants/plantfill.h"
#include "platform/folders.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "terrain/region.h"

namespace caldrix {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeckElevation = 18.0f;

// The texture row of a material whose rows start at `materialRow`.
constexpr int32_t TextureRow(int32_t materialRow) { return materialRow + 2; }

class GardenBuilder {
 public:
  explicit GardenBuilder(ProgramSession& session)
      : session_(session), scene_(session.scene()), table_(session.objects()) {}

  template <typename T>
  T* Make() {
    return dynamic_cast<T*>(table_.CreateObject(T::TypeId));
  }

  bool Add(Object* object, int32_t layer) {
    if (!object) {
      ++failures_;
      return false;
    }
    object->layer = layer;
    scene_.AddObject(object);
    return true;
  }

  // A ground area of `texture` through `points`, above every area drawn before it.
  void GroundArea(const std::vector<Point3>& points, std::string_view texture) {
    auto* region = Make<Region>();
    if (!region) return Fail("ground area");
    Region::BuildPropTemplate();
    region->InitFromOutline(points, std::vector<int32_t>(points.size(), 1),
                            GetPropTemplate(Region::TypeId), &scene_.Objects());
    region->SetProp(TextureRow(Region::kAreaMaterialProp), std::string(texture), nullptr);
    Add(region, 0);
  }

  // A path `width` wide along `centre`, as the path tool draws it.
  void GravelPath(const std::vector<Point3>& centre, float width, std::string_view texture) {
    auto* path = Make<Path>();
    if (!path) return Fail("path");
    const std::vector<int32_t> types(centre.size(), 1);
    std::vector<Point3> outline;
    std::vector<int32_t> outlineTypes;
    BuildEdgesFromCenterline(centre, types, outline, outlineTypes,
                             std::vector<float>(centre.size(), width));
    path->dirShape.SetFromPoints(Matrix::Identity, centre, types, false);
    Path::BuildPropTemplate();
    path->InitFromOutline(outline, outlineTypes, GetPropTemplate(Path::TypeId), &scene_.Objects());
    path->dirWidth = width;
    path->SetProp(TextureRow(Region::kAreaMaterialProp), std::string(texture), nullptr);
    Add(path, 0);
  }

  void PatioArea(const std::vector<Point3>& points, std::string_view texture) {
    auto* patio = Make<Patio>();
    if (!patio) return Fail("patio");
    Patio::BuildPropTemplate();
    patio->InitFromOutline(points, std::vector<int32_t>(points.size(), 0),
                           GetPropTemplate(Patio::TypeId));
    patio->SetProp(TextureRow(Patio::kSurfaceMaterialRow), std::string(texture), nullptr);
    Add(patio, 0);
  }

  // A deck through `points` and stairs hung on its edge nearest `stairsAt`.
  void DeckWithStairs(const std::vector<Point3>& points, const Point3& stairsAt) {
    auto* deck = Make<Deck>();
    if (!deck) return Fail("deck");
    deck->InitFromPoints(points, std::vector<int32_t>(points.size(), 0));
    deck->Elevation = kDeckElevation;
    if (!Add(deck, 0)) return;
    auto* stairs = Make<DeckStairs>();
    if (!stairs) return Fail("deck stairs");
    stairs->ApplyTemplateValues();
    Add(stairs, 0);
    const std::vector<Deck*> decks = {deck};
    stairs->AttachToNearestDeck(stairsAt, nullptr, 9999999.0f, &decks);
    if (!stairs->ResolveDeck()) Fail("deck stairs on the deck");
  }

  void PlantAt(std::string_view path, float x, float z, float headingDegrees = 0) {
    auto* plant = Make<Plant>();
    if (!plant) return Fail("plant");
    plant->Setup(path, {x, 0, z}, 0, headingDegrees * kPi / 180);
    Add(plant, 1);
  }

  void Fill(const std::vector<Point3>& points, const std::vector<std::string_view>& kinds) {
    auto* fill = Make<PlantFill>();
    if (!fill) return Fail("plant fill");
    fill->ApplyToolSettings(points, std::vector<int32_t>(points.size(), 1));
    for (size_t i = 0; i < fill->Kinds.size(); ++i) {
      PlantKind& kind = fill->Kinds[i];
      kind.Enabled = i < kinds.size();
      if (kind.Enabled && kind.plant) kind.plant->Setup(kinds[i], {0, 0, 0}, 0, 0);
    }
    fill->MarkDirty(Object::kDirtyFull);
    Add(fill, 1);
  }

  void HedgeAlong(const std::vector<Point3>& points) {
    auto* hedge = Make<Hedge>();
    if (!hedge) return Fail("hedge");
    hedge->InitFromPoints(points, std::vector<int32_t>(points.size(), 0));
    Add(hedge, 1);
  }

  // A library model standing at (x, z) turned by `headingDegrees`, `elevation` up.
  void Model(std::string_view path, float x, float z, float headingDegrees, float elevation = 0) {
    auto* accessory = Make<Accessory>();
    if (!accessory) return Fail("accessory");
    accessory->Setup(path, {x, elevation, z}, {0, 0, 0}, {0, headingDegrees * kPi / 180, 0},
                     elevation, false, false, true);
    Add(accessory, 2);
  }

  void Lamp(float x, float z) {
    auto* light = Make<Light>();
    if (!light) return Fail("light");
    GetCreatorLight().BuildPropTemplate();
    light->Setup({x, 0, z}, GetPropTemplate(Light::TypeId));
    light->light.Setup(light, GetPropTemplate(Light::TypeId));
    Add(light, 2);
  }

  int failures() const { return failures_; }

 private:
  void Fail(const char* what) {
    std::fprintf(stderr, "makegarden: no %s could be made\n", what);
    ++failures_;
  }

  ProgramSession& session_;
  Scene& scene_;
  ObjectTable& table_;
  int failures_ = 0;
};

// A ring of `count` points around (cx, cz), radii rx and rz, starting at `phase` radians.
std::vector<Point3> Ellipse(float cx, float cz, float rx, float rz, int count, float phase = 0) {
  std::vector<Point3> points;
  for (int i = 0; i < count; ++i) {
    const float a = phase + 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    points.push_back({cx + rx * std::cos(a), 0, cz + rz * std::sin(a)});
  }
  return points;
}

void BuildGarden(GardenBuilder& garden) {
  // Ground: a curved bed of mulch along the back and a gravel corner under the bird bath.
  garden.GroundArea(
      {{8, 0, 150}, {60, 0, 160}, {120, 0, 152}, {160, 0, 160}, {160, 0, 196}, {8, 0, 196}},
      "data\\region\\mulch_brown.dds");
  garden.GroundArea(Ellipse(44, 40, 26, 22, 8), "data\\region\\gravel_pea.dds");
  // The path from the gate at the front to the patio, and the patio at its end.
  garden.GravelPath({{132, 0, 2}, {132, 0, 50}, {108, 0, 84}, {96, 0, 100}}, 30,
                    "data\\region\\gravel_granite.dds");
  garden.PatioArea({{40, 0, 96}, {130, 0, 96}, {130, 0, 142}, {40, 0, 142}},
                   "data\\region\\flagstone_sandstone.dds");
  // The deck on the right with its stairs down to the lawn at the front.
  garden.DeckWithStairs({{176, 0, 96}, {258, 0, 96}, {258, 0, 168}, {176, 0, 168}}, {216, 0, 90});

  // Planting: a hedge along the left side, trees and shrubs, flowers in the bed.
  garden.HedgeAlong({{4, 0, 8}, {4, 0, 100}, {4, 0, 192}});
  garden.PlantAt("data\\hdplant\\form\\thuja_columnar.hdt", 30, 180);
  garden.PlantAt("data\\hdplant\\form\\forsythia.hdt", 236, 184, 40);
  garden.PlantAt("data\\hdplant\\form\\thuja_columnar.hdt", 168, 186);
  garden.PlantAt("data\\hdplant\\form\\hydrangea.hdt", 168, 78);
  garden.PlantAt("data\\hdplant\\form\\rose_shrub.hdt", 100, 66, 90);
  garden.PlantAt("data\\hdplant\\form\\boxwood.hdt", 150, 60);
  garden.PlantAt("data\\hdplant\\form\\boxwood.hdt", 150, 30);
  garden.PlantAt("data\\plant\\hosta.cxm", 248, 70);
  garden.PlantAt("data\\plant\\grass_ornamental.cxm", 74, 40, 30);
  garden.Fill({{70, 0, 164}, {118, 0, 158}, {150, 0, 166}, {150, 0, 190}, {70, 0, 190}},
              {"data\\plant\\lavender.cxm", "data\\plant\\tulip.cxm", "data\\plant\\daisy.cxm"});

  // Furniture and ornaments.
  garden.Model("data\\accessory\\garden\\table_round.cxm", 84, 120, 0, 1);
  garden.Model("data\\accessory\\garden\\chair_wood.cxm", 62, 120, 90, 1);
  garden.Model("data\\accessory\\garden\\chair_wood.cxm", 106, 120, 270, 1);
  garden.Model("data\\accessory\\garden\\bench_teak.cxm", 200, 36, 180);
  garden.Model("data\\accessory\\garden\\bird_bath.cxm", 44, 40, 0);
  garden.Model("data\\accessory\\garden\\pot_large.cxm", 190, 110, 0, kDeckElevation + 1);
  garden.Model("data\\accessory\\garden\\planter_small.cxm", 244, 152, 0, kDeckElevation + 1);

  // Lights along the path.
  garden.Lamp(114, 14);
  garden.Lamp(150, 44);
  garden.Lamp(90, 80);
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: makegarden <output.oyp>\n");
    return 2;
  }
  const fs::path output = fs::absolute(argv[1]);
  // The session keeps a profile and user folders: a scratch home keeps the user's own apart.
  std::error_code error;
  std::string scratch = (fs::temp_directory_path() / "makegarden-XXXXXX").string();
  if (!::mkdtemp(scratch.data())) {
    std::fprintf(stderr, "makegarden: no scratch folder\n");
    return 1;
  }
  const fs::path home = scratch;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    ::setenv(name, home.c_str(), 1);
  ::setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  int result = 1;
  {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    // The program without its main frame: the session with the model, plant and light
    // loaders the objects need to place their library models.
    SystemClock clock;
    AppEnvironment environment;
    environment.clock = &clock;
    environment.openLog = false;
    environment.commandLine = "makegarden";
    AttachTreeGenerator(environment.hooks);
    AttachPlants(environment.hooks);
    AttachLights(environment.hooks);
    App app(std::move(environment));
    if (app.InitInstance(CALDRIX_SOURCE_DIR)) {
      ProgramSession& session = app.session();
      Scene& scene = session.scene();
      scene.layers.AddLayer("Výsadba");
      scene.layers.AddLayer("Doplňky");
      GardenBuilder garden(session);
      BuildGarden(garden);
      PinSampleLocation(session.settings().Location);
      const bool saved =
          garden.failures() == 0 &&
          session.design().SaveDesign(PortableFromNative(output), false, true, false, false);
      if (saved) {
        std::printf("makegarden: wrote %s\n", output.c_str());
        result = 0;
      } else {
        std::fprintf(stderr, "makegarden: the garden could not be written\n");
      }
      app.ExitInstance();
    } else {
      std::fprintf(stderr, "makegarden: the program could not start\n");
    }
    platform::SetProgramFolder({});
  }
  fs::remove_all(home, error);
  return result;
}
