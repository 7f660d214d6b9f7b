// Writes the plan's outline symbols of the data library: the starter arrow heads of the
// dimensions and labels (data/ui/arrow/*.shp), each arrow's point that touches the line end
// at x = 20 and its middle line along z = 0, the head reaching along +x into the line (a name
// holding "Filled" makes a closed head filled); and the starter plan symbols (data/symbol/
// other/*.sym, data/symbol/plant/*.sym, and data/default/default_symbol.sym shown in place of
// a missing one), drawn in inches from plan outlines and texts written by their own Save; and
// the sample company logo of the logo dialog.
// Usage: makesymbols [program folder]
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/text/stringtable.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "persist/superfilemgr.h"
#include "samplelogo.h"
#include "symbols.h"
#include "platform/folders.h"

namespace caldrix {
namespace {

struct ArrowFile {
  const char* name;
  std::vector<Point3> points;
  bool closed;
};

std::vector<Point3> Dot() {
  std::vector<Point3> points;
  constexpr int kSides = 16;
  for (int k = 0; k < kSides; ++k) {
    const double a = 2.0 * 3.14159265358979323846 * k / kSides;
    points.push_back({static_cast<float>(20.0 + 0.5 * std::cos(a)), 0.0f,
                      static_cast<float>(0.5 * std::sin(a))});
  }
  return points;
}

std::vector<ArrowFile> StarterArrows() {
  return {
      {"Arrow Filled", {{20, 0, 0}, {23, 0, 0.5f}, {23, 0, -0.5f}}, true},
      {"Arrow Hollow", {{20, 0, 0}, {23, 0, 0.5f}, {23, 0, -0.5f}}, true},
      {"Arrow Open", {{23, 0, 0.6f}, {20, 0, 0}, {23, 0, -0.6f}}, false},
      {"Dot Filled", Dot(), true},
      {"Tick", {{19.5f, 0, -0.5f}, {20.5f, 0, 0.5f}}, false},
  };
}

int WriteArrows() {
  int failures = 0;
  for (const ArrowFile& arrow : StarterArrows()) {
    Shape shape;
    const std::vector<int32_t> corners(arrow.points.size(), 0);
    const std::string path = std::string("data\\ui\\arrow\\") + arrow.name + ".shp";
    if (!shape.SetFromPoints(Matrix::Identity, arrow.points, corners, arrow.closed) ||
        !shape.SaveFile(path, kCadShapeTypeId, false)) {
      std::fprintf(stderr, "makesymbols: could not write %s\n", path.c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  const std::filesystem::path folder = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  platform::SetProgramFolder(folder);
  LoadStringTable(folder.string());
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  const int failures = WriteArrows() + WritePlanSymbols() + WriteSampleLogo(folder);
  SetSuperFileMgr(nullptr);
  return failures == 0 ? 0 : 1;
}
