// Writes the photo-design sample of the data library: its photograph
// (data/samples/dum_zahrada.jpg), a picture we render ourselves, and the photo design over it
// (data/samples/dum_zahrada.oyp). The photograph is a 3D scene of a house on a lawn, built of
// the program's own solids and the starter library's trees, shrubs and garden models, and
// path-traced headless by the program's own renderer from a visitor's eye height at the gate.
// The photo design places two beds along the house, either side of the door, with plant
// pictures in them, as a user would over a photograph of the property.
// Usage: makephotosample <output.oyp> [samples per pixel]   (the picture goes beside it)

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../samplelocation.h"
#include "accessories/accessory.h"
#include "app/app.h"
#include "app/appclock.h"
#include "app/appwin.h"
#include "app/frameparts.h"
#include "app/lightloader.h"
#include "app/messagepump.h"
#include "app/plantloader.h"
#include "app/programsession.h"
#include "app/treeloader.h"
#include "objects/objecttable.h"
#include "persist/location.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "photo/photoplant.h"
#include "photo/photoregion.h"
#include "plants/plant.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "solids/boxobj.h"
#include "view/view.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

constexpr float kPi = 3.14159265358979f;
// The picture: 4 by 3, as a camera takes it; the photo frame is then 267 by 200 inches.
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;
// The camera, from the house's centre: at a visitor's eye height at the gate, a little beside
// the path, looking at the house above its door; the view's own field of view (vertical).
constexpr Point3 kCameraEye{-110, 66, -760};
constexpr Point3 kCameraTarget{10, 120, 0};
constexpr float kCameraVerticalFov = 60.0f;
constexpr int kDefaultSamples = 48;

// The program with its main frame (hidden) on the offscreen platform.
class Program {
 public:
  explicit Program(bool photoMode) {
    StartupOptions options;
    // The 3D scene is a design of its own: no photograph behind it.
    options.ImportDesignMode = !photoMode;
    SetStartupOptions(options);
    AppEnvironment environment;
    environment.clock = &clock_;
    environment.pump = &pump_;
    environment.openLog = false;
    environment.commandLine = "makephotosample";
    if (!photoMode) {
      environment.makeFrame = []() -> std::unique_ptr<FrameHost> {
        return std::make_unique<AppWin>(*GetApp(), FrameParts{});
      };
    }
    AttachTreeGenerator(environment.hooks);
    AttachPlants(environment.hooks);
    AttachLights(environment.hooks);
    app_ = std::make_unique<App>(std::move(environment));
    started_ = app_->InitInstance(CALDRIX_SOURCE_DIR);
  }
  ~Program() {
    if (started_) app_->ExitInstance();
    app_.reset();
    SetStartupOptions({});
  }
  bool started() const { return started_; }
  // Frames of the loop: the design's update pass builds every changed object, then the view.
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
      app_->RequestFrame();
      app_->Tick();
    }
  }
  ProgramSession& session() { return app_->session(); }
  AppWin* frame() { return dynamic_cast<AppWin*>(app_->frame()); }

  template <typename T>
  T* Make() {
    return dynamic_cast<T*>(session().objects().CreateObject(T::TypeId));
  }

 private:
  SystemClock clock_;
  ToolkitPump pump_;
  std::unique_ptr<App> app_;
  bool started_ = false;
};

// A box of `size` (width along x, height, depth along z) standing at (x, z), `elevation` up,
// turned by `angles` (degrees), wearing `texture`.
bool Box(Program& program, float x, float z, const Point3& size, std::string_view texture,
         float elevation = 0, const Point3& angles = {0, 0, 0}) {
  auto* box = program.Make<BoxObj>();
  if (!box) return false;
  const std::vector<Prop> values = {
      Prop::MakeSimple(GeomObj::kMaterialRow, Prop::kTexture, std::string(texture))};
  box->Place({x, 0, z}, values);
  box->Size = size;
  box->Elevation = elevation;
  box->Angles = angles;
  box->MarkDirty(Object::kDirtyFull);
  program.session().scene().AddObject(box);
  return true;
}

bool PlantAt(Program& program, std::string_view path, float x, float z, float heading = 0) {
  auto* plant = program.Make<Plant>();
  if (!plant) return false;
  plant->Setup(path, {x, 0, z}, 0, heading * kPi / 180);
  program.session().scene().AddObject(plant);
  return true;
}

