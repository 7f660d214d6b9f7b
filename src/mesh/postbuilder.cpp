/*
 * Turns a railing run, given as a polyline with side normals, into mesh parts: end posts with
 * optional cap and trim, rails, balusters or one continuous panel, support blocks and a strip for
 * selection. Build drives the other steps: it derives heights from the rail profiles, adds the
 * posts, prepares the baluster model and only then chooses between panel and balusters. Posts, box
 * balusters and blocks gather in member mesh builders that are emitted near the end, while rails,
 * placed models and panels reach the root part as they are made. The helpers depend on the root
 * part and model data that Build stores beforehand.
 */
#include "mesh/postbuilder.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/rays.h"
#include "foundation/polylines/polylineframes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "mesh/modelsource.h"
#include "outline/polygonclip.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// Posts are built this much larger than their nominal side.
constexpr float kPostGrowth = 0.2f;
// Posts rise this far above the top-rail height unless they stop under the rail.
constexpr float kPostRise = 2.0f;
// 80 degrees: ends steeper than this get no post, rail ends steeper than this do not move.
constexpr float kMaxPitch = 1.3962634f;
constexpr float kTextureScale = 0.08f;  // one repeat per 12.5 inches
constexpr float kSupportBlockSpacing = 96.0f;
constexpr float kSupportBlockSize = 1.0f;
// Longer runs get at least one support block, even where the spacing alone would give none.
constexpr float kMinLengthForBlock = 36.0f;
// Baluster and panel ends keep this far from the rails.
constexpr float kRailClearance = 0.01f;
// The top of a baluster model: the vertices within this of its highest point.
constexpr float kTopBand = 2.0f;
// Lower limit for a model's extent when it is used as a divisor, see Extent.
constexpr float kMinModelExtent = 0.1f;
// Largest deviation of the end planes' normals from straight up and down at which a baluster still
// counts as level.
constexpr float kLevelPlaneTolerance = 0.01f;
// On a slope, vertices within this height of a mesh's lowest or highest point are treated as its
// foot or head.
constexpr float kSnapBand = 0.1f;
constexpr float kMinPanelLength = 0.1f;
// Shortening a rail must leave more than this between the moved end and its neighbour.
constexpr float kMinExtensionGap = 0.1f;
// How far a vertical line reaches to meet a plane.
constexpr float kReach = 100.0f;

Matrix Translation(const Point3& offset) {
  Matrix m;
  m.Translate(offset);
  return m;
}

// The plane satisfies a*x + b*y + c*z + d = 0, with positive values on the side the normal points
// to. A normal of (0, 1, 0) through a point at y = 4 gives d = -4.
Plane PlaneThrough(const Point3& normal, const Point3& point) {
  return {normal.x, normal.y, normal.z, -Dot(normal, point)};
}

// Moves the point vertically onto the plane, along the line towards point + `towards`; a plane
// the line cannot meet leaves it where it is.
void DropOntoPlane(Point3& point, const Plane& plane, float towards) {
  Point3 hit;
  if (IntersectSegmentPlane(point, point + Point3{0, towards, 0}, plane, hit)) point = hit;
}

// The six faces of a box from its eight corners (the bottom ring (minX, minZ), (minX, maxZ),
// (maxX, maxZ), (maxX, minZ), then the top ring), each facing out. `along` (may be null) runs
// the texture of the two faces across z along it.
void AddBoxFaces(MeshBuilder& builder, const Point3 c[8], const Point3* along) {
  // The corner order within each quad makes it face outwards, so reordering the arguments would
  // turn a face inside out. The first two quads are the faces at minimum and maximum z, then come
  // minimum x, maximum x, top and bottom.
  builder.AddQuadUV(c[4], c[7], c[3], c[0], kTextureScale, 0.0f, along);
  builder.AddQuadUV(c[6], c[5], c[1], c[2], kTextureScale, 0.0f, along);
  builder.AddQuadUV(c[0], c[1], c[5], c[4], kTextureScale, 0.0f, nullptr);
  builder.AddQuadUV(c[2], c[3], c[7], c[6], kTextureScale, 0.0f, nullptr);
  builder.AddQuadUV(c[5], c[6], c[7], c[4], kTextureScale, 0.0f, nullptr);
  builder.AddQuadUV(c[2], c[1], c[0], c[3], kTextureScale, 0.0f, nullptr);
}

