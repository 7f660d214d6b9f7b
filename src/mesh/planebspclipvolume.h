#pragma once

#include "mesh/meshclip.h"

namespace caldrix {

class PlaneBsp;

// A plane tree (a convex volume or a closed mesh) as the builder's clip volume: what lies
// inside the solid is cut away. The tree is borrowed: it must outlive the adapter and stay
// unchanged while clips run.
class PlaneBspClipVolume : public MeshClipVolume {
 public:
  explicit PlaneBspClipVolume(const PlaneBsp& tree) : tree_(&tree) {}

  void ClipPolygons(MeshPolygons& polygons) const override;

 private:
  const PlaneBsp* tree_;
};

}  // namespace caldrix
