#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "mesh/postbuilder.h"

namespace caldrix {

class Mesh;
struct Prop;

// One rail cross-section: a closed run of points (x across the rail, y up, z along it from
// the start face) with normals and texture coordinates, cut from a part of the library's
// railing model.
struct RailProfile {
  int number = 0;           // the leading number of the part's name (the sort key)
  std::string displayName;  // shown in the panel's list
  std::string shortName;    // used in material-list texts
  std::vector<MeshVertex> outline;
  float width = 0.0f;   // twice the larger of |min x| and |max x|
  float height = 0.0f;  // top rails: max y; bottom rails: -min y; at least 0.25
  Box3 bounds;
  bool chrome = false;  // always drawn with the chrome material
};

// The program's two lists of rail profiles, the top rails and the bottom rails, taken on
// first use from the parts of "data\deck_fence\deck_model\railing.cxm" whose names begin with
// "nocol_top" or "nocol_bot". Railings store an index into a list; an index outside it means
// no rail. The lists never change once loaded. UI thread only.
class RailProfileList : public RailProfiles {
 public:
  static constexpr const char* kModelPath = "data\\deck_fence\\deck_model\\railing.cxm";

  explicit RailProfileList(bool top) : top_(top) {}

  static RailProfileList& GetTop();
  static RailProfileList& GetBottom();

  // Fills the list from the railing model once; the entry count.
  int Load();
  // Adds the profile cut from the first mesh of a part named `name` (the prefix included);
  // false when the mesh's start face does not close into one outline.
  bool AddProfile(const std::string& name, const Mesh& mesh);
  // Sorts the entries by number and rebuilds the list text.
  void Finish();

  // The entry at `index`; null when there is none.
  const RailProfile* Get(int index) const;
  int count() const { return static_cast<int>(entries_.size()); }
  // The panel's list text: the display names joined by ",".
  const std::string& listText() const { return listText_; }
  bool isTop() const { return top_; }

  // Sweeps the profile at `index` along `path`: at each point the section stands in the
  // plane that holds the joint vector and lies across the path (level at the two ends),
  // with end caps; one welded mesh of `material` (chrome profiles: the chrome material) is
  // appended to `out`. Nothing without the profile, below 2 points, with a joint count that
  // differs from the point count, or along a segment within 2 degrees of vertical.
  void BuildRailMesh(MeshList& out, int index, const std::vector<Point3>& path,
                     const std::vector<Point3>& joints, const MaterialRef& material) const;

  // ---- RailProfiles ----------------------------------------------------------------------
  bool GetHeight(int index, float& height) const override;
  void BuildRail(int index, const std::vector<Point3>& path, const std::vector<Point3>& sideNormals,
                 MaterialRef material, MeshList& out) const override;

 private:
  bool top_;
  bool loaded_ = false;
  std::vector<RailProfile> entries_;
  std::string listText_;
};

// The list row (row `id`) that chooses one of `list`'s profiles, the list read first.
Prop RailProfileRow(int32_t id, RailProfileList& list, int32_t index);

}  // namespace caldrix