// Where balusters and support blocks stand: evenly along the run's ground length, each turned
// across the path, with the slope normal of the path there (level: (0, 1, 0)).
struct RunStation {
  Point3 point;
  Matrix placement;
  Point3 slopeNormal;
};

// Divides the ground length into count + 1 equal steps and leaves both path ends free: a length of
// 100 with a count of 4 gives stations at 20, 40, 60 and 80.
std::vector<RunStation> PlaceStations(const std::vector<Point3>& path, float length, int count) {
  std::vector<Point3> samples;
  samples.reserve(static_cast<size_t>(count));
  int cursorIndex = 0;
  float cursorDistance = 0.0f;
  for (int i = 1; i <= count; ++i) {
    Point3 p;
    GetPolylinePointAtDistanceXZ(path,
                                 length * static_cast<float>(i) / static_cast<float>(count + 1), p,
                                 cursorIndex, cursorDistance, false);
    samples.push_back(p);
  }
  // The path's ends frame the samples, so even a single station has a line to take its normal
  // from. The extra front point shifts the indices by one, which is why station i reads normals[i
  // + 1] below.
  std::vector<Point3> line;
  line.reserve(samples.size() + 2);
  line.push_back(path.front());
  line.insert(line.end(), samples.begin(), samples.end());
  line.push_back(path.back());
  std::vector<Point3> normals;
  ComputePolylineNormalsXZ(line, nullptr, normals, nullptr, false);

  std::vector<RunStation> stations;
  stations.reserve(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    RunStation station;
    station.point = samples[i];
    const float heading = GetHeadingXZ(normals[i + 1]) + kHalfPiF;
    station.placement.RotateY(heading);
    station.placement.Translate(samples[i]);
    Point3 d;
    // The slope is that of the chord to the next station, or from the previous one for the last; a
    // lone station takes the chord of the whole run. The branches may point d up or down the path,
    // as the normal below comes out the same for d and -d.
    if (samples.size() == 1) {
      d = path.back() - path.front();
    } else if (i + 1 < samples.size()) {
      d = samples[i] - samples[i + 1];
    } else {
      d = samples[i - 1] - samples[i];
    }
    d.Normalize();
    // This is the upward vector at right angles to d within d's vertical plane. For d = (0.8, 0.6,
    // 0) it is (-0.48, 0.64, 0), normalized to (-0.6, 0.8, 0); a level d gives (0, 1, 0).
    station.slopeNormal = {-d.x * d.y, d.x * d.x + d.z * d.z, -d.y * d.z};
    station.slopeNormal.Normalize();
    stations.push_back(station);
  }
  return stations;
}

// Ownership of the meshes passes to the part. The list is cleared afterwards so that it does not
// keep the emptied pointers.
void AppendMeshes(ModelPartSink& part, MeshList& meshes) {
  for (std::unique_ptr<Mesh>& mesh : meshes) part.AddMesh(std::move(mesh));
  meshes.clear();
}

// The largest extent of a box along x, y or z, floored so that stretching by it never divides
// by nothing.
float Extent(float min, float max) { return std::max(max - min, kMinModelExtent); }

}  // namespace

RailProfiles::~RailProfiles() = default;

PostBuilder::PostBuilder() = default;
PostBuilder::~PostBuilder() = default;

