// The editable mesh of a custom model: its build from the model's meshes, the rebuild of the
// meshes from the triangles, texture mapping, mirroring and the triangles' property rows.

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "objects/sceneservices.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "render/textures/texturespec.h"
#include "scene/scene.h"
#include "solids/custommodel.h"

namespace caldrix {

namespace {

// Keeps a custom model as shared points plus triangles that carry their own corners, material
// values and mapping. BuildEditMesh fills points_ and tris_ once from the model's parts;
// mirroring, mapping and property edits then change those two lists and call MarkDirty.
// BuildMeshes goes the other way: it groups the triangles by material and replaces the model's
// root part with the result. The property methods work on the target triangles and exchange undo
// records through the first buffer of PropExtra, so the byte order written by GetTriangleProp must
// match what SetTriangleProp reads.
constexpr uint32_t kMirrorText = 10074;
constexpr uint32_t kMaterialGroupText = 6227;
constexpr uint32_t kMaterialCaptionText = 6321;
constexpr uint32_t kMaterialChooserText = 5336;
constexpr uint32_t kShaderText = 7119;
constexpr uint32_t kShaderItemsText = 7120;
constexpr uint32_t kMetallicText = 10153;
constexpr uint32_t kRoughnessText = 10154;
constexpr uint32_t kTransparencyText = 6409;
constexpr uint32_t kEmissionText = 10155;
constexpr uint32_t kOwnMappingText = 7118;
constexpr uint32_t kMapWidthText = 6373;
constexpr uint32_t kMapHeightText = 6374;
constexpr uint32_t kMapAngleText = 6244;
constexpr uint32_t kMapOffsetXText = 6332;
constexpr uint32_t kMapOffsetYText = 6333;
constexpr uint32_t kMapFlipHText = 6542;
constexpr uint32_t kMapFlipVText = 6543;
constexpr uint32_t kMoreGroupText = 6214;
constexpr uint32_t kBothSidesText = 7125;
constexpr uint32_t kTextureLookText = 10152;
constexpr uint32_t kEditPointsText = 6286;
constexpr uint32_t kEditTrianglesText = 7121;
constexpr uint32_t kSelectConnectedText = 7123;
constexpr uint32_t kSelectSameMaterialText = 7124;
constexpr uint32_t kFlipText = 7126;
constexpr uint32_t kSmoothnessText = 7122;
constexpr uint32_t kPointHeightText = 6289;

// Adjacent literals join into one comma-separated text, so a folder at the end of a line needs its
// comma or it fuses with the first folder of the next line.
constexpr std::string_view kTextureFolders =
    "data\\accessory\\texture\\,data\\building\\door\\,data\\building\\light\\,"
    "data\\building\\roof\\,data\\building\\wall\\,data\\building\\wall2\\,"
    "data\\building\\window\\,data\\deck_fence\\,data\\deck_fence\\board\\,"
    "data\\deck_fence\\lattice\\,data\\retwall\\,data\\region\\,data\\terrain\\,data\\rock\\,"
    "data\\washes\\,data\\hatch\\,data\\road\\sidewalk\\,data\\road\\curb\\,"
    "data\\road\\surface\\,data\\pool\\accessory\\texture\\,data\\pool\\coping\\,"
    "data\\pool\\finish\\,data\\pool\\tile\\";

// RunMaterial treats kOpaqueGroup and kTransparentGroup as one choice and picks between them by
// opacity; kMatteGroup passes through unchanged.
constexpr int32_t kOpaqueGroup = 8;
constexpr int32_t kMatteGroup = 15;
constexpr int32_t kTransparentGroup = 125;
// Flags that do not split material runs: the own-mapping and selection marks.
constexpr uint32_t kRunIgnoredFlags = CustomModelTri::kOwnMapping | CustomModelTri::kSelected;
// One tolerance serves several tests: the grid step for welding points, the equality of material
// and mapping values, the threshold of the flip switches and the smallest extent of a visible
// model.
constexpr float kSame = 1e-5f;

std::string FormatValue(float value) { return FormatFixed(value, 6); }

// Little-endian undo records.
template <typename T>
void Put(std::vector<uint8_t>& out, const T& value) {
  // Copies the bytes as they lie in memory, so T must be a plain value; a string or a smart
  // pointer would leave a record that cannot be read back.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Walks an undo record from front to back. It holds a reference to the bytes, so the vector must
// outlive it. A failed read changes neither the target nor the position, which lets callers stop
// at a short record.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  template <typename T>
  bool Get(T& value) {
    if (at_ + sizeof(T) > bytes_.size()) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  // A zero-ended text.
  bool GetText(std::string& text) {
    // at_ never passes the size, because both readers check before they advance, so the start
    // iterator is valid even at the end of the record.
    const auto end = std::find(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.end(), 0);
    if (end == bytes_.end()) return false;
    text.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), end);
    // The extra one steps over the zero, so the next Get starts at the first byte after the text.
    at_ = static_cast<size_t>(end - bytes_.begin()) + 1;
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// Returns null when the caller wants no undo record. Otherwise the first buffer is created if
// needed and emptied, since Put only appends and would leave old bytes in front.
std::vector<uint8_t>* UndoBuffer(PropExtra* extra) {
  if (!extra) return nullptr;
  if (extra->buffers.empty()) extra->buffers.resize(1);
  extra->buffers[0].clear();
  return &extra->buffers[0];
}

// An empty buffer counts as no record, which sends SetTriangleProp down the path that uses the
// value text.
const std::vector<uint8_t>* SavedBuffer(const PropExtra* extra) {
  if (!extra || extra->buffers.empty() || extra->buffers[0].empty()) return nullptr;
  return &extra->buffers[0];
}

// A triangle without a texture yields an empty name, and the comparisons and undo records treat
// that as a name like another.
std::string TextureName(const CustomModelTri& tri) {
  return tri.texture ? tri.texture->name() : std::string();
}

// Returns a pointer into the triangle so that one lookup serves reading, writing and restoring.
// Null means the row is no mapping row, which the undo branches use as a test.
float* MappingValue(CustomModelTri& tri, int32_t id) {
  switch (id) {
    case CustomModel::kMapWidthRow:
      return &tri.mapWidth;
    case CustomModel::kMapHeightRow:
      return &tri.mapHeight;
    case CustomModel::kMapAngleRow:
      return &tri.mapAngle;
    case CustomModel::kMapOffsetXRow:
      return &tri.mapOffsetX;
    case CustomModel::kMapOffsetYRow:
      return &tri.mapOffsetY;
    case CustomModel::kMapFlipHRow:
      return &tri.mapFlipH;
    case CustomModel::kMapFlipVRow:
      return &tri.mapFlipV;
    default:
      return nullptr;
  }
}

// Transparency is answered here too, although its undo record has a layout of its own; the undo
// code therefore tests for that row before it asks this function.
float* PbrValue(CustomModelTri& tri, int32_t id) {
  switch (id) {
    case CustomModel::kMetallicRow:
      return &tri.metallic;
    case CustomModel::kRoughnessRow:
      return &tri.roughness;
    case CustomModel::kEmissionRow:
      return &tri.emission;
    case CustomModel::kTransparencyRow:
      return &tri.transparency;
    default:
      return nullptr;
  }
}

// Zero doubles as the answer "not a flag row", so callers use the result as a condition.
uint32_t FlagOfRow(int32_t id) {
  switch (id) {
    case CustomModel::kOwnMappingRow:
      return CustomModelTri::kOwnMapping;
    case CustomModel::kBothSidesRow:
      return CustomModelTri::kBothSides;
    case CustomModel::kTextureLookRow:
      return CustomModelTri::kTextureLook;
    default:
      return 0;
  }
}

// The order that puts equal material values next to each other.
bool MaterialLess(const CustomModelTri* a, const CustomModelTri* b) {
  // Compares exactly, without a tolerance, because std::sort needs a consistent order and "nearly
  // equal" is not transitive. SameRun applies the tolerance afterwards. Textures compare by
  // address, which groups equal ones but gives no meaningful order among them. The complement puts
  // larger flag values first.
  return std::make_tuple(a->texture.get(), a->metallic, a->roughness, a->emission, a->transparency,
                         a->shaderParm, ~(a->flags & ~kRunIgnoredFlags), a->renderGroup) <
         std::make_tuple(b->texture.get(), b->metallic, b->roughness, b->emission, b->transparency,
                         b->shaderParm, ~(b->flags & ~kRunIgnoredFlags), b->renderGroup);
}

// The key is the first triangle of the run, not the previous one, so small differences cannot add
// up. Metallic values 0, 0.000008 and 0.000016 give two runs: the third is within tolerance of the
// second but not of the first.
bool SameRun(const CustomModelTri& key, const CustomModelTri& tri) {
  return tri.texture.get() == key.texture.get() && tri.renderGroup == key.renderGroup &&
         (tri.flags & ~kRunIgnoredFlags) == (key.flags & ~kRunIgnoredFlags) &&
         std::fabs(tri.metallic - key.metallic) < kSame &&
         std::fabs(tri.roughness - key.roughness) < kSame &&
         std::fabs(tri.emission - key.emission) < kSame &&
         std::fabs(tri.transparency - key.transparency) < kSame &&
         std::fabs(tri.shaderParm - key.shaderParm) < kSame;
}

// Reverses the conversion in BuildEditMesh, from percentages back to fractions. BuildMeshes calls
// it once per run with the run's first triangle, which stands for the others.
Material RunMaterial(const CustomModelTri& tri) {
  Material material;
  material.SetColorTexture(tri.texture.get());
  // Transparency is a percentage and the colour's w is opacity: 40 becomes 0.6.
  material.color.w = 1.0f - tri.transparency / 100.0f;
  material.shaderParm = tri.shaderParm;
  // The rough cut flag wins when both rough flags are set.
  if (tri.flags & CustomModelTri::kRoughCut) {
    material.type = kRoughCutType;
    material.SetBumpTexture(nullptr);
  } else if (tri.flags & CustomModelTri::kRoughFace) {
    material.type = kRoughFaceType;
    material.SetBumpTexture(nullptr);
  }
  material.cull = (tri.flags & CustomModelTri::kBothSides) == 0;
  // Opacity decides between these two groups, whichever of them the triangle holds: transparency
  // 10 gives 0.9 and the transparent group, transparency 2 gives 0.98 and the opaque one.
  if (tri.renderGroup == kOpaqueGroup || tri.renderGroup == kTransparentGroup) {
    material.shader = material.color.w < 0.95f ? kTransparentGroup : kOpaqueGroup;
  } else {
    // A negative group means none was set and falls back to opaque. Other groups, such as matte,
    // are kept whatever the opacity.
    material.shader = tri.renderGroup < 0 ? kOpaqueGroup : tri.renderGroup;
  }
  // With this flag the default factors are used and the triangle's metallic, roughness and
  // emission have no effect; they stay stored for when the flag is cleared.
  if (tri.flags & CustomModelTri::kTextureLook) {
    material.noPbrTex = false;
    std::copy(std::begin(kDefaultPbr), std::end(kDefaultPbr), material.pbr);
  } else {
    material.noPbrTex = true;
    material.pbrTex.Set(DefaultWhiteMap());
    material.pbr[0] = tri.metallic / 100.0f;
    material.pbr[1] = tri.roughness / 100.0f;
    material.pbr[2] = tri.emission / 100.0f;
  }
  return material;
}

// The texture a triangle takes from a mesh material: its colour map, or its colour as a
// solid-colour texture over the plain white one.
Texture* MaterialTexture(const Material& material) {
  Texture* texture = material.colorTex.get();
  // A plain white map counts as no map, so that the material's colour is not lost: a triangle has
  // no colour field, only a texture.
  if (texture && !IsDefaultWhite(texture)) return texture;
  TextureSpec look;
  look.kind = kTextureSolidColour;
  auto channel = [](float c, int shift) {
    // Clamping first keeps each channel within its own eight bits; a larger value would spill into
    // the next channel. 0.5 gives 127.5, rounded to 128.
    return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)) << shift;
  };
  // Red takes the lowest byte. The top byte is fixed at full, since opacity travels separately in
  // the triangle's transparency.
  look.colour = channel(material.color.x, 0) | channel(material.color.y, 8) |
                channel(material.color.z, 16) | channel(1.0f, 24);
  Texture* colour = GetTexture(FormatTextureSpec(look), 0);
  // If no solid-colour texture can be had, the material's own texture is returned, which at this
  // point is either the white one or null.
  return colour ? colour : texture;
}

}  // namespace

