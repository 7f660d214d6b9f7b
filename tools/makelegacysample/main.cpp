// Writes the old-style house sample of the data library (data/samples/stary_dum.oyp): a house
// of the program's own objects as the house tool makes it, built the way older designs were
// ("UseLegacy": single walls, corner boards and a straight-skeleton roof), one wall a gable,
// saved with the program's own design writer.
// Usage: makelegacysample <output.oyp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../samplelocation.h"
#include "app/app.h"
#include "app/appclock.h"
#include "app/programsession.h"
#include "buildings/building.h"
#include "objects/objecttable.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

bool BuildHouse(ProgramSession& session) {
  auto* house = dynamic_cast<Building*>(session.objects().CreateObject(Building::TypeId));
  if (!house) return false;
  Building::BuildPropTemplate();
  // 30 x 20 ft, the gable on the wall from the first corner.
  house->SetFromPoints({{0, 0, 0}, {360, 0, 0}, {360, 0, 240}, {0, 0, 240}});
  house->outline.curves[0]->points[3].data[Building::kRoofStyleSlot] = Building::kGable;
  house->useLegacy = true;
  house->useLegacyRoofElev = true;
  // The library's own lap siding picture (the default names a tinted copy of it).
  for (ObjectMaterial& siding : house->sidings) siding.SetFromText("data\\building\\wall2\\lap.jpg");
  session.scene().AddObject(house);
  house->MarkDirty(Object::kDirtyFull);
  return true;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: makelegacysample <output.oyp>\n");
    return 2;
  }
  const fs::path output = fs::absolute(argv[1]);
  // The session keeps a profile and user folders: a scratch home keeps the user's own apart.
  std::error_code error;
  std::string scratch = (fs::temp_directory_path() / "makelegacysample-XXXXXX").string();
  if (!::mkdtemp(scratch.data())) {
    std::fprintf(stderr, "makelegacysample: no scratch folder\n");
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
    SystemClock clock;
    AppEnvironment environment;
    environment.clock = &clock;
    environment.openLog = false;
    environment.commandLine = "makelegacysample";
    App app(std::move(environment));
    if (app.InitInstance(CALDRIX_SOURCE_DIR)) {
      ProgramSession& session = app.session();
      PinSampleLocation(session.settings().Location);
      const bool saved =
          BuildHouse(session) &&
          session.design().SaveDesign(PortableFromNative(output), false, true, false, false);
      if (saved) {
        std::printf("makelegacysample: wrote %s\n", output.c_str());
        result = 0;
      } else {
        std::fprintf(stderr, "makelegacysample: the house could not be written\n");
      }
      app.ExitInstance();
    } else {
      std::fprintf(stderr, "makelegacysample: the program could not start\n");
    }
    platform::SetProgramFolder({});
  }
  fs::remove_all(home, error);
  return result;
}