// Returns the length of the path, or 0 without building anything when the path or the side normals
// have fewer than two entries. Heights in the parameters are measured up from the path, except the
// post bottoms, which are y coordinates of their own.
float PostBuilder::Build(const std::vector<Point3>& path, const std::vector<Point3>& sideNormals,
                         ModelPartSink& root, const PostRunParams& params,
                         ModelPartSink* selection) {
  // Emit, AddPost, AddBaluster and the selection strip write through these pointers, so they are
  // set before any other step.
  rootPart = &root;
  selectionPart = selection;
  if (path.size() < 2 || sideNormals.size() < 2) return 0.0f;

  const float side = params.postSize + kPostGrowth;
  if (params.capModel) params.capModel->CollectMeshes(capMeshes);
  if (params.trimModel) params.trimModel->CollectMeshes(trimMeshes);

  float capOverhang = 0.0f;
  if (!capMeshes.empty()) {
    Box3 capBox;
    for (const Mesh* mesh : capMeshes) mesh->ExtendBounds(Matrix::Identity, capBox);
    // How far the cap stands out past one side of the post, measured along x: a cap 5 wide on a
    // post of side 4.2 gives 0.4. A cap narrower than the post counts as 0.
    capOverhang = std::max(0.0f, (capBox.maxX - capBox.minX - side) * 0.5f);
  }

  float topHeight = 0.0f;
  float bottomHeight = 0.0f;
  const bool hasTop = params.topRails && params.topRails->GetHeight(params.topRailIndex, topHeight);
  const bool hasBottom =
      params.bottomRails && params.bottomRails->GetHeight(params.bottomRailIndex, bottomHeight);
  // A failed height lookup must not leave a value behind, since the sums below use both heights
  // whether or not a rail exists.
  if (!hasTop) topHeight = 0.0f;
  if (!hasBottom) bottomHeight = 0.0f;

  // Balusters fill the space between the rails. With a top rail at 36 that is 1.5 high, and a
  // bottom rail 1 high raised by 3, they run from 4 to 34.5. The lower limit on the top keeps the
  // height positive when the rails nearly meet or overlap.
  const float balusterBottom = bottomHeight + params.bottomRailOffset;
  const float balusterTop = std::max(params.topRailHeight - topHeight, balusterBottom + 0.1f);
  const float postHeight = params.postsUnderTopRail ? params.topRailHeight - topHeight
                                                    : params.topRailHeight + kPostRise;

  // A post under a cap keeps a level top; on a run rising away from it, it grows so that the
  // cap's overhang clears the rising rail.
  auto addEndPost = [&](const Point3& at, const Point3& toward, float heading, float bottom,
                        bool inset) {
    float pitch = params.levelPosts ? 0.0f : GetPitch(toward - at);
    // Written as a negated comparison so that a pitch that is not a number also gives no post.
    if (!(std::abs(pitch) < kMaxPitch)) return;
    float height = postHeight;
    if (!capMeshes.empty()) {
      // At 45 degrees the tangent is 1, so a post whose cap overhangs by 0.4 grows by 0.4.
      if (pitch < 0.0f) height += std::tan(std::abs(pitch)) * capOverhang;
      pitch = 0.0f;
    }
    AddPost(params.postMaterial, {at.x, bottom, at.z}, {at.x, at.y + height, at.z}, side, heading,
            pitch, inset);
  };
  if (params.startPost) {
    const Point3& p0 = path[0];
    const Point3& p1 = path[1];
    // The end post below mirrors this: its direction runs from the last point back to the one
    // before it, and its side normal is used without the minus sign.
    const float heading = params.startPostAlongPath ? GetHeadingXZ(p1 - p0) + kHalfPiF
                                                    : GetHeadingXZ(-sideNormals.front());
    addEndPost(p0, p1, heading, params.startPostBottom, false);
  }
  if (params.endPost) {
    const Point3& pn = path.back();
    const Point3& pm = path[path.size() - 2];
    const float heading = params.endPostAlongPath ? GetHeadingXZ(pm - pn) + kHalfPiF
                                                  : GetHeadingXZ(sideNormals.back());
    addEndPost(pn, pm, heading, params.endPostBottom, params.endPostInset);
  }

  // Has to come before the choice between panel and balusters below, because it sets
  // balusterIsPanel.
  PrepareBalusterModel(params.balusterModel);

  if (hasTop || hasBottom) {
    const int last = static_cast<int>(path.size()) - 1;
    auto buildRail = [&](const RailProfiles* rails, int index, float raise, float extendStart,
                         float extendEnd, const MaterialRef& material) {
      if (!rails) return;
      // Works on a copy, because the raised and extended points belong to this rail alone; posts,
      // balusters and the other rail still need the original path.
      std::vector<Point3> rail = path;
      for (Point3& p : rail) p.y += raise;
      ExtendPathEnd(rail, 0, 1, extendStart);
      ExtendPathEnd(rail, last, last - 1, extendEnd);
      MeshList meshes;
      rails->BuildRail(index, rail, sideNormals, material, meshes);
      AppendMeshes(*rootPart, meshes);
    };
    buildRail(params.topRails, params.topRailIndex, params.topRailHeight - topHeight,
              params.topRailExtendStart, params.topRailExtendEnd, params.topRailMaterial);
    buildRail(params.bottomRails, params.bottomRailIndex, bottomHeight + params.bottomRailOffset,
              params.bottomRailExtendStart, params.bottomRailExtendEnd, params.bottomRailMaterial);
  }

  // Counts and stations use the length on the ground, so a slope does not add balusters; the value
  // returned at the end comes from a separate measurement.
  const float groundLength = GetPolylineLengthXZ(path.data(), static_cast<int>(path.size()), false);

  if (balusterIsPanel) {
    // The panel runs between the posts' inner faces.
    std::vector<Point3> inner = path;
    const float half = side / 2.0f;
    // Moves an end half a post side towards its neighbour. An end segment not clearly longer than
    // that is left alone, so the end cannot pass its neighbour. On a two-point path the second
    // call already sees the first end moved and measures what remains.
    auto pullIn = [half](Point3& end, const Point3& neighbour) {
      const Point3 d = neighbour - end;
      const float length = std::sqrt(Dot(d, d));
      if (length > half + 0.01f) end = end + d * std::clamp(half / length, 0.0f, 1.0f);
    };
    pullIn(inner.front(), inner[1]);
    pullIn(inner.back(), inner[inner.size() - 2]);
    LayPanel(inner, balusterBottom, balusterTop);
  } else {
    // Rounding down and then dividing the run into count + 1 steps keeps the step below this
    // pitch. With spacing 4 and size 1.5 the pitch is 5.5; a run of 100 gets 18 balusters, 100 /
    // 19 = 5.26 apart, so on a straight run the gaps stay under 4.
    const float pitch = params.balusterSpacing + params.balusterSize[0];
    const int count = pitch > 0.0f ? static_cast<int>(groundLength / pitch) : 0;
    if (count > 0) {
      PlaceBalusters(path, groundLength, count, params.balusterSize, balusterBottom, balusterTop);
    }
  }

  if (params.addSupportBlocks) {
    // A run of 200 gives 200 / 97, so 2 blocks, at about 66.7 and 133.3. A run of 50 would give
    // none and is raised to 1, while one of 36 or less stays without. The blocks fill the space
    // under the bottom rail, so a rail with no offset gets none.
    int count = static_cast<int>(groundLength / (kSupportBlockSpacing + 1.0f));
    if (groundLength > kMinLengthForBlock) count = std::max(count, 1);
    if (count > 0 && params.bottomRailOffset > 0.0f) {
      PlaceSupportBlocks(path, groundLength, count, 0.0f, params.bottomRailOffset);
    }
  }

  // Emitted only now, when both end posts and all the balusters and blocks have been added, so
  // that each kind goes out in one step with its material.
  Emit(postMeshBuilder, params.postMaterial);
  Emit(boxBalusterMeshBuilder, params.boxBalusterMaterial);
  Emit(blockMeshBuilder, params.bottomRailMaterial);

  AddSelectionStrip(path, params.topRailHeight);
  return GetPolylineLength(path, false);
}

