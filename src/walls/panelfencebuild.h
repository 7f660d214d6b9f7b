#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/math/point3.h"
#include "walls/fencebays.h"

namespace caldrix {

class Mesh;
class MeshBuilder;
class Model;
class ModelPart;

// What one panel fence build knows besides its panel model: the foot rule of the fence bays
// (base height, absolute heights, the ground) and whether the panels step down slopes.
struct PanelFenceBuildContext : FenceBuildContext {
  bool stepped = false;
};

// One panel of the fence: from `start` to `end` (their y the level it stands at), `lowEnd` the
// lower foot height of its two ends before stepping, turned to `heading`, `length` long in
// plan; its posts drawn or left to the neighbour, each with its height (a stepped post next to
// a higher opening is taller than the panel).
struct FencePanel {
  Point3 start;
  Point3 end;
  float lowEnd = 0.0f;
  float heading = 0.0f;
  float length = 0.0f;
  bool startPost = true;
  float startPostHeight = 0.0f;
  bool endPost = true;
  float endPostHeight = 0.0f;
};

// The panel model's parts by name (case ignored): the start post, the end post, or infill.
inline constexpr const char* kPanelStartPost = "post_a";
inline constexpr const char* kPanelEndPost = "post_b";

// Puts the edges of each gate's opening (the gate's width and one post's) into the outline
// `points` and flags the openings (see InsertGateOpenings).
void InsertPanelGateOpenings(std::vector<Point3>& points, std::vector<uint8_t>& flags,
                             const std::vector<FenceGateSpan>& gates, float postWidth);

// The bays of the panel fence: none longer than the panel `width`, a remainder of 2 or less
// dropped unless a gate opening starts after it and it is longer than 0.1.
void SplitPanelBays(const PanelFenceBuildContext& context, const std::vector<Point3>& points,
                    bool closed, float width, std::vector<FenceBay>& bays,
                    const std::vector<uint8_t>& flags);

// The level of a bay: the ground at `to` when not stepped, else the highest ground under it.
float GetPanelBayStepHeight(const PanelFenceBuildContext& context, const Point3& from,
                            const Point3& to);

// The built panels' triangles gathered by the panel model's mesh they were copied from, so that
// the fence ends with one mesh per material however many panels it has.
class PanelMeshes {
 public:
  PanelMeshes();
  ~PanelMeshes();
  // Appends the triangles of `copy` (an unwelded builder) to those of `source`.
  void Add(const Mesh& source, const MeshBuilder& copy);
  // One mesh per source mesh with its material, into `root`.
  void EmitInto(ModelPart& root);

 private:
  std::vector<std::pair<const Mesh*, std::unique_ptr<MeshBuilder>>> builders_;
};

// Adds `panel` to `meshes`: the normalised panel model (`width` between its post centres,
// `height` high) sheared to the slope or set level, cut to the panel's length with its end post
// moved to the cut, posts left out or lengthened as `panel` says.
void BuildFencePanel(const PanelFenceBuildContext& context, PanelMeshes& meshes, Model& panelModel,
                     const FencePanel& panel, float width, float height);

// The whole panel fence from its outline (the control points in world space; a closed outline
// ends on its first point) into a new root part of `fence` (one mesh per material) and its
// selection quads into `selection`. Returns the plan length of the panels. A fence of which
// nothing could be built is left empty: its owner adds the placeholder.
float BuildPanelFence(PanelFenceBuildContext& context, Model& fence, Model& panelModel,
                      std::vector<Point3> outline, float width, float height, float postWidth,
                      const std::vector<FenceGateSpan>& gates, Model& selection);

}  // namespace caldrix