// ---- Build from the model ---------------------------------------------------------------

void CustomModel::BuildEditMesh() {
  // A second build would throw away the user's edits, so the flag lets it happen once. It is set
  // before the root check, so a model without a root also counts as built, with empty lists.
  if (editMesh_) return;
  editMesh_ = true;
  tris_.clear();
  points_.clear();
  ModelPart* root = model_->Root();
  if (!root) return;
  // Positions as the meshes store them: the model space of the object.
  std::vector<ModelPart*> parts{root};
  root->CollectParts(parts);
  std::map<std::tuple<int64_t, int64_t, int64_t>, int32_t> welded;
  auto pointOf = [&](const Point3& p) {
    // Rounds to a grid of 0.00001, so x values 1.0 and 1.000001 both give 100000 and share a
    // point. Two close positions on either side of a rounding border stay separate. Normals and
    // texture coordinates are kept per corner, so sharing a point does not smooth hard edges.
    const auto key = std::make_tuple(std::llround(p.x / kSame), std::llround(p.y / kSame),
                                     std::llround(p.z / kSame));
    // The size is read before the push, so it is the index the new point will get. For a known key
    // emplace leaves the stored index as it is.
    auto [it, added] = welded.emplace(key, static_cast<int32_t>(points_.size()));
    if (added) points_.push_back({p, 0});
    return it->second;
  };
  for (ModelPart* part : parts) {
    // Triangles skipped here are not in tris_, and so not in the root that BuildMeshes creates
    // either.
    if (NameHasPrefix(part->name, "fx_")) continue;
    for (const std::unique_ptr<Mesh>& mesh : part->Meshes()) {
      const Material defaults;
      const Material& material = mesh->GetMaterial() ? *mesh->GetMaterial() : defaults;
      CustomModelTri look;
      look.texture.Set(MaterialTexture(material));
      look.renderGroup = material.shader;
      // When the material has a map of its own, the factors start at 0, 40 and 0 instead of the
      // material's. RunMaterial ignores them while kTextureLook is set, so they show only once
      // that flag is cleared.
      const bool ownMaps = material.pbrTex && !IsDefaultWhite(material.pbrTex.get());
      look.metallic = ownMaps ? 0.0f : material.pbr[0] * 100.0f;
      look.roughness = ownMaps ? 40.0f : material.pbr[1] * 100.0f;
      look.emission = ownMaps ? 0.0f : material.pbr[2] * 100.0f;
      // Opposite of the step in RunMaterial: an opacity of 0.75 is stored as 25.
      look.transparency = (1.0f - material.color.w) * 100.0f;
      look.shaderParm = material.shaderParm;
      if (material.type == kRoughCutType) {
        look.flags |= CustomModelTri::kRoughCut;
      } else if (material.type == kRoughFaceType) {
        look.flags |= CustomModelTri::kRoughFace;
      }
      if (!material.cull) look.flags |= CustomModelTri::kBothSides;
      if (ownMaps) look.flags |= CustomModelTri::kTextureLook;
      const MeshGeometry& geometry = mesh->Geometry();
      // Testing i + 2 drops an incomplete last triple and copes with an empty list: seven indices
      // give triangles at 0 and 3, and the seventh is ignored.
      for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        CustomModelTri tri = look;
        for (int k = 0; k < 3; ++k) {
          const MeshVertex& vertex =
              geometry.vertices[static_cast<size_t>(geometry.indices[i + static_cast<size_t>(k)])];
          tri.v[k] = pointOf(vertex.position);
          // The material's texture transform is baked into the corners, because triangles do not
          // store it and RunMaterial does not set one. With a row of x 2, y 0, w 0.1, a corner at
          // u 0.5 gets 1.1.
          const Float4& a = material.uvMat0;
          const Float4& b = material.uvMat1;
          tri.uv[k][0] = vertex.u * a.x + vertex.v * a.y + a.w;
          tri.uv[k][1] = vertex.u * b.x + vertex.v * b.y + b.w;
          Point3 n = vertex.normal;
          // A zero normal has no direction and is left at zero, since normalizing would divide by
          // zero.
          if (Dot(n, n) > 0.0f) n.Normalize();
          tri.normal[k] = n;
        }
        tris_.push_back(std::move(tri));
      }
    }
  }
  MarkDirty(kDirtyFull);
}

