#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "foundation/geometry/meshvertex.h"

namespace caldrix {

class Model;

// One pipe fitting of a downspout, read once from its library model: the pipe mesh with its
// inlet at the origin facing up, and what joining fittings end to end needs of it.
struct DownspoutElbow {
  std::string file;
  // The pipe mesh, its transforms baked in.
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  // Radians, 0 (straight) to pi/2: how far the outlet turns away from straight down.
  float BendAngle = 0.0f;
  // The drop per unit of sideways run of a pair of these fittings.
  float DropPerRun = 0.0f;
  // The inlet ring's vertices, pulled up to the previous piece's outlet when placed.
  std::vector<uint32_t> TopRing;
  Point3 OutletCenter{0.0f, 0.0f, 0.0f};
  Point3 InletCenter{0.0f, 0.0f, 0.0f};
  Point3 InletSize{1.0f, 1.0f, 1.0f};
  Point3 OutletSize{1.0f, 1.0f, 1.0f};
  // Sideways shift and height of two fittings joined outlet to inlet, the second turned back.
  float PairReach = 0.0f;
  float PairHeight = 0.0f;
  // The height of the fitting's model.
  float height = 0.0f;
};

// Reads the fitting out of `model` (parts "nocol_downspout", "nocol_cap0", "nocol_cap1";
// "preview" parts left out); false when the model has no pipe mesh.
bool AnalyseDownspoutElbow(Model& model, DownspoutElbow& elbow);

// The program's loaded fittings, by file name regardless of case. Loaded and analysed once;
// every downspout shares them. UI thread only.
class DownspoutElbowCache {
 public:
  // The fitting of `base` (a data path without extension), bend `degrees` and `variant`:
  // "<base>_<degrees><variant>.cxm", else "<base>_<degrees>.cxm". None (logged) when neither
  // file exists or the model holds no pipe.
  const DownspoutElbow* Get(const std::string& base, int32_t degrees, const std::string& variant);
  size_t size() const { return elbows_.size(); }
  void Clear() { elbows_.clear(); }

 private:
  std::vector<std::unique_ptr<DownspoutElbow>> elbows_;
};

// The program-wide fitting list, made on first use.
DownspoutElbowCache& DownspoutPartList();
// Lets every fitting go (program exit).
void ReleaseDownspoutPartList();

}  // namespace caldrix
