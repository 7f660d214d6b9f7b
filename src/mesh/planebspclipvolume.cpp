/*
 * Passes the polygons to the borrowed tree, which clips them in place.
 */
#include "mesh/planebspclipvolume.h"

#include "outline/planebsp.h"

namespace caldrix {

void PlaneBspClipVolume::ClipPolygons(MeshPolygons& polygons) const {
  tree_->ClipMeshPolygons(polygons);
}

}  // namespace caldrix