// ---- Rebuild of the meshes --------------------------------------------------------------

void CustomModel::BuildMeshes() {
  // Pointers are sorted rather than tris_ itself, because target lists and undo records name
  // triangles by their index. tris_ must not grow or shrink while the pointers are in use.
  std::vector<const CustomModelTri*> sorted;
  sorted.reserve(tris_.size());
  for (const CustomModelTri& tri : tris_) sorted.push_back(&tri);
  std::sort(sorted.begin(), sorted.end(), MaterialLess);

  struct Run {
    size_t first;
    size_t count;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < sorted.size(); ++i) {
    // One comparison per triangle is enough, because the sort has already brought equal materials
    // together.
    if (runs.empty() || !SameRun(*sorted[runs.back().first], *sorted[i])) {
      runs.push_back({i, 1});
    } else {
      ++runs.back().count;
    }
  }
  // Puts the runs with the most triangles first; the stable sort keeps the material order among
  // runs of equal size. Only the ranges move, so they still point at the right places in sorted.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run& a, const Run& b) { return a.count > b.count; });

  // Each run fills a builder of its own; materials and meshes are made afterwards
  // on this thread (the texture cache is not for concurrent use).
  std::vector<std::unique_ptr<MeshBuilder>> builders(runs.size());
  tbb::parallel_for(size_t{0}, runs.size(), [&](size_t r) {
    auto builder = std::make_unique<MeshBuilder>(true);
    for (size_t i = runs[r].first; i < runs[r].first + runs[r].count; ++i) {
      const CustomModelTri& tri = *sorted[i];
      MeshVertex corners[3];
      for (int k = 0; k < 3; ++k) {
        // The position comes from the shared point, so moving one point moves each triangle that
        // uses it, while the normal and texture coordinates belong to the corner.
        corners[k].position = points_[static_cast<size_t>(tri.v[k])].position;
        corners[k].normal = tri.normal[k];
        corners[k].u = tri.uv[k][0];
        corners[k].v = tri.uv[k][1];
      }
      builder->AddTriangle(corners[0], corners[1], corners[2]);
    }
    // The vector was sized before the loop and each task writes its own slot, so no lock is
    // needed; sorted, tris_ and points_ are only read here.
    builders[r] = std::move(builder);
  });

  auto root = std::make_unique<ModelPart>("CustomModel", model_.get());
  for (size_t r = 0; r < runs.size(); ++r) {
    if (builders[r]->ActiveList().empty()) continue;
    MeshList meshes;
    builders[r]->EmitMesh(meshes, std::make_shared<Material>(RunMaterial(*sorted[runs[r].first])),
                          true);
    root->AppendMeshes(std::move(meshes));
  }
  model_->SetRootPart(std::move(root));
  model_->MarkDirty();
  // A model left without extent (every triangle deleted or degenerate) shows a small box at
  // its origin, so that it stays visible and can be picked.
  const Box3 bounds = model_->GetBounds();
  // Height is not tested: a shape with no width in x and z counts as flat however tall it is,
  // while an upright wall that is wide in just one of them does not.
  const bool flat =
      bounds.IsEmpty() || (bounds.maxX - bounds.minX < kSame && bounds.maxZ - bounds.minZ < kSame);
  if (flat) {
    // The cast gives null when the services are not a Scene, and then no box is added.
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      AddPlaceholderBox(*model_, *scene, Point3{});
    model_->MarkDirty();
  }
}

