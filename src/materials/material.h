#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "objects/resref.h"

namespace caldrix {

class DataStream;
class ObjectMaterial;
class PersistStream;
class Texture;
struct MaterialUsageType;

// The well-known textures a material falls back to (null before the resource registries are
// installed).
inline constexpr std::string_view kDefaultWhitePath = "data\\default\\default_white.dds";
inline constexpr std::string_view kDefaultBumpPath = "data\\default\\default_bump.dds";
Texture* DefaultWhiteMap();
Texture* DefaultBumpMap();
Texture* RoughCutBumpMap();
Texture* RoughFaceBumpMap();
// True for the plain white texture (and for none): a material over it is a plain colour.
bool IsDefaultWhite(const Texture* texture);
// Load flags of the library's companion maps: the bump map is a linear normal map, the PBR
// map linear data.
inline constexpr uint32_t kBumpMapLoadFlags = 0x180;
inline constexpr uint32_t kPbrMapLoadFlags = 0x80;

// The program's PBR values of a surface that says nothing of its own: metallic, smoothness,
// emission.
inline constexpr float kDefaultPbr[3] = {0.0f, 0.4f, 0.0f};

// Shader-table entries that materials choose.
inline constexpr int32_t kMeshShader = 8;
inline constexpr int32_t kMeshLitShader = 9;
inline constexpr int32_t kMeshAccentShader = 10;
inline constexpr int32_t kMeshDecalShader = 11;
inline constexpr int32_t kWallDecalShader = 12;
inline constexpr int32_t kCoveringShader = 14;
inline constexpr int32_t kPlantShader = 15;
inline constexpr int32_t kPictureShader = 23;
inline constexpr int32_t kHDPlantShader = 24;
inline constexpr int32_t kFurShader = 25;
inline constexpr int32_t kHairShader = 26;
inline constexpr int32_t kPhotoWaterShader = 102;
inline constexpr int32_t kAlphaMeshShader = 125;
inline constexpr int32_t kAlphaMirrorShader = 126;
// Material kinds of stone with a chiselled bump.
inline constexpr int32_t kRoughCutType = 47;
inline constexpr int32_t kRoughFaceType = 51;

// How one mesh is drawn: colour and opacity, three counted textures (colour, bump, PBR map),
// the texture-coordinate transform, the PBR values, the shader-table entry that draws it and
// a few drawing flags. A plain value: copies take their own references on the textures (the
// texture cache frees them, never the material). Meshes share materials as immutable
// records; whoever changes one makes a new one. UI thread only (texture counts are plain).
class Material {
 public:
  Material();

  // A material of `color` over `colorTexture` (null: the white texture); `shader` -1 gives 8.
  // With `loadMaps` the texture's bump and PBR maps are loaded from the material library.
  static Material FromColor(const Float4& color, Texture* colorTexture, int32_t type,
                            int32_t shader, bool loadMaps);
  // A material of an object's material slot (see SetFromObjectMaterial).
  static Material FromObjectMaterial(const ObjectMaterial& slot, int32_t type, int32_t shader);

  // Fills the material from an object's material slot: opacity (1 while the slot follows the
  // display settings), textures, PBR values and the two UV rows; `type` -1 keeps the type. A
  // shader of -1 becomes 125 for an opacity below 0.99999, else 8.
  void SetFromObjectMaterial(const ObjectMaterial& slot, int32_t type);
  // Sets the colour map. A solid-colour texture name becomes the colour (its alpha scales the
  // opacity) over the white texture; any other texture makes the tint white. Reloads the maps
  // when the texture changes.
  void SetColorTexture(Texture* texture);
  // Sets the bump map (null: the default bump); rough-stone kinds keep their own. Returns the
  // texture set.
  Texture* SetBumpTexture(Texture* texture);
  // Loads the bump and (unless noPbrTex) PBR maps that the material library names for the
  // colour map, the defaults where it names none.
  void LoadTextureMaps();
  // The rules that every read applies: marks after commas in the name ("rc", "rf"), the
  // rough-stone names, the colour texture `path` (a path resets the tint), the opacity rule
  // and the "shader_" name suffixes. With `stream`, a path inside the design's package
  // mounts it.
  void ApplyNameRules(std::string_view path, PersistStream* stream);
  // The name to persist: the shader's name for shaders chosen by name, "roughcut" and
  // "roughface" for the stone kinds, else the name.
  std::string GetSaveName() const;

