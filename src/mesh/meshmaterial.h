#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/math/float4.h"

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

// The rough-cut material the strip builder gives the faces and caps of its "Rough cut" kind:
// this material type (the one a material named with the tag "rc" gets) and this bump texture,
// loaded with these flags.
inline constexpr int kRoughCutMaterialType = 47;
inline constexpr char kRoughCutBumpTexture[] = "data\\default\\roughcut_bump.dds";
inline constexpr int kRoughCutBumpLoadFlags = 384;

// What builders read of a material's colour texture.
struct MaterialColorTexture {
  bool present = false;  // false: no colour texture, the rest is as below
  std::string path;      // the data path of the image
  float aspect = 0.0f;   // the image's width divided by its height
  uint32_t pixelWidth = 0;
  // The real-world size of one repeat, from the material library's entry for the texture.
  float sizeX = 36.0f;
  float sizeY = 36.0f;
};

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
  // The material's name, valid while the material lives.
  virtual std::string_view GetName(const Material& material) const = 0;
  // True when faces seen from behind are not drawn and not hit.
  virtual bool GetCull(const Material& material) const = 0;
  virtual void ApplyLoadFixUp(Material& material, const MaterialLoadFixUp& fixUp) const = 0;
  // A new default material (white, identity texture transform).
  virtual std::shared_ptr<Material> CreateDefault() const = 0;
  virtual MaterialColorTexture GetColorTexture(const Material& material) const = 0;
  // A copy with kRoughCutMaterialType, the bump texture kRoughCutBumpTexture (kept loaded in
  // the renderer's default-texture table) and its cached batch key cleared.
  virtual std::shared_ptr<Material> MakeRoughCut(const Material& material) const = 0;
  // A material of one colour (linear RGBA) without a colour texture, its texture maps loaded.
  virtual std::shared_ptr<Material> FromColor(const Float4& color, int materialType,
                                              int renderGroup) const = 0;
  // A copy with its colour replaced.
  virtual std::shared_ptr<Material> Recolor(const Material& material,
                                            const Float4& color) const = 0;
};

// Registered once at start-up, before meshes are made; null unregisters. Not owned.
void SetMeshMaterialServices(const MeshMaterialServices* services);
const MeshMaterialServices* GetMeshMaterialServices();

// The texture transform of `material`, or the identity without a material or services.
void GetMaterialUvTransform(const Material* material, Float4 rows[2]);
// The material type, 0 without a material or services.
int GetMaterialType(const Material* material);
// The name, empty without a material or services.
std::string_view GetMaterialName(const Material* material);
// The cull flag; without a material or services faces are culled, as they are drawn.
bool GetMaterialCull(const Material* material);
// The colour texture; none without a material or services.
MaterialColorTexture GetMaterialColorTexture(const Material* material);
// The rough-cut copy; without services the material itself.
MaterialRef MakeRoughCutMaterial(const MaterialRef& material);
// Null without services.
MaterialRef MakeColorMaterial(const Float4& color, int materialType, int renderGroup);
// Without a material or services the material itself.
MaterialRef RecolorMaterial(const MaterialRef& material, const Float4& color);

}  // namespace caldrix
