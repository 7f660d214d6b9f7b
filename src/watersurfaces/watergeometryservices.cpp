/*
 * Passes both mesh-collection calls on: a mesh goes straight to the collector, a water list offers
 * the collector to its surfaces.
 */
#include "watersurfaces/watergeometryservices.h"

#include "mesh/meshcollector.h"
#include "watersurfaces/waterlist.h"

namespace caldrix {

void WaterGeometryServices::AppendMesh(MeshCollector& collector, Mesh* mesh) {
  collector.AddMesh(mesh);
}

void WaterGeometryServices::AppendWaterMeshes(MeshCollector& collector, WaterList& water) {
  water.CollectMeshes(collector);
}

}  // namespace caldrix