void PostBuilder::Emit(MeshBuilder& builder, const MaterialRef& material) {
  if (builder.indices.empty()) return;
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  AppendMeshes(*rootPart, meshes);
}

// The corners are laid out square to the axes around the foot, shifted by half a side along -z for
// an inset post, and then turned about the foot. The shift comes before the turn, so it follows
// the post's heading.
void PostBuilder::AddPost(const MaterialRef& material, const Point3& foot, const Point3& top,
                          float side, float heading, float pitch, bool inset) {
  const float u = side / 2.0f;
  const float dz = inset ? -u : 0.0f;
  Point3 c[8] = {{foot.x - u, foot.y, foot.z - u}, {foot.x - u, foot.y, foot.z + u},
                 {foot.x + u, foot.y, foot.z + u}, {foot.x + u, foot.y, foot.z - u},
                 {foot.x - u, top.y, foot.z - u},  {foot.x - u, top.y, foot.z + u},
                 {foot.x + u, top.y, foot.z + u},  {foot.x + u, top.y, foot.z - u}};
  for (Point3& corner : c) corner.z += dz;
  Matrix turn = Translation(-foot);
  turn.RotateY(heading);
  turn.Translate(foot);
  turn.TransformPoints(c, 8);

  if (std::abs(pitch) < kMaxPitch) {
    // The top follows the slope.
    Matrix tilt;
    tilt.RotateX(pitch);
    tilt.RotateY(heading);
    Point3 normal{0, 1, 0};
    tilt.TransformNormal(normal, false);
    // The plane passes through the top centre, and the top corners move onto it only vertically,
    // which keeps the post's sides upright.
    const Plane plane = PlaneThrough(normal, top);
    for (int k = 4; k < 8; ++k) DropOntoPlane(c[k], plane, kReach);
  }
  AddBoxFaces(postMeshBuilder, c, nullptr);

  auto placeModel = [&](const std::vector<const Mesh*>& meshes, const Point3& at, bool cap) {
    if (meshes.empty()) return;
    Matrix local;
    // Repeats the box's inset shift, again before the turn, so that cap and trim stay centred on
    // the post.
    if (inset) local.TranslateXYZ(0, 0, -u);
    local.RotateY(heading);
    local.Translate(at);
    ModelPartSink& part = rootPart->AddChild(local);
    for (const Mesh* mesh : meshes) {
      MaterialRef own = mesh->GetMaterial();
      // Trim always takes the post's material. A cap takes it only where its own material is named
      // "wood", in any case; its other meshes keep what they have. The geometry is shared, so only
      // the material differs from the source mesh.
      const bool wood = platform::EqualsNoCase(GetMaterialName(own.get()), "wood");
      part.AddMesh(Mesh::ShareGeometry(*mesh, !cap || wood ? material : own));
    }
  };
  placeModel(capMeshes, top, true);
  placeModel(trimMeshes, foot, false);
}

