#pragma once

#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshmaterial.h"

namespace caldrix {

class ModelPartSink;
class ModelSource;
struct Matrix;
struct Plane;

// One list of rail profiles (the top rails or the bottom rails) as the railing builder reads
// it; the deck library's program-wide lists implement it.
class RailProfiles {
 public:
  virtual ~RailProfiles();

  // The height of the profile at `index` (a top rail's highest y, a bottom rail's lowest y
  // negated; at least 0.25); false when the list has no profile there (-1 included).
  virtual bool GetHeight(int index, float& height) const = 0;
  // Sweeps the profile at `index` along `path`, set at each point in the plane across the
  // path that holds the point's side normal, and appends the meshes (v counts the running
  // length / 12.5). Nothing without that profile, below 2 points or when the normal count
  // differs from the point count.
  virtual void BuildRail(int index, const std::vector<Point3>& path,
                         const std::vector<Point3>& sideNormals, MaterialRef material,
                         MeshList& out) const = 0;
};

// Everything about one railing run besides its path and where the result goes.
struct PostRunParams {
  MaterialRef postMaterial;  // posts; also trims, and cap meshes whose material is "wood"
  MaterialRef topRailMaterial;
  MaterialRef bottomRailMaterial;  // also the support blocks
  MaterialRef boxBalusterMaterial;
  const ModelSource* balusterModel = nullptr;  // null: plain box balusters
  const ModelSource* capModel = nullptr;       // placed on each post top
  const ModelSource* trimModel = nullptr;      // placed at each post foot
  const RailProfiles* topRails = nullptr;
  const RailProfiles* bottomRails = nullptr;
  int topRailIndex = -1;  // -1 or out of range: no top rail
  int bottomRailIndex = -1;
  float topRailHeight = 0.0f;            // the top of the top rail above the path
  float bottomRailOffset = 0.0f;         // the underside of the bottom rail above the path
  float postSize = 0.0f;                 // nominal post side; posts are built 0.2 larger
  float balusterSpacing = 0.0f;          // clear gap between balusters
  float balusterSize[2] = {0.0f, 0.0f};  // width along the path, depth
  bool addSupportBlocks = false;
  bool startPost = false;
  bool endPost = false;
  // Horizontal extensions of the rails beyond the first and last points (negative shortens).
  float topRailExtendStart = 0.0f;
  float topRailExtendEnd = 0.0f;
  float bottomRailExtendStart = 0.0f;
  float bottomRailExtendEnd = 0.0f;
  // A post takes its heading from the end segment (+90 degrees) instead of its side normal.
  bool startPostAlongPath = false;
  bool endPostAlongPath = false;
  // Posts stop under the top rail instead of rising 2 above the top-rail height.
  bool postsUnderTopRail = false;
  float startPostBottom = 0.0f;  // absolute y of the start post's foot
  float endPostBottom = 0.0f;
  bool endPostInset = false;  // the end post moves half its side across the path
  bool levelPosts = false;    // posts are never tilted to the slope
};

// Turns one run of a railing into geometry: posts at its ends (with cap and trim models),
// top and bottom rails swept from rail profiles, balusters between them (library models, plain
// boxes, or one stretched panel), support blocks under the bottom rail, and a plain strip for
// selection. The railing builders of decks, stairs and free railings make one builder per run
// on the stack, call Build once and drop it; it keeps nothing afterwards. Lengths are inches.
class PostBuilder {
 public:
  PostBuilder();
  ~PostBuilder();
  PostBuilder(const PostBuilder&) = delete;
  PostBuilder& operator=(const PostBuilder&) = delete;

  // Builds the run along `path` (the walking surface, at least 2 points) with one ground-plane
  // side normal per point. Meshes and instanced model pieces go to `rootPart`, the selection
  // strip to `selectionPart` (may be null). Level balusters of a model become child parts that
  // share the model's geometry; sloped ones are copied and bent to the slope. Returns the
  // path's 3D length, 0 (nothing built) below 2 points or normals.
  float Build(const std::vector<Point3>& path, const std::vector<Point3>& sideNormals,
              ModelPartSink& rootPart, const PostRunParams& params, ModelPartSink* selectionPart);

 private:
  // One triangle of a panel model relative to its anchor, and the model mesh it came from.
  struct PanelPolygon {
    std::vector<MeshVertex> vertices;
    int meshIndex = 0;
  };

  void AddPost(const MaterialRef& material, const Point3& foot, const Point3& top, float side,
               float heading, float pitch, bool inset);
  void PrepareBalusterModel(const ModelSource* model);
  void PlaceBalusters(const std::vector<Point3>& path, float length, int count, const float size[2],
                      float bottom, float top);
  void AddBaluster(const Box3& box, const Matrix& placement, const float size[2],
                   const Plane& bottomPlane, const Plane& topPlane);
  void LayPanel(const std::vector<Point3>& path, float bottom, float top);
  void PlaceSupportBlocks(const std::vector<Point3>& path, float length, int count,
                          float blockBottom, float blockTop);
  void AddSelectionStrip(const std::vector<Point3>& path, float height);
  void Emit(MeshBuilder& builder, const MaterialRef& material);

  ModelPartSink* rootPart = nullptr;
  ModelPartSink* selectionPart = nullptr;
  std::vector<const Mesh*> capMeshes;
  std::vector<const Mesh*> trimMeshes;
  std::vector<const Mesh*> balusterMeshes;
  Box3 balusterBox;
  Point3 balusterAnchor;
  MeshBuilder postMeshBuilder{true};
  MeshBuilder boxBalusterMeshBuilder{true};
  MeshBuilder blockMeshBuilder{true};
  bool balusterIsPanel = false;
  std::vector<PanelPolygon> panelPolygons;
};

// Adds a box standing between two planes: the corners of `box` placed by `placement`, the
// bottom four moved vertically onto `bottomPlane` and the top four onto `topPlane` (a corner
// stays where a plane is vertical). Texture at 0.08 repeats per inch, running along the box's
// x on its two long sides.
void AddBoxBetweenPlanes(MeshBuilder& builder, const Box3& box, const Matrix& placement,
                         const Plane& bottomPlane, const Plane& topPlane);

// Moves path point `end` (next to point `neighbour`) outward along their segment by the
// horizontal distance `distance` (negative pulls it in). Nothing happens for 0, on a segment
// steeper than 80 degrees, or when a pull-in would come within 0.1 of the neighbour.
void ExtendPathEnd(std::vector<Point3>& path, int end, int neighbour, float distance);

}  // namespace caldrix
