#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/matrix.h"
#include "objects/prop.h"
#include "objects/resref.h"

namespace caldrix {

class PersistStream;
class PropExtra;
class Texture;
struct Prop;

// The material slot of a design object: one surface that the user dresses with a texture of
// the library. It keeps the texture with its two library companions (bump and PBR map), the
// mapping the user set (repeat size, angle, offset), the surface values (metallic,
// roughness, emission, transparency) and the UV matrix derived from them. The owner gives
// the slot a block of ten property ids from `basePropId`, forwards the panel's calls for
// them, saves and loads its keys inside its own and builds each surface's render material
// from it (Material::SetFromObjectMaterial). Copies share the textures (counted). UI thread
// only.
class ObjectMaterial {
 public:
  // Which rows the slot offers, and one mapping option.
  static constexpr int32_t kOffsetRows = 1;       // offset X and Y
  static constexpr int32_t kSurfaceRows = 2;      // default rendering, metallic, roughness,
                                                  // emission
  static constexpr int32_t kTransparencyRow = 4;  // transparency
  static constexpr int32_t kSquareMapping = 8;    // the texture's proportions are ignored

  // The ten rows, as offsets from the base id.
  static constexpr int32_t kTextureRow = 0;
  static constexpr int32_t kSizeRow = 1;
  static constexpr int32_t kAngleRow = 2;
  static constexpr int32_t kOffsetXRow = 3;
  static constexpr int32_t kOffsetYRow = 4;
  static constexpr int32_t kDefaultRenderRow = 5;
  static constexpr int32_t kMetallicRow = 6;
  static constexpr int32_t kRoughnessRow = 7;
  static constexpr int32_t kTransparencyRowId = 8;
  static constexpr int32_t kEmissionRow = 9;

  // The texture row's request for the copy form.
  static constexpr std::string_view kCopyRequest = "COPY";
  // The extra slot that carries the mapping block of the texture row.
  static constexpr size_t kMappingSlot = 10;

  // The default textures; PBR values 100 x the program's defaults.
  ObjectMaterial();
  virtual ~ObjectMaterial();
  ObjectMaterial(const ObjectMaterial&) = default;
  ObjectMaterial& operator=(const ObjectMaterial&) = default;

  // Sets the colour texture and reloads its bump and PBR companions from its library entry
  // (the defaults where it names none); nothing when `texture` is the current one and not
  // `force`. The UV matrix is left as it is: callers follow with UpdateUVTransform.
  void SetTexture(Texture* texture, bool force);
  // Recomputes the UV matrix from size, angle, offsets and the texture's proportions; a size
  // of 0 first becomes the texture's real-world width.
  void UpdateUVTransform();
  // Sets the texture named by `text` (a solid colour given after a file name wins); the full
  // copy form ("name?2?angle?size?..." in eleven fields) also sets every mapping and surface
  // value and answers true. The UV matrix is left as it is.
  bool SetFromText(std::string_view text);

  // Appends the slot's rows (ids base+0 to base+9).
  void GetProps(std::vector<Prop>& props) const;
  // False for ids outside base..base+9. `value` carries the request in and the value out; the
  // texture row also fills the mapping block of `extra`.
  bool GetProp(int32_t id, std::string& value, PropExtra* extra) const;
  // False for ids outside base..base+9; `extra` may be null.
  bool SetProp(int32_t id, std::string_view text, const PropExtra* extra);
  // Resets the slot to the texture of the entry of `values` with the base id (none: the white
  // texture); size, angle, offsets and transparency become 0, the size then the texture's.
  void ApplyPropValues(const std::vector<Prop>& values);

  // The slot's keys at the stream's position ("Version" 203 first, eight keys).
  void Save(PersistStream& stream) const;
  // Reads every earlier key list too; missing keys keep or default their values.
  void Load(PersistStream& stream);

  // Metallic, smoothness and emission as fractions for the render material.
  std::array<float, 3> GetEnvironment() const;
  // The copy form of the texture row.
  std::string GetCopyText() const;
  // The colour texture's name; empty without one.
  const std::string& TextureName() const;

  int32_t basePropId = 0;
  int32_t ownerTypeId = 0;
  // Comma-separated library folders the texture chooser offers.
  std::string libraryFolders;
  ResRef<Texture> colorTex;
  ResRef<Texture> bumpTex;
  ResRef<Texture> pbrTex;
  // Inches one repeat spans; 0: the texture's real-world width.
  float size = 0.0f;
  float angle = 0.0f;    // degrees
  float offsetX = 0.0f;  // percent of a repeat
  float offsetY = 0.0f;
  Matrix uvMatrix;
  std::string caption;
  std::string chooserText;
  int32_t chooserKind = 2;
  int32_t optionBits = 0;
  // Percent, 0..100.
  float metallic;
  float roughness;
  float emission;
  // True: the surface values come from the library's PBR map (or the program defaults).
  bool defaultRender = true;
  float transparency = 0.0f;  // percent
};

// A texture row (property kind 5) for an owner whose texture is no ObjectMaterial: the name
// as value, the caption as limits text, the folders as unit text, the chooser text as extra
// text, and the owner type id and chooser kind.
void AddMaterialProp(int32_t id, std::string_view textureName, std::string_view libraryFolders,
                     std::string_view caption, std::string_view chooserText,
                     std::vector<Prop>& props, int32_t ownerTypeId, int32_t chooserKind);

// Row `id` of the first of `slots` that holds it (ObjectMaterial::GetProp, SetProp); false when
// none does.
bool GetSlotProp(std::initializer_list<const ObjectMaterial*> slots, int32_t id, std::string& value,
                 PropExtra* extra);
bool SetSlotProp(std::initializer_list<ObjectMaterial*> slots, int32_t id, std::string_view text,
                 const PropExtra* extra);

// The texture row's kind.
inline constexpr int32_t kTexturePropType = Prop::kTexture;

}  // namespace caldrix