// Decides how the model will be used: one wider than it is tall becomes a panel, otherwise it is
// repeated as single balusters. Without a model or meshes balusterIsPanel stays false and the
// balusters are plain boxes.
void PostBuilder::PrepareBalusterModel(const ModelSource* model) {
  balusterAnchor = {0, 0, 0};
  balusterIsPanel = false;
  if (!model) return;
  const Box3 bounds = model->GetBounds();
  model->CollectMeshes(balusterMeshes);
  // A model without meshes is no model: plain box balusters.
  if (balusterMeshes.empty()) return;
  balusterBox = bounds;

  float zMin = 9999999.0f;
  float zMax = -9999999.0f;
  for (const Mesh* mesh : balusterMeshes) {
    for (const MeshVertex& v : mesh->Geometry().vertices) {
      if (v.position.y > balusterBox.maxY - kTopBand) {
        zMin = std::min(zMin, v.position.z);
        zMax = std::max(zMax, v.position.z);
      }
    }
  }
  // The middle of the head in z, so that a model whose body bulges to one side still meets the
  // rail centrally. If no vertex lay in the top band, the start values are still crossed and 0 is
  // used.
  const float zTop = zMin <= zMax ? (zMin + zMax) / 2.0f : 0.0f;

  const float width = balusterBox.maxX - balusterBox.minX;
  const float height = balusterBox.maxY - balusterBox.minY;
  balusterIsPanel = width > height;
  if (!balusterIsPanel) {
    // The point of the model that lands on the station: centred in x, at the lowest point, and
    // under the middle of the head.
    balusterAnchor = {(balusterBox.minX + balusterBox.maxX) / 2.0f, balusterBox.minY, zTop};
    return;
  }

  // The panel's vertices are moved so that x and y start at 0, because LayPanel reads x as a
  // distance from the start of the run. The offset comes from the old box, which therefore may
  // only be replaced after the loop.
  const Point3 offset{balusterBox.minX, balusterBox.minY, zTop};
  for (size_t i = 0; i < balusterMeshes.size(); ++i) {
    const MeshGeometry& geometry = balusterMeshes[i]->Geometry();
    for (size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
      PanelPolygon polygon;
      polygon.meshIndex = static_cast<int>(i);
      for (size_t k = 0; k < 3; ++k) {
        MeshVertex v = geometry.vertices[geometry.indices[t + k]];
        v.position = v.position - offset;
        polygon.vertices.push_back(v);
      }
      panelPolygons.push_back(std::move(polygon));
    }
  }
  const float depth = balusterBox.maxZ - balusterBox.minZ;
  balusterBox = Box3{0, 0, 0, width, height, depth};
  balusterAnchor = {0, 0, 0};
}