// ---- Texture mapping --------------------------------------------------------------------

void CustomModel::ApplyMapping(const std::vector<int32_t>& list) {
  // Projects the texture onto the listed triangles as a box mapping and overwrites their texture
  // coordinates. It does not look at kOwnMapping, so callers must list the right triangles. The
  // indices must be valid and the model must have a root. SetTriangleProp passes empty lists
  // freely, and those end here.
  if (list.empty()) return;
  const Matrix world = model_->Root()->local;
  auto worldOf = [&](const CustomModelTri& tri, int k) {
    Point3 p = points_[static_cast<size_t>(tri.v[k])].position;
    world.TransformPoints(&p, 1);
    return p;
  };
  std::vector<Point3> normals;
  normals.reserve(list.size());
  Point3 sum;
  for (int32_t index : list) {
    const CustomModelTri& tri = tris_[static_cast<size_t>(index)];
    const Point3 w0 = worldOf(tri, 0);
    // The face normal is taken from world positions, so the root's placement counts. A triangle
    // without area gives a zero vector, which adds nothing to the sum.
    Point3 n = Cross(worldOf(tri, 1) - w0, worldOf(tri, 2) - w0);
    if (Dot(n, n) > 0.0f) n.Normalize();
    normals.push_back(n);
    // Unit normals are added, so a small triangle weighs as much as a large one.
    sum = sum + n;
  }
  const float length = std::sqrt(Dot(sum, sum));
  // The normals of a closed shape such as a box cancel out and leave no mean direction; the z axis
  // then stands in and avoids a division by nearly zero.
  const Point3 axis = length < 0.01f ? Point3{0, 0, 1} : sum * (1.0f / length);

  Matrix frames[3];
  // Three projection frames at right angles: one from the mean normal and two turned a quarter
  // from it around X and Y.
  frames[0].SetLookAt({0, 0, 0}, axis, {0, 1, 0});
  frames[1] = frames[0];
  frames[1].RotateX(static_cast<float>(kPi / 2));
  frames[2] = frames[0];
  frames[2].RotateY(static_cast<float>(kPi / 2));
  Point3 axes[3];
  for (int k = 0; k < 3; ++k) {
    Point3 rows[3];
    // Takes the direction that the frame projects along, to be compared with the world normals.
    // This must come before the frame is combined with the world matrix below, or the axis would
    // contain the root's transform too.
    frames[k].Invert3x3(rows);
    axes[k] = rows[2];
    if (Dot(axes[k], axes[k]) > 0.0f) axes[k].Normalize();
    Matrix placed = world;
    // With the world matrix included, the last loop can feed stored point positions straight into
    // the projection.
    placed.Multiply(frames[k]);
    frames[k] = placed;
  }

  for (size_t i = 0; i < list.size(); ++i) {
    CustomModelTri& tri = tris_[static_cast<size_t>(list[i])];
    const float c0 = std::fabs(Dot(axes[0], normals[i]));
    const float c1 = std::fabs(Dot(axes[1], normals[i]));
    const float c2 = std::fabs(Dot(axes[2], normals[i]));
    // Picks the frame that faces the triangle most directly; absolute values let front and back
    // share one. Cosines 0.6, 0.8 and 0 choose frame 1. Ties between the first two go to frame 0,
    // as does a triangle with a zero normal.
    const int frame = c2 > std::max(c0, c1) ? 2 : (c0 < c1 ? 1 : 0);
    Matrix p = frames[frame];
    // The turn comes before the scaling, so the pattern rotates in world lengths and does not skew
    // when width and height differ.
    if (tri.mapAngle != 0.0f) {
      const float t = static_cast<float>(tri.mapAngle * kPi / 180.0);
      Matrix turn;
      turn.m[0][0] = std::cos(t);
      turn.m[0][1] = std::sin(t);
      turn.m[1][0] = -std::sin(t);
      turn.m[1][1] = std::cos(t);
      p.Multiply(turn);
    }
    // The scale is one repeat per map width: with 48, a distance of 96 units spans two repeats.
    // The lower limit of 1 prevents a division by zero.
    float su = 1.0f / std::max(tri.mapWidth, 1.0f);
    float sv = 1.0f / std::max(tri.mapHeight, 1.0f);
    // The flips are stored as floats and work as switches; a negative scale mirrors the texture.
    if (tri.mapFlipH > kSame) su = -su;
    if (tri.mapFlipV > kSame) sv = -sv;
    // The sign of v is reversed here, so a height of 12 without a flip scales by -1/12.
    if (su != 1.0f || -sv != 1.0f) p.ScaleXYZ(su, -sv, 1.0f);
    // Offsets are percentages of one repeat, which works because they follow the scaling: 25
    // shifts the texture by a quarter of its width.
    if (tri.mapOffsetX != 0.0f || tri.mapOffsetY != 0.0f)
      p.TranslateXYZ(tri.mapOffsetX / 100.0f, tri.mapOffsetY / 100.0f, 0.0f);
    for (int k = 0; k < 3; ++k) {
      const Point3& q = points_[static_cast<size_t>(tri.v[k])].position;
      tri.uv[k][0] = q.x * p.m[0][0] + q.y * p.m[1][0] + q.z * p.m[2][0] + p.m[3][0];
      tri.uv[k][1] = q.x * p.m[0][1] + q.y * p.m[1][1] + q.z * p.m[2][1] + p.m[3][1];
    }
  }
  MarkDirty(kDirtyFull);
}

