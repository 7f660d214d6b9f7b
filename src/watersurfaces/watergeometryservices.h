#pragma once

#include "view/snap/snapgeometryservices.h"

namespace caldrix {

// The program's geometry services with the mesh-collection rows filled: an object's drawn
// meshes go to the collector as they are, and each of its water surfaces adds the plain mesh it
// builds. Meshes and water surfaces sit above the object model and the view, so the rows are
// filled here. Install one at start-up with SetGeometryServices. UI thread only.
class WaterGeometryServices : public SnapGeometryServices {
 public:
  void AppendMesh(MeshCollector& collector, Mesh* mesh) override;
  void AppendWaterMeshes(MeshCollector& collector, WaterList& water) override;
};

}  // namespace caldrix