bool ModelAt(Program& program, std::string_view path, float x, float z, float heading = 0) {
  auto* accessory = program.Make<Accessory>();
  if (!accessory) return false;
  accessory->Setup(path, {x, 0, z}, {0, 0, 0}, {0, heading * kPi / 180, 0}, 0, false, false, true);
  program.session().scene().AddObject(accessory);
  return true;
}

// The house and the lawn around it, the house's front facing the camera at -z.
bool BuildScene(Program& program, const Point3& centre) {
  const float x = centre.x, z = centre.z;
  bool made = true;
  // Walls, a gable roof of slate (a long box turned 45 degrees about its length, its lower
  // half inside the walls), a chimney, the door, four windows and a step.
  made &= Box(program, x, z, {420, 230, 300}, "data\\region\\concrete_smooth.dds");
  made &= Box(program, x, z, {460, 240, 240}, "data\\region\\flagstone_slate.dds", 120, {45, 0, 0});
  made &= Box(program, x + 130, z + 40, {36, 160, 36}, "data\\region\\brick_old.dds", 200);
  made &= Box(program, x - 40, z - 151, {42, 84, 3}, "data\\deck_fence\\board\\deck_ipe.dds", 6);
  made &= Box(program, x - 40, z - 170, {80, 6, 40}, "data\\region\\concrete_aggregate.dds");
  for (const float wx : {-150.0f, 60.0f, 140.0f}) {
    made &= Box(program, x + wx, z - 151, {50, 56, 3}, "data\\region\\water_pool.dds", 110);
  }
  // The garden: trees behind and beside the house, shrubs along the front, a path, a bench
  // and a lamp.
  made &= PlantAt(program, "data\\hdplant\\form\\oak.hdt", x - 420, z + 260);
  made &= PlantAt(program, "data\\hdplant\\form\\birch.hdt", x + 380, z + 120);
  made &= PlantAt(program, "data\\hdplant\\form\\spruce.hdt", x + 120, z + 420);
  made &= PlantAt(program, "data\\hdplant\\form\\hydrangea.hdt", x - 150, z - 190, 30);
  made &= PlantAt(program, "data\\hdplant\\form\\boxwood.hdt", x + 90, z - 180);
  made &= PlantAt(program, "data\\hdplant\\form\\lilac.hdt", x + 250, z - 160);
  made &= Box(program, x - 40, z - 330, {48, 2, 300}, "data\\region\\flagstone_sandstone.dds");
  made &= ModelAt(program, "data\\accessory\\garden\\bench_wood.cxm", x + 190, z - 300, 180);
  made &= ModelAt(program, "data\\accessory\\garden\\lamp_post.cxm", x + 10, z - 420);
  return made;
}

bool RenderPhotograph(const fs::path& picture, int samples) {
  Program program(false);
  AppWin* frame = program.frame();
  if (!program.started() || !frame) {
    std::fprintf(stderr, "makephotosample: the program could not start\n");
    return false;
  }
  Scene& scene = program.session().scene();
  const Box3 lot = scene.TerrainObject() ? scene.TerrainObject()->GetBox3() : Box3();
  const Point3 centre{(lot.minX + lot.maxX) / 2, 0, (lot.minZ + lot.maxZ) / 2};
  std::printf("makephotosample: the lot spans x %g..%g, z %g..%g\n", lot.minX, lot.maxX, lot.minZ,
              lot.maxZ);
  if (!BuildScene(program, centre)) {
    std::fprintf(stderr, "makephotosample: the scene could not be built\n");
    return false;
  }
  Settings& settings = program.session().settings();
  PinSampleLocation(settings.Location);
  settings.HourOfDay = 12.0f;
  settings.RenderToFilePt = true;
  settings.RenderToFilePtSamples = samples;
  settings.PerspFov = kCameraVerticalFov;
  frame->SetViewKind(View::kPerspective);
  frame->view().SetCamera(View::kPerspective, centre + kCameraEye, centre + kCameraTarget);
  // Frames build every object's model (trees grow in the background) before the picture.
  program.RunFrames(5);
  if (!frame->view().SaveViewImage(PortableFromNative(picture), kPictureWidth, kPictureHeight)) {
    std::fprintf(stderr, "makephotosample: the picture could not be rendered\n");
    return false;
  }
  std::printf("makephotosample: rendered %s\n", picture.c_str());
  return true;
}