// ---- Mirroring --------------------------------------------------------------------------

void CustomModel::MirrorMesh(bool x, bool y, bool z) {
  if (!x && !y && !z) return;
  // Mirroring may be the first edit, so the lists have to be filled first; otherwise there would
  // be nothing to mirror.
  BuildEditMesh();
  Box3 bounds;
  for (const CustomModelPoint& point : points_) bounds.AddPoint(point.position);
  // Mirroring around the centre of the bounds keeps the mesh in place: with x from 2 to 6 the
  // centre is 4, and a point at 2 goes to 6. Without points the origin is used.
  const Point3 c = bounds.IsEmpty()
                       ? Point3{}
                       : Point3{(bounds.minX + bounds.maxX) / 2, (bounds.minY + bounds.maxY) / 2,
                                (bounds.minZ + bounds.maxZ) / 2};
  const Point3 s{x ? -1.0f : 1.0f, y ? -1.0f : 1.0f, z ? -1.0f : 1.0f};
  for (CustomModelPoint& point : points_) {
    const Point3& p = point.position;
    // p refers to the position being replaced, but the whole new point is computed before it is
    // assigned, so no mirrored coordinate feeds into another.
    point.position = {c.x + (p.x - c.x) * s.x, c.y + (p.y - c.y) * s.y, c.z + (p.z - c.z) * s.z};
  }
  // One or three mirrored axes reverse the winding of the triangles. Two amount to a half turn,
  // which leaves it intact.
  const bool odd = (int(x) + int(y) + int(z)) % 2 == 1;
  for (CustomModelTri& tri : tris_) {
    for (Point3& n : tri.normal) {
      n = {n.x * s.x, n.y * s.y, n.z * s.z};
      if (Dot(n, n) > 0.0f) n.Normalize();
    }
    if (odd) {
      // Swapping two corners restores the facing. Normals and texture coordinates move along so
      // that they stay with their point.
      std::swap(tri.v[0], tri.v[2]);
      std::swap(tri.normal[0], tri.normal[2]);
      std::swap(tri.uv[0], tri.uv[2]);
    }
  }
  MarkDirty(kDirtyFull);
}