  // The grouping key of materials within one run (never persisted): colour, shader and
  // texture identities. Cached until a change clears `key`.
  int32_t GetKey() const;
  // Mode 2: every drawing field equal (floats within 1e-5) and equal keys. Mode 3, the same
  // look: textures, flags, PBR and UV rows equal, colour within one step of 255 and opacity
  // within one percent; type, shader and shader parameter not compared.
  static constexpr int kExact = 2;
  static constexpr int kVisual = 3;
  bool Equals(const Material& other, int mode) const;
  // The material has a PBR map of its own.
  bool HasPbrTexture() const;
  // The camera distance of the current render pass to `point` placed by `world`, for
  // transparent shaders (125..133); 9999998 (no sorting) for every other shader.
  float GetSortDistance(const Matrix& world, const Point3& point) const;
  // The opacity, scaled by the alpha of a solid-colour colour map.
  float GetEffectiveOpacity() const;
  // A texture that shows the material's look: the colour map, or a solid-colour texture of
  // a plain colour, or the colour map tinted with the colour. No reference is handed out.
  Texture* GetDisplayTexture() const;

  // The key=value form ("Version" 101 first).
  void Save(PersistStream& stream) const;
  // Reads the key=value form; without a "Version" of at least 100 nothing changes.
  void Load(PersistStream& stream);
  // The binary record of model files (the newest form). False when the header was not
  // written whole.
  bool WriteBinary(DataStream& stream, PersistStream* persist) const;
  // Reads a binary record of model file `version` (0: the newest, else 102..108). False on a
  // short read, a wrong tag, a length that does not fit in the stream or an unknown version;
  // the material may then be partly filled.
  bool ReadBinary(DataStream& stream, int32_t version, PersistStream* persist);

  // Adds the surface of one mesh drawn with `material` to a usage list (see
  // materialusage.h): triangles of `indexCount` indices over `vertices` (three floats each),
  // placed by `transform` when given.
  static void AddToUsageList(const Material& material, const float* vertices,
                             const uint32_t* indices, int32_t indexCount,
                             std::vector<MaterialUsageType>& usage,
                             const Matrix* transform = nullptr);

  std::string name;
  int32_t type = 0;
  int32_t shader = kMeshShader;
  Float4 color{1.0f, 1.0f, 1.0f, 1.0f};
  Float4 uvMat0{1.0f, 0.0f, 0.0f, 0.0f};
  Float4 uvMat1{0.0f, 1.0f, 0.0f, 0.0f};
  ResRef<Texture> colorTex;
  ResRef<Texture> bumpTex;
  ResRef<Texture> pbrTex;
  float pbr[3] = {kDefaultPbr[0], kDefaultPbr[1], kDefaultPbr[2]};
  // Level-of-detail cross-fade weight, handed to the draw item; not persisted.
  float fade = 1.0f;
  float shaderParm = 0.0f;
  bool cull = true;
  bool clamp = false;
  bool noPbrTex = false;
  // The custom material list entry this material stands for; -1 none.
  int32_t customIndex = -1;
  bool cullFront = false;
  // Cached GetKey; 0: not computed.
  mutable int32_t key = 0;
};

// The tag words of the binary records.
inline constexpr uint32_t kMaterialTag = 0x32443244;        // versions 107, 108
inline constexpr uint32_t kMaterialTag106 = 0x32323232;     // versions 105, 106
inline constexpr uint32_t kMaterialTagLegacy = 0x33333333;  // versions 102..104

// The code page of the 8-bit names of the oldest binary records: the system's (see
// platform::SystemAnsiCodePage) unless set. UI thread only.
const std::string& LegacyMaterialCodePage();
void SetLegacyMaterialCodePage(std::string_view codePage);

}  // namespace caldrix