bool WritePhotoDesign(const fs::path& design, const std::string& picturePath) {
  Program program(true);
  if (!program.started()) {
    std::fprintf(stderr, "makephotosample: the program could not start\n");
    return false;
  }
  ProgramSession& session = program.session();
  Scene& scene = session.scene();
  session.design().NewDocument();
  Settings& settings = session.settings();
  settings.BackPicTex = picturePath;
  session.design().host().ReloadBackgroundPicture();
  PinSampleLocation(settings.Location);
  // The camera that took the photograph, as the design tells it: its eye height, the horizon
  // where its slight upward look puts it, and its field of view across.
  const Point3 look = kCameraTarget - kCameraEye;
  const float pitch = std::atan2(look.y, std::hypot(look.x, look.z));
  const float halfFov = kCameraVerticalFov * kPi / 360.0f;
  settings.PhotoEyeHeight = kCameraEye.y;
  settings.PhotoHorizon = 0.5f + std::tan(pitch) / (2.0f * std::tan(halfFov));
  settings.PhotoFieldOfView =
      2.0f * std::atan(std::tan(halfFov) * kPictureWidth / kPictureHeight) * 180.0f / kPi;
  // The perspective starts at that camera.
  session.design().host().ResetViewCameras(0.0f, 0.0f);
  scene.layers.AddLayer("Výsadba");

  // The photo frame: x 0..267 left to right, z 0..200 bottom to top; the house's front stands
  // at about x 77..202, its foot near z 70, the path leaving the door at x 150.
  for (const auto& [left, right] : {std::pair{80.0f, 140.0f}, std::pair{162.0f, 200.0f}}) {
    auto* bed = program.Make<PhotoRegion>();
    if (!bed) return false;
    bed->InitFromOutline({{left, 0, 58}, {right, 0, 58}, {right, 0, 70}, {left, 0, 70}},
                         {0, 0, 0, 0});
    bed->layer = 1;
    scene.AddObject(bed);
  }
  const struct {
    const char* picture;
    float x, z, height;
  } plants[] = {
      {"data\\plant_picture\\lavender.png", 92, 61, 30},
      {"data\\plant_picture\\lavender.png", 114, 60, 30},
      {"data\\plant_picture\\hydrangea.png", 134, 62, 44},
      {"data\\plant_picture\\hosta.png", 174, 61, 26},
      {"data\\plant_picture\\grass_ornamental.png", 193, 62, 48},
  };
  for (const auto& p : plants) {
    auto* plant = program.Make<PhotoPlant>();
    if (!plant) return false;
    const std::vector<Prop> values = {
        Prop::MakeSimple(PhotoPlant::kPictureProp, Prop::kTexture, p.picture),
        Prop::MakeSimple(PhotoPlant::kHeightProp, Prop::kFloat,
                         std::to_string(static_cast<int>(p.height)))};
    plant->ApplySettings(values, {p.x, 0, p.z});
    plant->layer = 1;
    scene.AddObject(plant);
  }
  const bool saved =
      session.design().SaveDesign(PortableFromNative(design), false, true, false, false);
  if (saved) std::printf("makephotosample: wrote %s\n", design.c_str());
  return saved;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: makephotosample <output.oyp> [samples per pixel]\n");
    return 2;
  }
  const fs::path design = fs::absolute(argv[1]);
  const fs::path picture = fs::path(design).replace_extension(".jpg");
  const int samples = argc > 2 ? std::atoi(argv[2]) : kDefaultSamples;
  // The program keeps a profile and user folders: a scratch home keeps the user's own apart.
  std::string scratch = (fs::temp_directory_path() / "makephotosample-XXXXXX").string();
  if (!::mkdtemp(scratch.data())) {
    std::fprintf(stderr, "makephotosample: no scratch folder\n");
    return 1;
  }
  const fs::path home = scratch;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    ::setenv(name, home.c_str(), 1);
  ::setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  bool done = false;
  {
    platform::Application toolkit;
    const std::string picturePath = "data\\samples\\" + picture.filename().string();
    done = RenderPhotograph(picture, samples) && WritePhotoDesign(design, picturePath);
  }
  platform::SetProgramFolder({});
  std::error_code error;
  fs::remove_all(home, error);
  return done ? 0 : 1;
}