// ---- Property rows of the triangles -----------------------------------------------------

void CustomModel::GetTriangleProps(std::vector<Prop>& props) {
  const std::vector<int32_t> targets = GetTargetTriangles();
  // The common value of the targets: "(NOSEL)" without targets, empty where they differ.
  auto common = [&](auto value) -> std::string {
    if (targets.empty()) return Prop::kNoSelText;
    // Each target is compared with the first one, and a difference of 0.00001 or more gives the
    // empty text.
    const float first = value(tris_[static_cast<size_t>(targets[0])]);
    for (int32_t t : targets) {
      if (std::fabs(value(tris_[static_cast<size_t>(t)]) - first) >= kSame) return {};
    }
    return FormatValue(first);
  };
  auto commonFlag = [&](uint32_t flag) -> std::string {
    if (targets.empty()) return Prop::kNoSelText;
    const uint32_t first = tris_[static_cast<size_t>(targets[0])].flags & flag;
    for (int32_t t : targets) {
      if ((tris_[static_cast<size_t>(t)].flags & flag) != first) return {};
    }
    // The text is the flag's bit value, not 1: a set bit of 4 reads "4". SetTriangleProp accepts
    // any number above zero as on.
    return std::to_string(first);
  };
  std::string texture;
  if (!targets.empty()) {
    texture = TextureName(tris_[static_cast<size_t>(targets[0])]);
    for (int32_t t : targets) {
      if (!platform::EqualsNoCase(TextureName(tris_[static_cast<size_t>(t)]), texture)) {
        texture.clear();
        break;
      }
    }
  }
  std::string shader = Prop::kNoSelText;
  if (!targets.empty()) {
    const int32_t group = tris_[static_cast<size_t>(targets[0])].renderGroup;
    // The text is an index into the shader list. Opaque and transparent share entry 0 because
    // RunMaterial chooses between them itself; a group outside the list shows as no selection.
    shader = group == kOpaqueGroup || group == kTransparentGroup ? "0"
             : group == kMatteGroup                              ? "1"
                                                                 : Prop::kNoSelText;
    for (int32_t t : targets) {
      if (tris_[static_cast<size_t>(t)].renderGroup != group) shader.clear();
    }
  }

  PutProp(props, Prop(kMaterialGroupRow, GetResString(kMaterialGroupText), Prop::kGroup, "1",
                      "CustomModel"));
  PutProp(props, Prop(kTextureRow, texture, Prop::kTexture, GetResString(kMaterialCaptionText),
                      std::string(kTextureFolders), GetResString(kMaterialChooserText), TypeId, 1));
  PutProp(props, Prop(kShaderRow, shader, Prop::kListBox,
                      GetResString(kShaderText) + "," + GetResString(kShaderItemsText)));
  PutProp(props, Prop(kTextureLookRow, commonFlag(CustomModelTri::kTextureLook), Prop::kCheck,
                      GetResString(kTextureLookText)));
  const std::pair<int32_t, uint32_t> pbrRows[] = {{kMetallicRow, kMetallicText},
                                                  {kRoughnessRow, kRoughnessText},
                                                  {kTransparencyRow, kTransparencyText},
                                                  {kEmissionRow, kEmissionText}};
  for (const auto& [id, text] : pbrRows) {
    // Transparency ends at 99, so the opacity stays at 0.01 or more and the triangle does not
    // vanish altogether.
    const float top = id == kTransparencyRow ? 99.0f : 100.0f;
    Prop row = Prop::MakeFloat(id, 0, 0.0f, 0, 0.0f, top, GetResString(text), 0.0f, top);
    // The id is copied by an init-capture because C++17 does not let a lambda capture a structured
    // binding by name. The pointer is not null, as PbrValue knows all four rows.
    row.value = common([id = id](CustomModelTri& tri) { return *PbrValue(tri, id); });
    PutProp(props, row);
  }
  PutProp(props, Prop(kDividerRow, "", Prop::kDivider));
  PutProp(props, Prop(kOwnMappingRow, commonFlag(CustomModelTri::kOwnMapping), Prop::kCheck,
                      GetResString(kOwnMappingText)));
  struct MapRow {
    int32_t id;
    uint32_t text;
    int unit;
    float minimum, maximum, sliderMin, sliderMax;
  };
  // The allowed range of width and height is far wider than the slider's, 1 to 36000 against 6 to
  // 360. The minimum of 1 matches the limit in ApplyMapping.
  const MapRow mapRows[] = {
      {kMapWidthRow, kMapWidthText, 1, 1.0f, 36000.0f, 6.0f, 360.0f},
      {kMapHeightRow, kMapHeightText, 1, 1.0f, 36000.0f, 6.0f, 360.0f},
      {kMapAngleRow, kMapAngleText, 3, -180.0f, 180.0f, -180.0f, 180.0f},
      {kMapOffsetXRow, kMapOffsetXText, 0, 0.0f, 100.0f, 0.0f, 100.0f},
      {kMapOffsetYRow, kMapOffsetYText, 0, 0.0f, 100.0f, 0.0f, 100.0f},
  };
  for (const MapRow& r : mapRows) {
    Prop row = Prop::MakeFloat(r.id, r.unit, 0.0f, 0, r.minimum, r.maximum, GetResString(r.text),
                               r.sliderMin, r.sliderMax);
    row.value = common([id = r.id](CustomModelTri& tri) { return *MappingValue(tri, id); });
    PutProp(props, row);
  }
  for (const auto& [id, text, unit] : {std::tuple{kMapFlipHRow, kMapFlipHText, "0,2"},
                                       std::tuple{kMapFlipVRow, kMapFlipVText, "1,2"}}) {
    // Flips are floats shown as a check box. Without targets the box reads "0" and mixed targets
    // give the no-selection text. A common value of 1 comes back as "1.000000" and is turned into
    // "1" below.
    std::string value = targets.empty() ? "0" : common([id = id](CustomModelTri& tri) {
      return std::round(*MappingValue(tri, id));
    });
    if (value.empty()) value = Prop::kNoSelText;
    if (value != Prop::kNoSelText) value = std::to_string(std::lround(ParseCDouble(value)));
    PutProp(props, Prop(id, value, Prop::kCheck, GetResString(text), unit));
  }
  PutProp(props,
          Prop(kMoreGroupRow, GetResString(kMoreGroupText), Prop::kGroup, "1", "CustomModel"));
  PutProp(props, Prop(kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kEditTrianglesRow, GetResString(kEditTrianglesText), Prop::kToggle, "1,2"));
  PutProp(props,
          Prop(kSelectConnectedRow, GetResString(kSelectConnectedText), Prop::kButton, "0,2"));
  PutProp(props, Prop(kSelectSameMaterialRow, GetResString(kSelectSameMaterialText), Prop::kButton,
                      "1,2"));
  PutProp(props, Prop(kBothSidesRow, commonFlag(CustomModelTri::kBothSides), Prop::kCheck,
                      GetResString(kBothSidesText)));
  PutProp(props, Prop(kFlipRow, GetResString(kFlipText), Prop::kButton, "0,2"));
  PutProp(props, Prop(kSmoothnessRow, GetResString(kSmoothnessText), Prop::kButton, "1,2"));
  Prop height = Prop::MakeFloat(kPointHeightRow, 1, 0.0f, 0, -3600.0f, 3600.0f,
                                GetResString(kPointHeightText), 0.0f, 600.0f);
  height.value = PointHeightText();
  PutProp(props, height);
}

