/*
 * Holds the behaviour of one foliage slot of a tree style: storing it, choosing its leaf form and
 * texture, and building a model of a single leaf. Save and Load walk the same table of ranges, and
 * Load finishes by deriving dependent values and clamping. SetFoliageType keeps the form's index
 * and name in agreement. GetLeafModel combines form geometry, size, curl and texture into a mesh,
 * and keeps the finished model in the slot for later calls.
 */
#include "trees/hdtreefoliage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/random.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/storedvalues.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "render/textures/texture.h"
#include "trees/leafformlibrary.h"
#include "trees/treetextures.h"

namespace caldrix {

namespace {

// The longest form name a file keeps.
constexpr size_t kMaxFormNameLength = 32668;

// Names the one-leaf models apart ("Leaf1", "Leaf2" ...).
uint32_t gLeafModelCounter = 0;

// The program's leaf forms, else a library made for one call in `own`.
LeafFormLibrary& FormsFor(LeafFormLibrary* forms, std::unique_ptr<LeafFormLibrary>& own) {
  // The order is the caller's library, then the program's, then a new one. The last is owned by
  // `own`, so the caller must keep `own` alive as long as it uses the returned reference.
  if (forms) return *forms;
  if (LeafFormLibrary* program = GetLeafFormLibrary()) return *program;
  own = std::make_unique<LeafFormLibrary>();
  return *own;
}

// The slot's ranges kept under their own keys, one after another in the file.
template <class Foliage>
std::array<KeyedTreeRange<Foliage>, 10> FoliageRanges(Foliage& slot) {
  return {{{&slot.size, "FoliageSize"},
           {&slot.placement.startDist, "FoliageStartDist"},
           {&slot.placement.endDist, "FoliageEndDist"},
           {&slot.placement.spacing, "FoliageSpacing"},
           {&slot.placement.yaw, "FoliageYaw"},
           {&slot.placement.pitch, "FoliagePitch"},
           {&slot.placement.roll, "FoliageRoll"},
           {&slot.sunAngle, "SunAngle"},
           {&slot.sunAngleStrength, "SunAngleStrength"},
           {&slot.gravity, "FoliageGravity"}}};
}

}  // namespace

HDTreePlacement HDTreeFoliage::DefaultPlacement() {
  HDTreePlacement p;
  p.startDist = MakeTreeRange(0.0f, 72.0f, 3.0f);
  p.endDist = MakeTreeRange(0.0f, 72.0f, 3.0f);
  p.spacing = MakeTreeRange(0.5f, 36.0f, 3.0f);
  p.yaw = MakeTreeRange(-360.0f, 360.0f, 0.0f);
  p.pitch = MakeTreeRange(-89.0f, 89.0f, 0.0f);
  p.roll = MakeTreeRange(-180.0f, 180.0f, 0.0f);
  // Leaves are not clustered, so this range is pinned to 0; Save does not write it.
  p.clusters = MakeTreeRange(0.0f, 0.0f, 0.0f);
  p.probability = MakeTreeRange(0.0f, 100.0f, 100.0f);
  return p;
}

void HDTreeFoliage::Save(PersistStream& stream) const {
  stream.WriteInt("FoliageEnabled", enabled ? 1 : 0);
  stream.WritePath("FoliagePath", texturePath);
  for (const auto& [range, key] : FoliageRanges(*this)) range->Save(stream, key);
  stream.WriteInt("UseEndpoint", placement.useEnd ? 1 : 0);
  stream.WriteInt("YawSymmetry", placement.yawSymmetry ? 1 : 0);
  stream.WriteInt("Attach", attach);
  stream.WriteInt("FallInWind", fallInWind ? 1 : 0);
  stream.WriteInt("Smooth", smooth ? 1 : 0);
  stream.WriteInt("Shininess", shininess);
  placement.probability.Save(stream, "FoliageProbability");
  const std::vector<std::string>& names = LeafFormNames();
  // The name is looked up by index and formName is not consulted; an index outside the list is
  // stored as "Default".
  std::string name = formIndex >= 0 && static_cast<size_t>(formIndex) < names.size()
                         ? names[static_cast<size_t>(formIndex)]
                         : std::string("Default");
  // Cuts the name at its first line break. Without one, find_first_of returns the largest size_t,
  // and the length limit decides.
  name = name.substr(0, std::min(name.find_first_of("\r\n"), kMaxFormNameLength));
  stream.WriteString("FoliageType", name);
  stream.WriteInt("Curl", curl);
  curlAngle.Save(stream, "CurlAngle");
}

void HDTreeFoliage::Load(PersistStream& stream) {
  enabled = ReadKeyFlag(stream, "FoliageEnabled");
  std::string path;
  if (stream.ReadString("FoliagePath", path)) {
    stream.MountCustomData(path);
  } else {
    path.clear();
  }
  for (const auto& [range, key] : FoliageRanges(*this)) range->Load(stream, key);
  // The stored flag is read and dropped; useEnd is set from the attachment further down.
  ReadKeyFlag(stream, "UseEndpoint");
  placement.yawSymmetry = ReadKeyFlag(stream, "YawSymmetry");
  attach = 0;
  stream.ReadInt("Attach", attach);
  attach = std::clamp(attach, 0, 3);
  fallInWind = ReadKeyFlag(stream, "FallInWind");
  smooth = ReadKeyFlag(stream, "Smooth");
  stream.ReadInt("Shininess", shininess);
  placement.probability.Load(stream, "FoliageProbability");
  std::string name;
  if (!stream.ReadString("FoliageType", name)) name = "Default";
  curl = 0;
  stream.ReadInt("Curl", curl);
  curl = std::clamp(curl, 0, 3);
  curlAngle.Load(stream, "CurlAngle");
  // The end point carries leaves exactly when the attachment names it.
  placement.useEnd = attach > 0;
  // Turns the stored name into an index for the present list, so a changed list order does no
  // harm.
  SetFoliageType(FindLeafFormIndex(name));
  texturePath = MakeRelativeDataPath(path);
  // These ranges lie outside the placement, whose own ranges are clamped by ClampValues.
  for (Range* range : {&size, &sunAngle, &sunAngleStrength, &gravity, &curlAngle})
    ClampTreeRange(*range);
  placement.ClampValues();
}

void HDTreeFoliage::SetFoliageType(int32_t index) {
  const std::vector<std::string>& names = LeafFormNames();
  // A bad index falls back to form 0. With an empty list the index is still 0, and the name
  // becomes "Default" instead of reading past the end.
  if (index < 0 || static_cast<size_t>(index) >= names.size()) index = 0;
  formIndex = index;
  formName = names.empty() ? std::string("Default") : names[static_cast<size_t>(index)];
}

Texture* HDTreeFoliage::GetTextureOrDefault() const {
  if (enabled && !texturePath.empty()) return GetTreeTexture(texturePath);
  // A disabled slot or one without a path asks for the texture of an empty path.
  return GetTreeTexture({});
}

// The parameter hides the member range of the same name. It is a single angle in radians, as
// GetLeafModel passes it.
Point3 HDTreeFoliage::GetFormSize(float curlAngle, LeafFormLibrary* forms) const {
  // Declared first because `form` may point into this library; the bounds are copied out before it
  // goes away.
  std::unique_ptr<LeafFormLibrary> own;
  const LeafFormModel* form = FormsFor(forms, own).FindForm(formIndex, curl, curlAngle, nullptr);
  const Box3 bounds = form ? form->bounds : Box3{};
  return {bounds.maxX - bounds.minX, bounds.maxY - bounds.minY, bounds.maxZ - bounds.minZ};
}

std::shared_ptr<Model> HDTreeFoliage::GetLeafModel(LeafFormLibrary* forms) {
  // The first model built is handed out again as it is, whichever library later calls pass.
  if (leafModel) return leafModel;
  std::unique_ptr<LeafFormLibrary> own;
  LeafFormLibrary& library = FormsFor(forms, own);
  // Ranges hold degrees while the form library is given radians: 60 degrees become about 1.047.
  const float angle = curlAngle.Evaluate(0.5f, true, true) * kPiF / 180.0f;
  // Passing the library already chosen keeps GetFormSize from making another one.
  const Point3 extents = GetFormSize(angle, &library);
  // The floor of 1 avoids dividing by zero for a missing or flat form. A form whose longest side
  // is 4, with a wanted size of 6, is scaled by 1.5; one smaller than 1 is scaled as if it
  // measured 1.
  const float largest = std::max({extents.x, extents.y, extents.z, 1.0f});
  const float scale = size.Evaluate(1.0f, true, true) / largest;
  Texture* texture = GetTextureOrDefault();
  const LeafTexture described = DescribeLeafTexture(texture);
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  Point3 pivot;
  bool openBase = false;
  library.GetLeafGeometry(formIndex, curl, angle, &described, vertices, indices, &pivot, &openBase);
  // Fewer than three indices make no triangle. Nothing is cached on this path, so the next call
  // tries again.
  if (vertices.empty() || indices.size() < 3) return nullptr;
  if (openBase) {
    // A leaf that stands on its own base is laid down on one side or the other.
    Matrix m;
    // Moving the pivot to the origin and back makes the quarter turn happen about the leaf's base.
    // The random bit picks the direction, so two slots with the same form can lie differently.
    m.Translate(-pivot);
    m.RotateX((RandomDraw() & 1) ? -kPiF / 2 : kPiF / 2);
    if (pivot.x != 0 || pivot.y != 0 || pivot.z != 0) m.Translate(pivot);
    for (MeshVertex& vertex : vertices) {
      m.TransformCoord(vertex.position, vertex.position);
      // Normals turn with the positions, or the laid-down leaf would be lit as if it still stood.
      m.TransformNormal(vertex.normal, true);
    }
  }
  // Starts above any real height, so the first vertex replaces it. The minimum is taken after
  // scaling because the lift is in final units.
  float lowest = 1e30f;
  for (MeshVertex& vertex : vertices) {
    vertex.position = vertex.position * scale;
    lowest = std::min(lowest, vertex.position.y);
  }
  // Puts the lowest vertex at height 0.5: with a lowest y of -1.5 the lift is 2. The same amount
  // is added to x and z.
  const float lift = 0.5f - lowest;
  for (MeshVertex& vertex : vertices) vertex.position = vertex.position + Point3{lift, lift, lift};

  auto material = std::make_shared<Material>(
      Material::FromColor({1.0f, 1.0f, 1.0f, 1.0f}, texture, 0, kMeshShader, true));
  // Both sides of the leaf have to be drawn, as it is a thin surface that can be seen from behind.
  material->cull = false;
  material->clamp = false;
  MeshArrays arrays;
  arrays.vertices = vertices.data();
  arrays.vertexCount = static_cast<int>(vertices.size());
  arrays.indices = indices.data();
  arrays.indexCount = static_cast<int>(indices.size());
  std::unique_ptr<Mesh> mesh = Mesh::CreateFromArrays(arrays, std::move(material), false);
  if (!mesh) return nullptr;
  auto model = std::make_shared<Model>("Leaf" + std::to_string(++gLeafModelCounter));
  model->Clear();
  MeshList meshes;
  meshes.push_back(std::move(mesh));
  model->Root()->AppendMeshes(std::move(meshes));
  model->MarkDirty();
  leafModel = std::move(model);
  // The slot and the caller share ownership, so the model lives on while either still holds it.
  return leafModel;
}

}  // namespace caldrix