void PostBuilder::PlaceBalusters(const std::vector<Point3>& path, float length, int count,
                                 const float size[2], float bottom, float top) {
  bottom += kRailClearance;
  top -= kRailClearance;
  const Box3 box{-size[0] / 2, bottom, -size[1] / 2, size[0] / 2, top, size[1] / 2};
  for (const RunStation& station : PlaceStations(path, length, count)) {
    // The two planes face each other across the baluster, the lower one upwards and the upper one
    // downwards, and both lean with the slope at the station.
    const Plane bottomPlane =
        PlaneThrough(station.slopeNormal, station.point + Point3{0, bottom, 0});
    const Plane topPlane = PlaneThrough(-station.slopeNormal, station.point + Point3{0, top, 0});
    AddBaluster(box, station.placement, size, bottomPlane, topPlane);
  }
}

void PostBuilder::AddBaluster(const Box3& box, const Matrix& placement, const float size[2],
                              const Plane& bottomPlane, const Plane& topPlane) {
  if (balusterMeshes.empty()) {
    AddBoxBetweenPlanes(boxBalusterMeshBuilder, box, placement, bottomPlane, topPlane);
    return;
  }
  // The order matters: the anchor goes to the origin, the model is scaled there, and only then
  // raised to the box's bottom, so that the height above the path is not scaled along. The
  // placement comes last.
  Matrix m = Translation(-balusterAnchor);
  m.ScaleXYZ((box.maxX - box.minX) / Extent(balusterBox.minX, balusterBox.maxX),
             (box.maxY - box.minY) / Extent(balusterBox.minY, balusterBox.maxY),
             size[1] / Extent(balusterBox.minZ, balusterBox.maxZ));
  if (box.minY != 0.0f) m.TranslateXYZ(0, box.minY, 0);
  m.Multiply(placement);

  const bool level =
      Point3::IsNear({topPlane.a, topPlane.b, topPlane.c}, {0, -1, 0}, kLevelPlaneTolerance) &&
      Point3::IsNear({bottomPlane.a, bottomPlane.b, bottomPlane.c}, {0, 1, 0},
                     kLevelPlaneTolerance);
  // Between level planes scaling alone fits the baluster, so the meshes can share their geometry
  // under a child part that carries the matrix.
  if (level) {
    ModelPartSink& part = rootPart->AddChild(m);
    for (const Mesh* mesh : balusterMeshes) {
      part.AddMesh(Mesh::ShareGeometry(*mesh, mesh->GetMaterial()));
    }
    return;
  }

  // On a slope each baluster is copied, its foot and head stretched onto the sloped planes
  // and cut off along them.
  const std::vector<Plane> planes = {bottomPlane, topPlane};
  for (const Mesh* mesh : balusterMeshes) {
    const MeshGeometry& geometry = mesh->Geometry();
    MeshBuilder builder(false);
    // The matrix is applied to the copied vertices here, which puts them in the same space as the
    // planes and lets the result go straight to the root part. The bounds are taken before any
    // vertex moves, so the foot and head bands do not shift during the loop.
    builder.AddMesh(geometry.vertices.data(), geometry.VertexCount(), geometry.indices.data(),
                    geometry.IndexCount(), &m, nullptr);
    Box3 bounds;
    for (const MeshVertex& v : builder.rawList) bounds.AddPoint(v.position);
    for (MeshVertex& v : builder.rawList) {
      if (v.position.y < bounds.minY + kSnapBand) {
        Point3 hit = v.position;
        DropOntoPlane(hit, bottomPlane, -kReach);
        // The foot is only ever lowered and the head below only ever raised; what then sticks out
        // past a plane is left for the clipping.
        v.position.y = std::min(v.position.y, hit.y);
      }
      if (v.position.y > bounds.maxY - kSnapBand) {
        Point3 hit = v.position;
        DropOntoPlane(hit, topPlane, kReach);
        v.position.y = std::max(v.position.y, hit.y);
      }
    }
    builder.ClipByPlanes(planes);
    Emit(builder, mesh->GetMaterial());
  }
}