bool CustomModel::GetTriangleProp(int32_t id, std::string& value, PropExtra* extra) {
  // Builds the full list and picks one row from it, so a single value cannot differ from what the
  // list shows.
  std::vector<Prop> rows;
  GetTriangleProps(rows);
  const auto row =
      std::find_if(rows.begin(), rows.end(), [id](const Prop& p) { return p.id == id; });
  // These rows hold no triangle value to read or restore, so the caller gets false.
  if (row == rows.end() || row->type == Prop::kGroup || row->type == Prop::kDivider ||
      row->type == Prop::kButton || row->type == Prop::kToggle || id == kPointHeightRow)
    return false;
  value = row->value;
  std::vector<uint8_t>* out = UndoBuffer(extra);
  if (!out) return true;
  const std::vector<int32_t> targets = GetTargetTriangles();
  if (id == kTextureRow) {
    std::vector<std::string> names;
    std::vector<int32_t> indices;
    for (int32_t t : targets) {
      const std::string name = TextureName(tris_[static_cast<size_t>(t)]);
      auto it = std::find(names.begin(), names.end(), name);
      // The index is taken before the name is added, so a new name gets the position it is about
      // to fill. Names A, B, A give the list A, B and the indices 0, 1, 0.
      indices.push_back(static_cast<int32_t>(it - names.begin()));
      if (it == names.end()) names.push_back(name);
    }
    // Texture record: number of names, number of triangles, the names joined by line breaks and
    // ended by a zero, then a pair of triangle and name index for each target.
    Put(*out, static_cast<int32_t>(names.size()));
    Put(*out, static_cast<int32_t>(targets.size()));
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) joined += (i ? "\n" : "") + names[i];
    out->insert(out->end(), joined.begin(), joined.end());
    out->push_back(0);
    for (size_t i = 0; i < targets.size(); ++i) {
      Put(*out, targets[i]);
      Put(*out, indices[i]);
    }
    return true;
  }
  // Other records hold the triangle count, then each triangle's index followed by fields that
  // depend on the row.
  Put(*out, static_cast<int32_t>(targets.size()));
  for (int32_t t : targets) {
    CustomModelTri& tri = tris_[static_cast<size_t>(t)];
    Put(*out, t);
    if (id == kShaderRow) {
      Put(*out, tri.renderGroup);
    } else if (FlagOfRow(id) != 0) {
      // Stores the whole flag word, not just the row's bit, and the restore writes the whole word
      // back.
      Put(*out, tri.flags);
      // Turning own mapping on makes ApplyMapping overwrite the corners, so undo needs the six old
      // values.
      if (id == kOwnMappingRow) {
        for (const auto& corner : tri.uv) {
          Put(*out, corner[0]);
          Put(*out, corner[1]);
        }
      }
    } else if (id == kTransparencyRow) {
      Put(*out, tri.transparency);
    } else if (float* pbr = PbrValue(tri, id)) {
      (void)pbr;
      // The three factors are saved together whichever row was asked for, and the reader expects
      // all three.
      Put(*out, tri.metallic);
      Put(*out, tri.roughness);
      Put(*out, tri.emission);
    } else if (float* mapping = MappingValue(tri, id)) {
      Put(*out, *mapping);
    }
  }
  return true;
}

