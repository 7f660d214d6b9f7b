#pragma once

#include <cstdint>
#include <memory>

#include "foundation/float4.h"

// How meshes meet materials. The material record belongs to the materials library, which sits
// above the mesh library: a mesh holds a shared reference to an immutable material and reaches
// what it needs of it through `MeshMaterialServices`, which the materials library registers at
// start-up. Without it (tools, tests of lower libraries) meshes use the identity texture
// transform and cannot read or write the material block of a mesh record.

namespace caldrix {

class DataStream;
class Material;
class PersistStream;

using MaterialRef = std::shared_ptr<const Material>;

// What the loader decided about a freshly read material's render group (see
// DecideLoadedMaterialFixUp); the materials library applies it.
struct MaterialLoadFixUp {
  int renderGroup = 0;           // the group to set
  bool groupChanged = false;     // the cached batch key must be recomputed
  bool clearCull = false;        // back-face culling off (skinned cloth group)
  bool defaultPbr = false;       // the default PBR values of the new group
  bool defaultTextures = false;  // bump = "data\default\default_bump.dds", PBR texture =
                                 // "data\default\default_white.dds"

  friend bool operator==(const MaterialLoadFixUp&, const MaterialLoadFixUp&) = default;
};

// Render groups of skinned meshes a loaded record may keep; others become kSkinnedGroup.
inline constexpr int kSkinnedGroup = 18;
inline constexpr int kSkinnedGroupAlt = 25;
inline constexpr int kSkinnedClothGroup = 26;
inline constexpr int kPointDataGroup = 24;
inline constexpr int kOpaqueMeshGroup = 8;

// A skinned mesh keeps group 18 or 25, keeps 26 without culling, and any other group becomes
// 18; a mesh with point data goes to group 24 with that group's PBR values; a rigid mesh left
// in a skinned group becomes an opaque mesh (group 8) with the default textures and PBR values.
MaterialLoadFixUp DecideLoadedMaterialFixUp(int renderGroup, bool skinned, bool hasPointData);

class MeshMaterialServices {
 public:
  virtual ~MeshMaterialServices();

  // Reads the material block of a mesh record (model file version `version`). Null on
  // failure; the reader then abandons the record.
  virtual std::shared_ptr<Material> Read(DataStream& stream, int version,
                                         PersistStream* persist) const = 0;
  // Writes the material block; false on a short write.
  virtual bool Write(DataStream& stream, const Material& material,
                     PersistStream* persist) const = 0;
  // The two texture transform rows used for tangents.
  virtual void GetUvTransform(const Material& material, Float4 rows[2]) const = 0;
  virtual int GetRenderGroup(const Material& material) const = 0;
  // The material type (what a mesh hit reports as its value).
  virtual int GetMaterialType(const Material& material) const = 0;
  // True when faces seen from behind are not drawn and not hit.
  virtual bool GetCull(const Material& material) const = 0;
  virtual void ApplyLoadFixUp(Material& material, const MaterialLoadFixUp& fixUp) const = 0;
  // A new default material (white, identity texture transform).
  virtual std::shared_ptr<Material> CreateDefault() const = 0;
};

// Registered once at start-up, before meshes are made; null unregisters. Not owned.
void SetMeshMaterialServices(const MeshMaterialServices* services);
const MeshMaterialServices* GetMeshMaterialServices();

// The texture transform of `material`, or the identity without a material or services.
void GetMaterialUvTransform(const Material* material, Float4 rows[2]);
// The material type, 0 without a material or services.
int GetMaterialType(const Material* material);
// The cull flag; without a material or services faces are culled, as they are drawn.
bool GetMaterialCull(const Material* material);

}  // namespace caldrix