// Bends the panel along the path: each polygon is cut at the path's points, and each piece is
// carried into the space of its segment. Runs shorter than the minimum length get no panel.
void PostBuilder::LayPanel(const std::vector<Point3>& path, float bottom, float top) {
  bottom += kRailClearance;
  top -= kRailClearance;
  const int pointCount = static_cast<int>(path.size());
  const float length = GetPolylineLengthXZ(path.data(), pointCount, false);
  if (length < kMinPanelLength) return;

  // Stretched to the run: a vertex's x becomes its distance along the path. A panel model
  // without height keeps its scale instead of dividing by nothing.
  const float sx = length / std::max(balusterBox.maxX - balusterBox.minX, 1e-5f);
  const float sy = (top - bottom) / std::max(balusterBox.maxY - balusterBox.minY, 1e-5f);
  // A scaled copy, so that panelPolygons keeps the model's own size. Texture coordinates grow with
  // the positions: a panel 48 wide on a run of 96 doubles x and u alike, so the texture repeats
  // instead of stretching.
  std::vector<PanelPolygon> polygons = panelPolygons;
  for (PanelPolygon& polygon : polygons) {
    for (MeshVertex& v : polygon.vertices) {
      v.position.x *= sx;
      v.u *= sx;
      v.position.y *= sy;
      v.v *= sy;
    }
  }

  // Vertical planes across the path through each point, bisecting the corners.
  std::vector<Point3> normals;
  ComputePolylineNormalsXZ(path, nullptr, normals, nullptr, false);
  std::vector<Plane> mitres;
  for (int k = 0; k < pointCount; ++k) {
    const Point3& n = normals[static_cast<size_t>(k)];
    // Turning the path normal by a quarter in the ground plane gives a direction along the path,
    // which is the normal of a plane across it.
    mitres.push_back(PlaneThrough({-n.z, n.y, n.x}, path[static_cast<size_t>(k)]));
  }

  // One builder per source mesh, because each mesh is emitted with its own material; the polygons
  // find theirs through meshIndex.
  std::vector<MeshBuilder> builders(balusterMeshes.size(), MeshBuilder(true));
  float s0 = 0.0f;
  std::vector<MeshVertex> upTo;
  std::vector<MeshVertex> rest;
  for (int k = 0; k + 1 < pointCount; ++k) {
    const Point3& a = path[static_cast<size_t>(k)];
    const Point3& b = path[static_cast<size_t>(k) + 1];
    Point3 h = b - a;
    h.y = 0.0f;
    const float w = h.Normalize();
    const float s1 = s0 + w;
    const float mid = (s0 + s1) / 2.0f;

    Point3 d = b - a;
    d.Normalize();
    const float dy = std::clamp(d.y, -1.0f, 1.0f);
    // Rise per unit of ground length: a direction with d.y = 0.6 gives 0.75. The clamp keeps
    // rounding from pushing the value outside the range of the arcsine.
    const float slope = std::abs(dy) < 1e-5f ? 0.0f : std::tan(std::asin(dy));
    // The panel follows the slope by shearing, so that its verticals stay vertical.
    Matrix segment;
    segment.m[0][1] = slope;
    segment.RotateY(GetHeadingXZ(d));
    segment.Translate(a + Point3{0, bottom, 0});
    // A shear does not keep right angles, so normals need the inverse transpose instead of the
    // matrix used for positions.
    Matrix normalMatrix = segment;
    normalMatrix.Invert();
    normalMatrix.Transpose();

    for (size_t p = 0; p < polygons.size();) {
      // Cuts at the segment's end distance. With segments of 40 and 56, a triangle from x = 30 to
      // 50 is placed here up to 40, and the remainder waits in rest for the second segment.
      SplitVerticesByAxis(polygons[p].vertices, rest, upTo, 0, s1);
      if (!upTo.empty()) {
        for (MeshVertex& v : upTo) {
          // Kept before the shift, since mid is a distance along the whole run and not within the
          // segment.
          const float x0 = v.position.x;
          v.position.x -= s0;
          segment.TransformPoints(&v.position, 1);
          normalMatrix.TransformNormal(v.normal, true);
          const Plane* mitre = nullptr;
          Point3 from;
          Point3 to;
          if (x0 < mid && k > 0) {
            mitre = &mitres[static_cast<size_t>(k)];
            from = v.position - h * w;
            to = v.position;
          } else if (x0 >= mid && k + 2 < pointCount) {
            mitre = &mitres[static_cast<size_t>(k) + 1];
            from = v.position;
            to = v.position + h * w;
          }
          if (mitre) {
            Point3 hit;
            if (IntersectSegmentPlane(from, to, *mitre, hit)) v.position = hit;
            const Point3 across{mitre->a, mitre->b, mitre->c};
            v.normal = v.normal - across * Dot(v.normal, across);
            v.normal.Normalize();
          }
        }
        builders[static_cast<size_t>(polygons[p].meshIndex)].AddConvexPolygon(upTo);
      }
      // With fewer than three corners left the polygon is used up. The index stays put after
      // erasing, because the next polygon has moved into its place.
      if (rest.size() < 3) {
        polygons.erase(polygons.begin() + static_cast<ptrdiff_t>(p));
      } else {
        polygons[p].vertices.swap(rest);
        ++p;
      }
    }
    s0 = s1;
  }

  for (size_t i = 0; i < builders.size(); ++i) Emit(builders[i], balusterMeshes[i]->GetMaterial());
}