bool CustomModel::SetTriangleProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The range tests let through each id between their ends, so those ids must be known to PbrValue
  // or MappingValue; the code below uses their pointers without a null check.
  const bool known = id == kTextureRow || id == kShaderRow || FlagOfRow(id) != 0 ||
                     (id >= kMetallicRow && id <= kEmissionRow) ||
                     (id >= kMapWidthRow && id <= kMapFlipVRow);
  if (!known) return false;
  // A saved record takes precedence: the value text is ignored, and the triangles come from the
  // record rather than from the current selection.
  if (const std::vector<uint8_t>* saved = SavedBuffer(extra)) {
    Reader in(*saved);
    std::vector<int32_t> remap;
    std::vector<ResRef<Texture>> textures;
    int32_t count = 0;
    if (id == kTextureRow) {
      int32_t distinct = 0;
      std::string joined;
      // A record too short for its header counts as handled and changes nothing.
      if (!in.Get(distinct) || !in.Get(count) || !in.GetText(joined)) return true;
      size_t start = 0;
      for (int32_t i = 0; i < distinct; ++i) {
        // The last name has no line break after it, so find returns npos and min turns that into
        // the end of the text. "A\nB" is cut at 0 to 1 and then at 2 to 3.
        const size_t end = std::min(joined.find('\n', start), joined.size());
        textures.emplace_back(GetTexture(joined.substr(start, end - start), 0));
        start = end + 1;
      }
    } else if (!in.Get(count)) {
      return true;
    }
    std::vector<int32_t> remapped;
    for (int32_t i = 0; i < count; ++i) {
      int32_t t = 0;
      // Stops at the first index that does not fit the current mesh. Triangles restored up to then
      // keep their values, and the code after the loop still runs.
      if (!in.Get(t) || t < 0 || static_cast<size_t>(t) >= tris_.size()) break;
      CustomModelTri& tri = tris_[static_cast<size_t>(t)];
      bool ok = true;
      if (id == kTextureRow) {
        int32_t name = 0;
        ok = in.Get(name) && name >= 0 && static_cast<size_t>(name) < textures.size();
        if (ok) tri.texture = textures[static_cast<size_t>(name)];
      } else if (id == kShaderRow) {
        ok = in.Get(tri.renderGroup);
      } else if (FlagOfRow(id)) {
        ok = in.Get(tri.flags);
        if (ok && id == kOwnMappingRow) {
          // Once a read fails, ok stays false and the remaining corners are not touched.
          for (auto& corner : tri.uv) ok = ok && in.Get(corner[0]) && in.Get(corner[1]);
        }
      } else if (id == kTransparencyRow) {
        ok = in.Get(tri.transparency);
      } else if (PbrValue(tri, id)) {
        ok = in.Get(tri.metallic) && in.Get(tri.roughness) && in.Get(tri.emission);
      } else if (float* mapping = MappingValue(tri, id)) {
        ok = in.Get(*mapping);
        // These records do not hold texture coordinates, so they are computed again from the
        // restored values, but only where the triangle uses its own mapping.
        if (ok && (tri.flags & CustomModelTri::kOwnMapping)) remapped.push_back(t);
      }
      if (!ok) break;
    }
    ApplyMapping(remapped);
    MarkDirty(kDirtyFull);
    return true;
  }

  const std::vector<int32_t> targets = GetTargetTriangles();
  // Without targets the row still counts as handled, but there is nothing to change.
  if (targets.empty()) return true;
  const float number = static_cast<float>(ParseCDouble(value));
  bool changed = false;
  std::vector<int32_t> remapped;
  if (id == kTextureRow) {
    Texture* texture = GetTexture(value, 0);
    for (int32_t t : targets) {
      CustomModelTri& tri = tris_[static_cast<size_t>(t)];
      // Triangles that already carry this name, in whatever case, are skipped, so choosing the
      // same texture again causes no rebuild.
      if (!platform::EqualsNoCase(TextureName(tri), value)) {
        tri.texture.Set(texture);
        changed = true;
      }
    }
  } else if (id == kShaderRow) {
    // The transparent group is never written here, because RunMaterial switches to it when the
    // opacity is low enough.
    const int32_t group = number == 1.0f ? kMatteGroup : kOpaqueGroup;
    for (int32_t t : targets) {
      CustomModelTri& tri = tris_[static_cast<size_t>(t)];
      changed |= tri.renderGroup != group;
      tri.renderGroup = group;
    }
  } else if (const uint32_t flag = FlagOfRow(id)) {
    for (int32_t t : targets) {
      CustomModelTri& tri = tris_[static_cast<size_t>(t)];
      const uint32_t flags = number > 0.0f ? tri.flags | flag : tri.flags & ~flag;
      if (flags == tri.flags) continue;
      // Only switching the mapping on recomputes the corners; switching it off leaves the
      // coordinates as they are.
      if (flag == CustomModelTri::kOwnMapping && (flags & flag)) remapped.push_back(t);
      tri.flags = flags;
      changed = true;
    }
  } else {
    for (int32_t t : targets) {
      CustomModelTri& tri = tris_[static_cast<size_t>(t)];
      float* field = id >= kMapWidthRow ? MappingValue(tri, id) : PbrValue(tri, id);
      if (std::fabs(*field - number) < kSame) continue;
      *field = number;
      changed = true;
      // A mapping value is stored even for a triangle without own mapping, but it reaches the
      // texture coordinates only once that flag is on.
      if (id >= kMapWidthRow && (tri.flags & CustomModelTri::kOwnMapping)) remapped.push_back(t);
    }
  }
  // The triangles are mapped in one call after the loop, because the projection axis is the mean
  // over the list; mapping them singly would give each its own axis and break the pattern between
  // neighbours.
  ApplyMapping(remapped);
  if (changed) MarkDirty(kDirtyFull);
  return true;
}

}  // namespace caldrix
