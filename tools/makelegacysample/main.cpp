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

#include "../samplesession.h"
#include "buildings/building.h"
#include "objects/objecttable.h"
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
  return RunSampleTool("makelegacysample", "the house", argc, argv, [](ProgramSession& session) {
    return BuildHouse(session);
  });
}