void PostBuilder::PlaceSupportBlocks(const std::vector<Point3>& path, float length, int count,
                                     float blockBottom, float blockTop) {
  const float half = kSupportBlockSize / 2.0f;
  // The blocks are centred on their stations and, unlike balusters, get no clearance, so they
  // touch both the path and the height given as their top.
  const Box3 box{-half, blockBottom, -half, half, blockTop, half};
  for (const RunStation& station : PlaceStations(path, length, count)) {
    const Plane bottomPlane =
        PlaneThrough(station.slopeNormal, station.point + Point3{0, blockBottom, 0});
    const Plane topPlane =
        PlaneThrough(-station.slopeNormal, station.point + Point3{0, blockTop, 0});
    AddBoxBetweenPlanes(blockMeshBuilder, box, station.placement, bottomPlane, topPlane);
  }
}

void PostBuilder::AddSelectionStrip(const std::vector<Point3>& path, float height) {
  if (!selectionPart) return;
  MeshBuilder builder(true);
  const Point3 up{0, height, 0};
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const Point3& p = path[i];
    const Point3& q = path[i + 1];
    // Both windings, so that the strip is hit from either side.
    builder.AddQuadUV(p, p + up, q + up, q, 0.0f, 0.0f, nullptr);
    builder.AddQuadUV(p, q, q + up, p + up, 0.0f, 0.0f, nullptr);
  }
  if (builder.indices.empty()) return;
  // Without material services the strip is still built, with a null material.
  const MeshMaterialServices* services = GetMeshMaterialServices();
  MeshList meshes;
  builder.EmitMesh(meshes, services ? services->CreateDefault() : nullptr, true);
  AppendMeshes(*selectionPart, meshes);
}

// The planes must be in the space the placement leads to, because the corners are transformed
// first and only then moved vertically onto them.
void AddBoxBetweenPlanes(MeshBuilder& builder, const Box3& box, const Matrix& placement,
                         const Plane& bottomPlane, const Plane& topPlane) {
  Point3 c[8] = {{box.minX, box.minY, box.minZ}, {box.minX, box.minY, box.maxZ},
                 {box.maxX, box.minY, box.maxZ}, {box.maxX, box.minY, box.minZ},
                 {box.minX, box.maxY, box.minZ}, {box.minX, box.maxY, box.maxZ},
                 {box.maxX, box.maxY, box.maxZ}, {box.maxX, box.maxY, box.minZ}};
  placement.TransformPoints(c, 8);
  for (int k = 0; k < 4; ++k) DropOntoPlane(c[k], bottomPlane, -kReach);
  for (int k = 4; k < 8; ++k) DropOntoPlane(c[k], topPlane, kReach);
  // Taken after the corners have moved, so that it follows the sloped top edge and the texture on
  // the two long faces runs with the slope.
  Point3 along = c[7] - c[4];
  along.Normalize();
  AddBoxFaces(builder, c, &along);
}

// The distance is measured on the ground and a negative one shortens the path. The end stays where
// it is when the segment is too steep or when shortening would leave too little of it.
void ExtendPathEnd(std::vector<Point3>& path, int end, int neighbour, float distance) {
  if (distance == 0.0f) return;
  const int count = static_cast<int>(path.size());
  if (end < 0 || end >= count || neighbour < 0 || neighbour >= count) return;
  Point3& p = path[static_cast<size_t>(end)];
  Point3 v = p - path[static_cast<size_t>(neighbour)];
  const float length = v.Normalize();
  const float pitch = GetPitch(v);
  if (!(std::abs(pitch) < kMaxPitch)) return;
  // Converts ground distance to distance along the slope: 3 on the ground with a cosine of 0.6
  // becomes 5.
  const float along = distance / std::max(std::cos(pitch), 1e-5f);
  // For a level segment of length 10, a distance of -9 leaves 1 and is applied, while -9.95 would
  // leave 0.05 and is ignored.
  if (-along < length - kMinExtensionGap) p = p + v * along;
}

}  // namespace caldrix
